/*
 * Runs a rope scene off lifetimes: the second walker reuses the first one's setup with a longer
 * life and a later start, and the rope replaces both base slides with tweens of its own.
 */
#include "burn_rope.h"

#include "engine/library.h"

namespace wb {

namespace {
ActorSpec walker(int lifetimeMs, double startDelay) {
    ActorSpec s;
    s.lifetimeMs = lifetimeMs;
    s.startDelay = startDelay;
    s.exitCurve = Curve::Linear;
    return s;
}
}  // namespace

BurnRopeMc::BurnRopeMc(const ClipInit& init) : BurnRopeMc(init, 10000, 0.5) {}
BurnRopeMc::BurnRopeMc(const ClipInit& init, int lifetimeMs, double startDelay)
    : AttackActor(init, walker(lifetimeMs, startDelay)) {}

BurnRopeRopeMc::BurnRopeRopeMc(const ClipInit& init)
    : AttackProp(init, PropSlide{.axis = PropSlide::Axis::X, .in = 400, .time = 0.5}, 11000, "3") {}

void BurnRopeRopeMc::slideIn() {
    // Frame 2 is entered only on arrival at x 400, 0.5 s after the start.
    tween({.x = slide().in, .time = slide().time, .transition = Curve::Linear,
           .onComplete = cb(this, [this] { gotoAndStop("2"); })});
}

void BurnRopeRopeMc::slideOut() {
    if (Clip* fire = fireMc()) fire->tween({.x = kFireTo, .time = kBurnTime, .transition = Curve::Linear});
    Clip* mask = maskMc();
    // The mask's tween alone ends the burn, so without a mask the rope has to finish here or it
    // would stay; a missing fire does not change the timing.
    if (!mask) {
        finish();
        return;
    }
    // The end takes the fire to its end frame with the other inner clips.
    mask->tween({.x = kMaskTo, .time = kBurnTime, .transition = Curve::Linear, .onComplete = cb(this, [this] { finish(); })});
}

WB_REGISTER_CLIP(BurnRopeMc);
WB_REGISTER_CLIP(BurnRopeMc2);
WB_REGISTER_CLIP(BurnRopeRopeMc);
WB_REGISTER_CLIP(BurnRopeFireMc);
WB_REGISTER_CLIP(FlameMc);

}  // namespace wb
