/*
 * Sets the timing of a scene whose mouse and trap never call each other. Each makes its own
 * delayed call of 7 s, one to lift the mouse and one to snap the trap, so the two moments agree
 * only because the numbers do. Change one delay and the other has to follow.
 */
#include "spy_cat.h"

#include "engine/library.h"

namespace wb {

SpyCatMc::SpyCatMc(const ClipInit& init)
    : DropInActor(init, ActorSpec{.fullBag = true, .refill = attack::kLeftRefill, .endFrames = {{"miniCatMc", "5"}}},
                  DropSpec{.dropY = 210, .hoistY = 0}) {}

SpyCatMouseMc::SpyCatMouseMc(const ClipInit& init) : AttackClip(init) {
    script("1", &SpyCatMouseMc::frame1);
    script("2", &SpyCatMouseMc::frame2);
}

void SpyCatMouseMc::frame1() {
    stop();
    takeOwner();
    // The lowering ends at 2 + 4.5 = 6.5 s, so the mouse rests for half a second before the call
    // at 7 s lifts it.
    tween({.y = 444, .time = 4.5, .delay = 2, .transition = Curve::Linear});
    callLater(*this, 7, cb(this, [this] { gotoAndStop("2"); }));
}

void SpyCatMouseMc::frame2() {
    stop();
    tween({.y = 0, .time = 0.5, .transition = Curve::Linear, .onComplete = cb(this, [this] { finish(); })});
}

SpyCatCheeseMc::SpyCatCheeseMc(const ClipInit& init)
    : AttackProp(init, PropSlide{.axis = PropSlide::Axis::X, .in = 654, .time = 0.5}, attack::kPropLifetimeMs, "3") {}

void SpyCatCheeseMc::setUp() {
    hitSound = runtime().makeSound("HitSound");
    callLater(*this, 7, cb(this, &SpyCatCheeseMc::snap));
}

// The snap: the POW burst lands two places in front of the trap (in front of the mouse).
void SpyCatCheeseMc::snap() {
    hitSound.play();
    auto pow = spawn("PowMc");
    pow->x = 621;
    pow->y = 405;
    placeNear(pow, 2);
    mc1 = pow->ref();
    gotoAndStop("2");
}

// The distance counts from the current x: from 654 the trap ends at 1454 plus its width.
void SpyCatCheeseMc::slideOut() {
    tween({.x = x + 800 + width(), .time = attack::kExitTime, .transition = attack::kExitCurve,
           .onComplete = cb(this, [this] { slidOut(); })});
}

void SpyCatCheeseMc::released() {
    mc1.reset();
    hitSound = Sound();
}

WB_REGISTER_CLIP(SpyCatMc);
WB_REGISTER_CLIP(SpyCatMouseMc);
WB_REGISTER_CLIP(SpyCatCheeseMc);

}  // namespace wb
