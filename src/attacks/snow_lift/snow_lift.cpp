/*
 * Moves the lift chairs, the snow, the flung mouse and the ground. Both chairs share one class and
 * differ only in their ChairSpec; the lifetime started in "1" sets timeUp, the poll loop sees it,
 * and "4" takes the chair down. The mouse uses the same loop, but there the end of its flight
 * tween sets timeUp.
 */
#include "snow_lift.h"

#include <cmath>

#include "engine/library.h"

namespace wb {

SnowLiftChair::SnowLiftChair(const ClipInit& init, ChairSpec numbers) : AttackClip(init), spec_(numbers) {
    setEndFrames({{"miniCatMc", "5"}});
    script("1", &SnowLiftChair::frame1);
    script("3", &SnowLiftChair::frame3);
    script("4", &SnowLiftChair::frame4);
}

void SnowLiftChair::frame1() {
    startTimeUp(this, spec_.lifetimeMs);
    tween({.x = 800 + width(), .time = kCrossing, .delay = spec_.delay, .transition = Curve::Linear});
    if (spec_.snows) {
        i = 0;
        // At 225 ms a flake, a 9 s crossing sheds about 40.
        remakeTimer(myTimer2, kSnowMs, 0);
        myTimer2->onTick(this, &SnowLiftChair::snowTick);
        myTimer2->start();
    }
}

void SnowLiftChair::frame3() {
    stop();
    callLater(*this, kPoll, cb(this, [this] { pollLoop(*this, *this); }));
}

// The halves alternate, the right first; each flake lies in front of everything at that moment.
void SnowLiftChair::snowTick() {
    auto flake = spawn("PowderSnowMc");
    flake->y = 0;
    // A draw of 0.5 gives 200, so the flake starts at x 600 when i is 0 and at x 200 when i is 1.
    flake->x = std::ceil(runtime().random().next() * 400) + (i == 0 ? 400 : 0);
    i = i == 0 ? 1 : 0;
    placeOnTop(flake);
}

// The snow stops one frame after the detector, as the chair leaves.
void SnowLiftChair::frame4() {
    stop();
    endHitAreas();
    endInnerClips();
    onNextFrame(this, &SnowLiftChair::leaveNow);
}

SnowLiftMc::SnowLiftMc(const ClipInit& init) : SnowLiftChair(init, {.lifetimeMs = 9000, .delay = 0, .snows = true}) {}
// The lifetime counts from the same moment as the delay, so it must equal delay plus kCrossing: 3
// + 9 = 12 s here, 0 + 9 = 9 s for the first chair. A shorter one would take the chair away in
// mid-crossing.
SnowLiftMc2::SnowLiftMc2(const ClipInit& init) : SnowLiftChair(init, {.lifetimeMs = 12000, .delay = 3, .snows = false}) {}

SnowLiftMouseMc::SnowLiftMouseMc(const ClipInit& init) : AttackClip(init) {
    script("1", &SnowLiftMouseMc::frame1);
    script("3", &SnowLiftMouseMc::frame3);
    script("4", &SnowLiftMouseMc::frame4);
}

void SnowLiftMouseMc::frame1() {
    takeOwner();
    // Cleared before the poll loop first reads it, or the mouse could leave during its 1 s wait.
    timeUp = 0;
    callLater(*this, 1, cb(this, &SnowLiftMouseMc::fling));
    jumpSound = runtime().makeSound("JumpSound");
    dy = -14;
}

// The flight's length is its height, measured before it turns.
void SnowLiftMouseMc::fling() {
    tween({.x = 800 + height(), .rotation = 720.0, .time = 2, .transition = Curve::Linear,
           .onComplete = cb(this, [this] { timeUp = 1; })});
    addFrameHandler(this, &SnowLiftMouseMc::step);
    jumpSound.play();
}

void SnowLiftMouseMc::step() {
    // dy grows before it is used, so from -14 the first step moves y by -13; the mouse is 91
    // points up after 13 steps and back at its starting height after 27.
    dy += 1;
    y += dy;
}

void SnowLiftMouseMc::frame4() {
    stop();
    finish();
}

// outValue() adds only half the width, so x marks the middle of the ground, and 400 centres it on
// the 800-point stage.
SnowMc::SnowMc(const ClipInit& init) : AttackProp(init, PropSlide{.axis = PropSlide::Axis::X, .in = 400}) {}

WB_REGISTER_CLIP(SnowLiftMc);
WB_REGISTER_CLIP(SnowLiftMc2);
WB_REGISTER_CLIP(SnowLiftMouseMc);
WB_REGISTER_CLIP(SnowMc);
WB_REGISTER_CLIP(PowderSnowMc);

}  // namespace wb
