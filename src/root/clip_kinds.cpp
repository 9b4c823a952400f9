/*
 * Drives small animated clips through scripts bound to their frames in the constructors. Timeline
 * loops advance with the frame rate and are sent back by a jump script, while looping animators
 * stand still and are stepped by their own timer. The counter digits run their pop from the script
 * of the digit's frame. The named variants at the end differ mainly in their numbers and are
 * registered with the clip library.
 */
#include "clip_kinds.h"

#include "engine/library.h"
#include "engine/runtime.h"

namespace wb {

TimelineLoop::TimelineLoop(const ClipInit& init, int jumpFrame, const char* endFrame, int backTo)
    : Clip(init), endFrame_(endFrame), backTo_(backTo) {
    // With a jump frame of 6 and the default `backTo`, frames 1 to 5 repeat; the end frame is
    // reached only when something sends the clip there.
    script(jumpFrame, &TimelineLoop::jump);
    script(endFrame_, &TimelineLoop::end);
}

void TimelineLoop::jump() { gotoAndPlay(backTo_); }

void TimelineLoop::end() {
    stop();
    atEnd();
}

LoopingAnimator::LoopingAnimator(const ClipInit& init, int periodMs, int jumpFrame)
    : Clip(init), periodMs_(periodMs), jumpFrame_(jumpFrame), cleanupFrame_(jumpFrame + 1) {
    script(1, &LoopingAnimator::frame1);
    script(jumpFrame_, &LoopingAnimator::jump);
    script(cleanupFrame_, &LoopingAnimator::cleanup);
}

// The loop goes back to frame 2, not here, so looping doesn't set up again or remake the timer. A
// jump frame of 4 shows frames 2 and 3 in turn; at 125 ms a step, one round takes 250 ms.
void LoopingAnimator::frame1() {
    stop();
    setUp();
    remakeTimer(timer_, periodMs_, 0);
    timer_->onTick(this, &LoopingAnimator::tick);
    timer_->start();
    gotoAndStop(2);
}

void LoopingAnimator::tick() {
    if (!onStage()) {  // taken off the stage without its clean-up frame
        if (timer_) timer_->stop();
        return;
    }
    // On the clean-up frame the test fails, so a late tick can't pull the clip out of it or step
    // past it.
    if (currentFrame() < jumpFrame_) gotoAndStop(currentFrame() + 1);
}

void LoopingAnimator::jump() { gotoAndStop(2); }

void LoopingAnimator::cleanup() {
    stop();
    // The timer is still null if the clip was sent here before frame 1 ran.
    if (timer_) {
        timer_->removeTick(this, &LoopingAnimator::tick);
        timer_->stop();
    }
    addFrameHandlerOnce(this, &LoopingAnimator::dropTimer);
}

void LoopingAnimator::dropTimer() { timer_.reset(); }

CountScorePlayMc_99::CountScorePlayMc_99(const ClipInit& init) : Clip(init) {
    script(1, &CountScorePlayMc_99::frame1);
    // A symbol with fewer than 11 frames gets scripts only for the frames it has.
    for (int f = 2; f <= 11 && f <= totalFrames(); ++f) script(f, &CountScorePlayMc_99::digit);
}

// Only a changed digit pops: going to the frame already shown runs no script. Digits pop on the
// short spring curve, so that a number that changes every few frames stays readable.
void CountScorePlayMc_99::digit() {
    visible = false;
    springScale(0, 0, 0.01);
    visible = true;
    springScale(1, 1, 0.3, SpringCurve::Pop);
}

CountScorePlayMc2_98::CountScorePlayMc2_98(const ClipInit& init) : Clip(init) {
    script(1, &CountScorePlayMc2_98::frame1);
    if (totalFrames() >= 2) script(2, &CountScorePlayMc2_98::zero);
    for (int f = 3; f <= 11 && f <= totalFrames(); ++f) script(f, &CountScorePlayMc2_98::digit);
}

void CountScorePlayMc2_98::frame1() {
    stop();
    visible = false;
    firstZero_ = false;
}

// From the blank frame, the first 0 only sets the flag and stays hidden. After 0, 5, 0 or blank,
// 5, 0 the last 0 does pop, because the flag is already set by then. Going back to frame 1 clears
// it again.
void CountScorePlayMc2_98::zero() {
    if (!firstZero_) {
        firstZero_ = true;
        return;
    }
    digit();
}

// Sets the flag too, so that a 0 following another digit is shown. It springs from the current
// scale, without shrinking to 0 first.
void CountScorePlayMc2_98::digit() {
    firstZero_ = true;
    visible = true;
    springScale(1, 1, 0.3, SpringCurve::Pop);
}

WB_REGISTER_CLIP(CountScorePlayMc_99);
WB_REGISTER_CLIP(CountScorePlayMc2_98);

// ---- the timeline loops and looping animators of the game, each under its own name

#define WB_TIMELINE_LOOP(Name, Jump, End)                                              \
    class Name : public TimelineLoop {                                                 \
    public:                                                                            \
        explicit Name(const ClipInit& i) : TimelineLoop(i, Jump, End) {}               \
    };                                                                                 \
    WB_REGISTER_CLIP(Name)

// Takes no end label, unlike the macro above: the clean-up frame is worked out as the jump frame
// plus one.
#define WB_LOOPING_ANIMATOR(Name, Period, Jump)                                        \
    class Name : public LoopingAnimator {                                              \
    public:                                                                            \
        explicit Name(const ClipInit& i) : LoopingAnimator(i, Period, Jump) {}         \
    };                                                                                 \
    WB_REGISTER_CLIP(Name)

WB_TIMELINE_LOOP(HappyComboMc, 6, "7");
WB_TIMELINE_LOOP(SuperComboMc, 6, "7");
WB_TIMELINE_LOOP(UltraComboMc, 6, "7");
WB_TIMELINE_LOOP(HyperComboMc, 6, "7");
WB_TIMELINE_LOOP(CrazyComboMc, 6, "7");
WB_TIMELINE_LOOP(PartyTimeMc, 6, "7");
WB_TIMELINE_LOOP(GoldRushMc, 11, "12");
WB_TIMELINE_LOOP(HurryUpMc, 3, "4");
WB_TIMELINE_LOOP(MakeCrazyScoreMc_104, 6, "7");
// These four loop over frames 1 and 2, and `finish()` goes straight to "5", passing over frame 4.
WB_TIMELINE_LOOP(MiniCatStopCopterMc, 3, "5");
WB_TIMELINE_LOOP(MiniCatBeeMc, 3, "5");
WB_TIMELINE_LOOP(MiniCatJetSkateMc, 3, "5");
WB_TIMELINE_LOOP(MiniCatJetpackMc, 3, "5");

// The best badge also asks for garbage collection at its end.
class BestMc_103 : public TimelineLoop {
public:
    explicit BestMc_103(const ClipInit& i) : TimelineLoop(i, 3, "4") {}

protected:
    void atEnd() override { runtime().collectGarbage(); }
};
WB_REGISTER_CLIP(BestMc_103);

WB_LOOPING_ANIMATOR(AngryCatMc, 125, 4);
WB_LOOPING_ANIMATOR(MiniCatOrangeMc, 150, 4);
WB_LOOPING_ANIMATOR(MiniCatStopBakeNekoMc, 150, 4);
WB_LOOPING_ANIMATOR(MiniCatStopBmxMc, 75, 4);
WB_LOOPING_ANIMATOR(MiniCatStopHotChickMc, 100, 4);
WB_LOOPING_ANIMATOR(Score10Mc, 66, 4);

// A coin's spin; it gives itself an empty hit area so that it takes no taps.
class CoinMcAni_468 : public LoopingAnimator {
public:
    // Frames 2 to 5 at 150 ms each make one spin of 600 ms; frame 7 is the clean-up.
    explicit CoinMcAni_468(const ClipInit& i) : LoopingAnimator(i, 150, 6) {}

protected:
    void setUp() override { setTakesTaps(false); }
};
WB_REGISTER_CLIP(CoinMcAni_468);

}  // namespace wb
