/*
 * Runs four short animated clips that cross the play screen and then remove themselves. Frame
 * scripts act as the steps of each clip: frame 1 stops the playhead and starts a tween, and timers
 * or tween completions move on to the next step. The last step hands the clip to leaveOnNextFrame.
 * Sounds made in frame 1 are reused later, so that frame has to run first.
 */
#include "intro_clips.h"

#include "engine/library.h"
#include "engine/runtime.h"
#include "play_screen.h"

namespace wb {

// ---- countdown cat

MiniCat321Mc::MiniCat321Mc(const ClipInit& init) : Clip(init) {
    script(1, &MiniCat321Mc::frame1);
    script(2, &MiniCat321Mc::frame2);
    script(3, &MiniCat321Mc::frame3);
    script(4, &MiniCat321Mc::frame4);
    script(5, &MiniCat321Mc::frame5);
}

void MiniCat321Mc::frame1() {
    stop();
    parentObject = ownerLink<Play_67>(*this);
    tereUpSound = runtime().makeSound("TereUpSound");
    // Three ticks at 0.8, 1.6 and 2.4 s step through frames 2, 3 and 4, one sign each. The walk
    // takes 3.8 s, so the last throw comes 1.4 s before walkEnd.
    remakeTimer(myTimer, 800, 3);
    myTimer->onTick(this, &MiniCat321Mc::tick);
    myTimer->start();
    tween({.x = 800 + width() / 2, .time = 3.8, .transition = Curve::Linear, .onComplete = cb(this, &MiniCat321Mc::walkEnd)});
}

void MiniCat321Mc::tick() {
    tereUpSound.play();
    nextFrame();
}

void MiniCat321Mc::walkEnd() { gotoAndStop(5); }

void MiniCat321Mc::throwSign(const char* symbol) {
    Play_67* play = parentObject.get();
    if (!play) return;
    // The sign becomes a child of the play screen, not of the cat, so it flies free of the walk.
    // With the cat at x 100 it starts at 130 and lands at 28.
    auto sign = runtime().create(symbol);
    sign->x = x + 30;
    sign->y = y - 225;
    play->addChild(sign);
    Clip* s = sign.get();
    s->tween({.x = s->x - 102, .rotation = -360, .time = 0.7, .transition = Curve::Linear});
    // EaseInBack first pulls the sign upward, then drops it; with the linear sideways tween this
    // makes a tossed arc.
    s->tween({.y = 480 + s->width(), .time = 0.7, .transition = Curve::EaseInBack,
              .onComplete = cb(s, [s] { s->removeFromParent(); })});
}

void MiniCat321Mc::frame5() {
    if (myTimer) myTimer->removeTick(this, &MiniCat321Mc::tick);
    leaveOnNextFrame(*this);
}

// ---- GO cat

MiniCatGoMc::MiniCatGoMc(const ClipInit& init) : Clip(init) {
    script(1, &MiniCatGoMc::frame1);
    script(2, &MiniCatGoMc::frame2);
}

void MiniCatGoMc::frame1() {
    stop();
    parentObject = ownerLink<Play_67>(*this);
    rainbowSound = runtime().makeSound("RainbowSound");
    rainbowSound.play();
    tween({.x = 800 + 234, .time = 2, .transition = Curve::Linear, .onComplete = cb(this, [this] { nextFrame(); })});
}

void MiniCatGoMc::frame2() {
    // Without a jet there is no fade to wait for, so the ending runs at once.
    if (Clip* jet = childByName("jetMc"))
        jet->tween({.alpha = 0, .time = 0.3, .transition = Curve::Linear, .onComplete = cb(this, &MiniCatGoMc::fadeEnd)});
    else fadeEnd();
}

void MiniCatGoMc::fadeEnd() {
    if (Clip* m = childByName("minicatMc")) m->gotoAndStop("5");
    if (Clip* j = childByName("jetMc")) j->gotoAndStop("5");
    leaveOnNextFrame(*this);
}

// ---- hurry mouse

MouseHurryMc::MouseHurryMc(const ClipInit& init) : Clip(init) {
    script(1, &MouseHurryMc::frame1);
    script(2, &MouseHurryMc::frame2);
}

void MouseHurryMc::frame1() {
    stop();
    parentObject = ownerLink<Play_67>(*this);
    // Half the width is added so that a clip centred on its x ends wholly past 800: at width 100
    // it stops at 850.
    tween({.x = 800 + width() / 2, .time = 2.7, .transition = Curve::Linear, .onComplete = cb(this, [this] { nextFrame(); })});
}

void MouseHurryMc::frame2() {
    if (Clip* m = childByName("mouseMc")) m->gotoAndStop("4");
    leaveOnNextFrame(*this);
}

// ---- stop cat

MiniCatStopMc::MiniCatStopMc(const ClipInit& init) : Clip(init) {
    script(1, &MiniCatStopMc::frame1);
    script("2", &MiniCatStopMc::frame2);
    script("3", &MiniCatStopMc::frame3);
}

void MiniCatStopMc::frame1() {
    stop();
    parentObject = ownerLink<Play_67>(*this);
    jumpSound = runtime().makeSound("JumpSound");
    jumpSound.play();
    tween({.x = 641, .time = 0.3, .transition = Curve::Linear});
    // Counted from the start of the 0.3 s slide, so the cat stands for 0.3 s before the bubble
    // springs open.
    callLater(*this, 0.6, cb(this, [this] { gotoAndStop("2"); }));
}

void MiniCatStopMc::frame2() {
    if (Clip* b = childByName("fukidashiMc")) b->springScale(1, 1, 0.3);
    callLater(*this, 1.7, cb(this, [this] { gotoAndStop("3"); }));
}

void MiniCatStopMc::frame3() {
    jumpSound.play();
    tween({.x = 800 + width() / 2, .time = 0.3, .transition = Curve::Linear, .onComplete = cb(this, [this] {
               parentObject.reset();
               leaveOnNextFrame(*this);
           })});
}

WB_REGISTER_CLIP(MiniCat321Mc);
WB_REGISTER_CLIP(MiniCatGoMc);
WB_REGISTER_CLIP(MouseHurryMc);
WB_REGISTER_CLIP(MiniCatStopMc);

}  // namespace wb
