#pragma once
#include <memory>
#include <string>

#include "engine/clip.h"
#include "engine/sound.h"
#include "engine/timer.h"
#include "root/clip_kinds.h"
#include "screens/menu_screen.h"

namespace wb {

// The title screen at GameRoot's "title": the main menu. On the first title after a start-up
// (titleSwitch 0) its pieces enter and the logo speaks; on a fresh store it shows the
// first-launch badge once. Six buttons leave through the curtain; the seventh offers the
// more-apps page behind a two-button dialog.
class Title_4 : public MenuScreen {
public:
    explicit Title_4(const ClipInit& init);

    int ThanksForPlaying = 0;
    Ref<Clip> thanksForPlayingMc;

    void startBtnDown();
    void howToBtnDown();
    void scoreBtnDown();
    void cosplayBtnDown();
    void settingBtnDown();
    void infoBtnDown();
    void moreBtnDown();
    void moreBtnAlert(const std::string& answer);

private:
    void frame1();
    void entrance();
    void walkInEnd();
    void badgeDown();
    void kick(const char* button);
    void extraFirstStep() override;
    void endInnerClips() override;
    void dropOwnRefs() override { thanksForPlayingMc.reset(); }
};

// The logo. Frame 1 holds and keeps a channel that can always be stopped; frame 2 speaks the
// title voice once on `whiskerbopSound_channel`; frame 3 ends it.
class TitleMc_30 : public Clip {
public:
    explicit TitleMc_30(const ClipInit& init);
    Sound whiskerbopSound;
    SoundChannel whiskerbopSound_channel;

private:
    void frame1();
    void frame2();
    void frame3();
};

// The logo's shine: a one-shot that steps a frame every 80 ms, ten times, and rests on 11.
class TitleMcAni_31 : public Clip {
public:
    explicit TitleMcAni_31(const ClipInit& init);

private:
    void frame1();
    void tick();
    void frame11();
    std::shared_ptr<Timer> timer_;
};

// A twinkling star: after its start delay it steps to frame 2 and then a frame every 66 ms,
// looping frames 3 to 49; frame 51 stops it.
class TwinkleStarMc : public Clip {
public:
    TwinkleStarMc(const ClipInit& init, double startDelay);

private:
    void frame1();
    void begin();
    void tick();
    void loop();
    void end();
    double startDelay_;
    std::shared_ptr<Timer> timer_;
};

class TitleStarMc_33 : public TwinkleStarMc {
public:
    explicit TitleStarMc_33(const ClipInit& init) : TwinkleStarMc(init, 2.0) {}
};

class TitleStarMc2_34 : public TwinkleStarMc {
public:
    explicit TitleStarMc2_34(const ClipInit& init) : TwinkleStarMc(init, 2.5) {}
};

// The hopping cat food: one hop every 3.7 s (rest 3 s, up 24 in 0.2 s, down with a bounce in
// 0.5 s); frame 4 stops it.
class CatFoodBtn_32 : public Clip {
public:
    explicit CatFoodBtn_32(const ClipInit& init);

private:
    void frame1();
    void frame2();
    void landed();
    void frame3();
    void frame4();
    double restY_ = 0;
};

// The apple decoration: a looping animator, frames 2 and 3 in turn every 100 ms.
class AppleMcAni_24 : public LoopingAnimator {
public:
    explicit AppleMcAni_24(const ClipInit& init) : LoopingAnimator(init, 100, 4) {}
};

// The how-to button: holds on frame 1; frame 2, its end, asks for garbage collection.
class HowToBtn_28 : public StillClip {
public:
    explicit HowToBtn_28(const ClipInit& init);

private:
    void end();
};

}  // namespace wb
