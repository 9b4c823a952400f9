/*
 * Runs the main menu from its entrance to its exit, together with the small animated clips that
 * decorate it. The screen's frame 1 starts everything: it settles the badge, plays the entrance or
 * places the parts, and arms the buttons, whose presses lead to leaveThrough or, for moreBtn, to a
 * dialog. Control passes from screen to clips by frame jumps, since the clips' numbered frames
 * carry scripts that start, loop or end them. The frame numbers used on leaving must therefore
 * match the scripts registered in the clips' constructors.
 */
#include "screens/title.h"

#include "bridge/pell.h"
#include "bridge/status_records.h"
#include "engine/library.h"
#include "engine/runtime.h"
#include "root/build_settings.h"
#include "root/mechanisms.h"
#include "screens/curtain.h"

namespace wb {

namespace {
// Shared by the entrance and the press handlers through kick(), so a change here alters both.
constexpr double kKickAngle = 10;
constexpr double kKickWobble = 0.3;
}  // namespace

Title_4::Title_4(const ClipInit& init) : MenuScreen(init, "2") {
    setsTitleSwitch = true;
    script(1, &Title_4::frame1);
}

void Title_4::frame1() {
    // Stopped, with its owner.
    stop();
    // The owner link comes first, because root() and the store are used right after it.
    linkOwner();
    GameRoot* r = root();
    // The first-launch badge, once per store: the flag is stored before the badge rises.
    ThanksForPlaying = so->get("ThanksForPlaying");
    if (ThanksForPlaying == 0) {
        so->set("ThanksForPlaying", 1);
        auto badge = runtime().create("ThanksForPlayingMc");
        badge->x = 400;
        badge->y = 480;
        addChild(badge);
        thanksForPlayingMc = badge;
        // Both delays count from now: the badge rises from 1.7 to 2.0 s, rests, and sinks from 4
        // to 4.3 s. With a height of 100 it would rest at y 380. The two moves share y, so their
        // times must not overlap.
        badge->tween({.y = 480 - badge->height(), .time = 0.3, .delay = 1.7, .transition = Curve::Linear});
        badge->tween({.y = 480, .time = 0.3, .delay = 4, .onComplete = cb(this, &Title_4::badgeDown)});
    }
    // The entrance the first time, else the parts in place.
    if (r && r->titleSwitch == 0) {
        entrance();
    } else {
        // Also taken when there is no root. Frame 2 of both figures is the state walkInEnd leaves
        // behind after an entrance.
        if (Clip* p = childByName("playerMc")) p->gotoAndStop("2");
        if (Clip* t = childByName("targetMc")) t->gotoAndStop("2");
    }
    // The buttons work from now on, also while the entrance runs.
    arm(childByName("startBtn"), &Title_4::startBtnDown);
    arm(childByName("howToBtn"), &Title_4::howToBtnDown);
    arm(childByName("scoreBtn"), &Title_4::scoreBtnDown);
    arm(childByName("cosplayBtn"), &Title_4::cosplayBtnDown);
    arm(childByName("settingBtn"), &Title_4::settingBtnDown);
    arm(childByName("infoBtn"), &Title_4::infoBtnDown);
    arm(childByName("moreBtn"), &Title_4::moreBtnDown);
    // The press sound.
    jumpSound = runtime().makeSound("JumpSound");
}

void Title_4::entrance() {
    // One row per piece: the axis it moves on, its delay in seconds and its resting coordinate. A
    // piece starts at minus its own size on that axis, so a settingBtn 60 high starts at y -60 and
    // reaches 51 between 0.7 and 1.0 s.
    struct Move {
        const char* name;
        bool horizontal;
        double delay, to;
        Curve curve;
    };
    const Move moves[] = {
        {"cosplayBtn", false, 0.5, 51, Curve::EaseOutBounce}, {"settingBtn", false, 0.7, 51, Curve::EaseOutBounce},
        {"infoBtn", false, 0.9, 51, Curve::EaseOutBounce},    {"moreBtn", true, 1.1, 51, Curve::Linear},
        {"targetMc", false, 0.5, 0, Curve::Linear},
    };
    for (auto& m : moves) {
        Clip* c = childByName(m.name);
        // A piece that is not on the stage is skipped and the others still enter.
        if (!c) continue;
        if (m.horizontal) {
            c->x = -c->width();
            c->tween({.x = m.to, .time = 0.3, .delay = m.delay, .transition = m.curve});
        } else {
            c->y = -c->height();
            c->tween({.y = m.to, .time = 0.3, .delay = m.delay, .transition = m.curve});
        }
    }
    if (Clip* p = childByName("playerMc")) {
        p->x = -p->width();
        // Arrives at 0.8 s, the moment targetMc's own move ends, so walkInEnd can switch both
        // figures together.
        p->tween({.x = 84, .time = 0.3, .delay = 0.5, .transition = Curve::Linear, .onComplete = cb(this, &Title_4::walkInEnd)});
    }
    // The three big buttons come in from the right and are kicked as they arrive.
    const struct {
        const char* name;
        double from, delay, to;
    } kicks[] = {{"startBtn", 800, 0.5, 425}, {"howToBtn", 812, 0.7, 443}, {"scoreBtn", 824, 0.9, 461}};
    for (auto& k : kicks) {
        Clip* c = childByName(k.name);
        if (!c) continue;
        c->x = k.from;
        // The callback runs after this loop and its table are gone, so it captures a copy of the
        // pointer, not k. The text it points to is a string literal and lives as long as the
        // program.
        const char* name = k.name;
        c->tween({.x = k.to, .time = 0.3, .delay = k.delay, .transition = Curve::Linear,
                  .onComplete = cb(this, [this, name] { kick(name); })});
    }
    // Frame 2 of the logo speaks the voice. Only the entrance sends it there, so a later title
    // leaves the logo silent on frame 1.
    callLater(*this, 0.5, cb(this, [this] {
                  if (Clip* logo = childByName("titleMc")) logo->gotoAndStop("2");
              }));
}

void Title_4::walkInEnd() {
    if (Clip* p = childByName("playerMc")) p->gotoAndStop("2");
    if (Clip* t = childByName("targetMc")) t->gotoAndStop("2");
}

void Title_4::badgeDown() {
    // The reference can be empty by now, since dropOwnRefs resets it.
    if (Clip* b = thanksForPlayingMc.get()) b->gotoAndStop(2);
}

void Title_4::kick(const char* button) {
    if (Clip* c = childByName(button)) c->kickRotation(kKickAngle, kKickWobble);
}

// ---- the buttons

void Title_4::startBtnDown() {
    kick("startBtn");
    // The second string names the destination; the settings screen comes back here with "title".
    leaveThrough("2", "play");
}

void Title_4::howToBtnDown() {
    kick("howToBtn");
    leaveThrough("3", "howto");
}

void Title_4::scoreBtnDown() {
    kick("scoreBtn");
    leaveThrough("4", "score");
}

void Title_4::cosplayBtnDown() { leaveThrough("5", "cosplay"); }
void Title_4::settingBtnDown() { leaveThrough("7", "setting"); }
void Title_4::infoBtnDown() { leaveThrough("8", "info"); }

void Title_4::moreBtnDown() {
    Pell::alertDialog().twoButtons("", "Get More Apps?", "Yes", "No",
                                   pellCb(this, [this](const std::string& answer) { moreBtnAlert(answer); }));
}

// An answer that comes once the title is on its way out opens nothing.
void Title_4::moreBtnAlert(const std::string& answer) {
    if (leaving()) return;
    // The answer arrives as text, and any value but the positive button's ends here without
    // opening the page.
    if (readWholeNumber(answer) != PAlertDialogButtonStatus::BUTTON_POSITIVE) return;
    if (GameRoot* r = root()) r->appNoEnd();
    runtime().platform().urlOpener->open(BuildSettings::get().moreAppsUrl);
}

// ---- leaving

void Title_4::extraFirstStep() {
    // The logo's frame 3 only releases its sound and does not stop the channel, so a voice still
    // speaking is cut off here.
    if (auto* logo = child<TitleMc_30>("titleMc")) logo->whiskerbopSound_channel.stop();
}

// Sends the running clips to the frames that end them; a missing clip or nesting level is passed
// over. The stars jump straight to 51, past frame 50, whose script would send them back to 3.
void Title_4::endInnerClips() {
    if (Clip* figure = childByName("playerMc"))
        if (Clip* body = figure->childByName("playerMc"))
            if (Clip* inner = body->childByName("playerMc")) inner->gotoAndStop("5");
    if (Clip* t = childByName("targetMc"))
        if (Clip* pic = t->childByName("targetMc")) pic->gotoAndStop("6");
    if (Clip* logo = childByName("titleMc")) logo->gotoAndStop("3");
    for (const char* b : {"startBtn", "howToBtn", "scoreBtn"})
        if (Clip* c = childByName(b)) c->gotoAndStop("2");
    if (Clip* food = childByName("catFoodBtn")) food->gotoAndStop("4");
    for (const char* s : {"titleStarMc", "titleStarMc2"})
        if (Clip* c = childByName(s)) c->gotoAndStop("51");
}

// ---------------------------------------------------------------- the logo

TitleMc_30::TitleMc_30(const ClipInit& init) : Clip(init) {
    script(1, &TitleMc_30::frame1);
    script(2, &TitleMc_30::frame2);
    script(3, &TitleMc_30::frame3);
}

void TitleMc_30::frame1() {
    stop();
    whiskerbopSound = runtime().makeSound("WhiskerbopSound");
    // A channel that can always be stopped: started silent and stopped at once.
    whiskerbopSound_channel = whiskerbopSound.play(0, 0.0);
    whiskerbopSound_channel.stop();
}

void TitleMc_30::frame2() {
    stop();
    // Replaces the silent channel from frame 1, so that the screen's stop reaches the voice
    // itself.
    whiskerbopSound_channel = whiskerbopSound.play();
}

void TitleMc_30::frame3() {
    stop();
    whiskerbopSound = Sound();
    runtime().collectGarbage();
}

// ---------------------------------------------------------------- the logo's shine

TitleMcAni_31::TitleMcAni_31(const ClipInit& init) : Clip(init) {
    script(1, &TitleMcAni_31::frame1);
    if (totalFrames() >= 11) script(11, &TitleMcAni_31::frame11);
}

void TitleMcAni_31::frame1() {
    stop();
    // Ten ticks of 80 ms lead from frame 1 to frame 11 in 0.8 s. On a clip with fewer frames,
    // tick() holds the last one.
    remakeTimer(timer_, 80, 10);
    timer_->onTick(this, &TitleMcAni_31::tick);
    timer_->start();
}

void TitleMcAni_31::tick() {
    if (currentFrame() < totalFrames()) gotoAndStop(currentFrame() + 1);
}

void TitleMcAni_31::frame11() {
    stop();
    // The timer is made in frame 1, so it is null if this frame is reached without it.
    if (timer_) {
        timer_->removeTick(this, &TitleMcAni_31::tick);
        timer_->stop();
    }
    runtime().collectGarbage();
}

// ---------------------------------------------------------------- twinkling stars

TwinkleStarMc::TwinkleStarMc(const ClipInit& init, double startDelay) : Clip(init), startDelay_(startDelay) {
    script(1, &TwinkleStarMc::frame1);
    if (totalFrames() >= 51) {
        script(50, &TwinkleStarMc::loop);
        script(51, &TwinkleStarMc::end);
    }
}

void TwinkleStarMc::frame1() {
    stop();
    callLater(*this, startDelay_, cb(this, &TwinkleStarMc::begin));
}

void TwinkleStarMc::begin() {
    // A star sent to its end frame during the start delay is no longer on frame 1. Without this
    // check the late call would pull it back to frame 2 and start a timer after end() has run.
    if (currentFrame() != 1) return;
    gotoAndStop(2);
    // The count 0 sets no limit, so the timer runs until end() stops it.
    remakeTimer(timer_, 66, 0);
    timer_->onTick(this, &TwinkleStarMc::tick);
    timer_->start();
}

void TwinkleStarMc::tick() {
    // From 49 the step to 50 runs loop(), which goes on to 3 at once. A round is thus the 47
    // frames from 3 to 49, about 3.1 s. On 51 the condition fails and the star stays put.
    if (currentFrame() < 50) gotoAndStop(currentFrame() + 1);
}

void TwinkleStarMc::loop() { gotoAndStop(3); }

void TwinkleStarMc::end() {
    stop();
    cancelTweens();
    if (timer_) {
        timer_->removeTick(this, &TwinkleStarMc::tick);
        timer_->stop();
    }
}

// ---------------------------------------------------------------- cat food

CatFoodBtn_32::CatFoodBtn_32(const ClipInit& init) : Clip(init) {
    script(1, &CatFoodBtn_32::frame1);
    script(2, &CatFoodBtn_32::frame2);
    script(3, &CatFoodBtn_32::frame3);
    script(4, &CatFoodBtn_32::frame4);
}

void CatFoodBtn_32::frame1() {
    // Read once, before the first hop. Frames 2 and 3 never return here, so each hop aims at the
    // same height and the rest position cannot drift.
    restY_ = y;
    play();
}

void CatFoodBtn_32::frame2() {
    stop();
    // The second move starts at 3.2 s, just as the first ends. With a rest position of 400 the
    // clip goes to 376 and bounces back to 400.
    tween({.y = restY_ - 24, .time = 0.2, .delay = 3, .transition = Curve::Linear});
    tween({.y = restY_, .time = 0.5, .delay = 3.2, .transition = Curve::EaseOutBounce,
           .onComplete = cb(this, &CatFoodBtn_32::landed)});
}

// Going to frame 3 leaves frame 2, and the jump back from there enters it anew, which queues the
// next hop.
void CatFoodBtn_32::landed() { gotoAndStop(3); }
void CatFoodBtn_32::frame3() { gotoAndStop(2); }

void CatFoodBtn_32::frame4() {
    stop();
    // Holds the hop where it stands, so that landed() does not take the clip back into the loop.
    pauseTweens();
}

// ---------------------------------------------------------------- the how-to button

HowToBtn_28::HowToBtn_28(const ClipInit& init) : StillClip(init) {
    // The end script is set only if the picture has a second frame.
    if (totalFrames() >= 2) script(2, &HowToBtn_28::end);
}

void HowToBtn_28::end() {
    stop();
    runtime().collectGarbage();
}

WB_REGISTER_CLIP(Title_4);
WB_REGISTER_CLIP(TitleMc_30);
WB_REGISTER_CLIP(TitleMcAni_31);
// The star and apple classes are written whole in the header, so registration is all they need
// here.
WB_REGISTER_CLIP(TitleStarMc_33);
WB_REGISTER_CLIP(TitleStarMc2_34);
WB_REGISTER_CLIP(CatFoodBtn_32);
WB_REGISTER_CLIP(AppleMcAni_24);
WB_REGISTER_CLIP(HowToBtn_28);
// The other buttons and the target figure are pictures that hold on frame 1.
WB_REGISTER_CLIP_FOR(StillClip, TitleStartBtnMc, "TitleStartBtnMc");
WB_REGISTER_CLIP_FOR(StillClip, TitleScoreBtnMc, "TitleScoreBtnMc");
WB_REGISTER_CLIP_FOR(StillClip, TitleCosplayBtnMc, "TitleCosplayBtnMc");
WB_REGISTER_CLIP_FOR(StillClip, TitleSettingBtnMc, "TitleSettingBtnMc");
WB_REGISTER_CLIP_FOR(StillClip, TitleInfoBtnMc, "TitleInfoBtnMc");
WB_REGISTER_CLIP_FOR(StillClip, TitleMoreBtnMc, "TitleMoreBtnMc");
WB_REGISTER_CLIP_FOR(StillClip, TitleTargetMc, "TitleTargetMc");

}  // namespace wb
