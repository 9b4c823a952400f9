/*
 * Runs the frame scripts of the anger meter, its face and broken pieces, the angry shot and the
 * flames. The constructors bind methods to frame numbers or labels, and those methods move the
 * clip on through jumps, tweens, timers and frame handlers. The meter and the shot share one
 * pattern: timeUp is set at some moment, and a polling frame reads it later to choose the next
 * frame. The meter's level is separate from that cycle: it is counted in steps_ and drawn by
 * showLevel.
 */
#include "anger_meter.h"

#include <cmath>

#include "engine/library.h"
#include "engine/runtime.h"
#include "hit_detectors.h"

namespace wb {

namespace {

void sendIfThere(Clip* c, const char* frame) {
    if (c && c->hasLabel(frame)) c->gotoAndStop(frame);
}

}  // namespace

// ---- the meter

AngryMeterMc_96::AngryMeterMc_96(const ClipInit& init) : Clip(init) {
    script(1, &AngryMeterMc_96::frame1);
    script("2", &AngryMeterMc_96::frame2);
    script("3", &AngryMeterMc_96::frame3);
    script("4", &AngryMeterMc_96::frame4);
    script("5", &AngryMeterMc_96::frame5);
}

// The count has no upper cap, so the bar can grow past its full height: 160 steps give a scale of
// 1.072.
void AngryMeterMc_96::rise() {
    ++steps_;
    showLevel();
}

void AngryMeterMc_96::drainStep() {
    if (steps_ <= 0) return;
    --steps_;
    showLevel();
}

void AngryMeterMc_96::showLevel() {
    if (Clip* bar = meterMc()) bar->scaleY = level();
}

void AngryMeterMc_96::frame1() {
    parentObject = ownerLink<Play_67>(*this);
    timeUp = 0;
    moveXList = ShuffleBag<int>({0, 1, 2, 3, 4}, ShuffleBag<int>::Refill::Whole);
    deadSound = runtime().makeSound("DeadSound");
    play();
}

// A bubble cycle: two places drawn from the bag, the second bubble 0.2 s behind the first.
void AngryMeterMc_96::frame2() {
    stop();
    Random& random = runtime().random();
    int v = moveXList.draw(random);
    int w = moveXList.draw(random);
    moveX = w;
    Clip* b1 = bubbleMc();
    Clip* b2 = bubbleMc2();
    if (b1) {
        // The places 0 to 4 lie 6 apart, so x runs from 15 to 39.
        b1->x = 15 + 6 * v;
        b1->tween({.y = kBubbleHighY, .time = 0.4, .transition = Curve::Linear});
    }
    Callback cycleEnd = cb(this, [this] { gotoAndStop("3"); });
    if (b2) {
        b2->x = 15 + 6 * w;
        b2->tween({.y = kBubbleHighY, .time = 0.4, .delay = 0.2, .transition = Curve::Linear, .onComplete = cycleEnd});
    } else {
        // Without a second bubble the cycle still has to end, after the same 0.2 + 0.4 = 0.6 s
        // that its delayed tween would take.
        callLater(*this, 0.6, cycleEnd);
    }
}

// The meter looks at timeUp only here, so a change made during a cycle waits until both bubbles
// are done. They are put back at the bottom first, because frame2 tweens them up from wherever
// they stand.
void AngryMeterMc_96::frame3() {
    for (Clip* b : {bubbleMc(), bubbleMc2()})
        if (b) b->y = kBubbleLowY;
    if (timeUp == 0) gotoAndStop("2");
    else if (timeUp == 1) gotoAndStop("4");
    else gotoAndStop("5");
}

// Break-up: the meter is gone and its two pieces fly off, just in front of where it was.
void AngryMeterMc_96::frame4() {
    visible = false;
    deadSound.play();
    Play_67* play = parentObject.get();
    if (!play) return;
    Runtime& rt = runtime();
    auto upper = rt.create("AngryMeterMc2");
    upper->x = 51;
    upper->y = 126;
    auto lower = rt.create("AngryMeterMc3");
    lower->x = 51;
    lower->y = 180;
    // The meter is hidden but still a child, so its index can place the pieces. It is read anew
    // for each: with the meter at 3, upper goes to 4, then lower goes to 4 and pushes upper to 5.
    for (auto& piece : {upper, lower}) {
        play->addChild(piece);
        play->setChildIndex(piece.get(), play->getChildIndex(this) + 1);
    }
    mc1 = upper;
    mc2 = lower;
}

void AngryMeterMc_96::frame5() {
    for (Clip* b : {bubbleMc(), bubbleMc2()})
        if (b) b->cancelTweens();
    cancelTweens();
    sendIfThere(angryMeterMc(), "5");
    addFrameHandlerOnce(this, &AngryMeterMc_96::dropRefs);
}

// Runs from a one-time frame handler, after frame5 has returned. Letting go of mc1 and mc2 does
// not take the pieces off the play screen, which holds them as its children.
void AngryMeterMc_96::dropRefs() {
    moveXList = ShuffleBag<int>();
    deadSound = Sound();
    mc1.reset();
    mc2.reset();
}

// ---- the meter face

AngryMeterMcAni_43::AngryMeterMcAni_43(const ClipInit& init) : Clip(init) {
    script(1, &AngryMeterMcAni_43::frame1);
    script(4, &AngryMeterMcAni_43::frame4);
    script("5", &AngryMeterMcAni_43::frame5);
}

// ---- the pieces

AngryMeterPiece::AngryMeterPiece(const ClipInit& init, int dx0, int dy0, int rot0)
    : Clip(init), dx0_(dx0), dy0_(dy0), rot0_(rot0) {
    script(1, &AngryMeterPiece::frame1);
    script(2, &AngryMeterPiece::frame2);
}

void AngryMeterPiece::frame1() {
    stop();
    dx = dx0_;
    dy = dy0_;
    rot = rot0_;
    addFrameHandler(this, &AngryMeterPiece::step);
}

// The piece moves before gravity is added, so the upper one, starting at y 126 with dy -24, goes
// to 102, 88, 84 and then falls through 90 and 106. It passes 600 at its 14th step, at y 700. The
// test on dy keeps a piece that is still rising from being put to rest.
void AngryMeterPiece::step() {
    x += dx;
    y += dy;
    setRotation(rotation() + rot);
    dy += static_cast<int>(kGravity);
    if (y > kRestBelowY && dy > 0) gotoAndStop(2);
}

void AngryMeterPiece::frame2() { removeFrameHandler(this, &AngryMeterPiece::step); }

// ---- the angry shot

AngryShotMc::AngryShotMc(const ClipInit& init) : Clip(init) {
    script(1, &AngryShotMc::frame1);
    script(3, &AngryShotMc::frame3);
    script("4", &AngryShotMc::frame4);
}

void AngryShotMc::frame1() {
    parentObject = ownerLink<Play_67>(*this);
    timeUp = 0;
    // Arrival only raises timeUp; frame3 sees it on its next pass and moves on to the end frame.
    tween({.x = static_cast<double>(moveX), .time = kFlightTime, .transition = Curve::Linear,
           .onComplete = cb(this, [this] { timeUp = 1; })});
    scaleNum = kPulse;
    addFrameHandler(this, &AngryShotMc::pulse);
    play();
}

// The size swells and shrinks between about 1 and 1.2; a mirrored shot keeps its mirror.
void AngryShotMc::pulse() {
    double size = std::abs(scaleY) + scaleNum;
    scaleX = std::copysign(size, scaleX);
    scaleY = size;
    // The sign turns after the limit is passed, so the size overshoots by up to one step: 1.18
    // goes to 1.22, then back to 1.18, which is inside again and causes no second turn.
    if (size > 1.2 || size < 1) scaleNum = -scaleNum;
}

void AngryShotMc::frame3() {
    stop();
    if (timeUp == 0) gotoAndPlay(2);
    else gotoAndStop("4");
}

void AngryShotMc::frame4() {
    stop();
    if (Clip* detector = hitMc(); detector && detector->hasLabel("4")) detector->gotoAndStop("4");
    sendIfThere(shotMc(), "4");
    addFrameHandlerOnce(this, &AngryShotMc::leave);
}

void AngryShotMc::leave() {
    removeFrameHandler(this, &AngryShotMc::pulse);
    removeFromParent();
}

// ---- the angry flames

AngryFlameMc::AngryFlameMc(const ClipInit& init) : AngryFlameMc(init, kBurnMs) {}

AngryFlameMc::AngryFlameMc(const ClipInit& init, int burnMs) : Clip(init), burnMs_(burnMs) {
    script(1, &AngryFlameMc::frame1);
    script("2", &AngryFlameMc::frame2);
}

void AngryFlameMc::frame1() {
    stop();
    parentObject = ownerLink<Play_67>(*this);
    // The single tick is counted from here, so the 0.1 s of growth is part of the burn time and
    // the shrinking comes on top: 2000 ms gives about 2.1 s in all.
    remakeTimer(myTimer, burnMs_, 1);
    myTimer->onTick(this, &AngryFlameMc::tick);
    myTimer->start();
    alpha = 0;
    scaleY = 0;
    tween({.alpha = 1, .scaleY = 1, .time = 0.1, .transition = Curve::Linear});
}

void AngryFlameMc::tick() { gotoAndStop("2"); }

void AngryFlameMc::frame2() {
    tween({.alpha = 0, .scaleY = 0, .time = 0.1, .transition = Curve::Linear, .onComplete = cb(this, &AngryFlameMc::shrunk)});
}

void AngryFlameMc::shrunk() {
    sendIfThere(flameMc(), "4");
    // The timer is let go after the shrink, not in tick, where it would still be in the middle of
    // its own call.
    myTimer.reset();
    leaveOnNextFrame(*this);
}

WB_REGISTER_CLIP(AngryMeterMc_96);
WB_REGISTER_CLIP(AngryMeterMcAni_43);
WB_REGISTER_CLIP(AngryMeterMc2);
WB_REGISTER_CLIP(AngryMeterMc3);
WB_REGISTER_CLIP(AngryShotMc);
WB_REGISTER_CLIP(AngryFlameMc);
WB_REGISTER_CLIP(AngryFlameMcAni_156);

}  // namespace wb
