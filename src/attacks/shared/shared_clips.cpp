/*
 * Runs the short-lived effects and sliding props that attacks put on the stage. Each effect binds
 * frame labels to methods in its constructor; its frame "1" takes the owner and starts a tween,
 * timer or delayed call that leads on to a later frame, and finish() comes last. The props have no
 * frame scripts here: they hand an axis and a resting value to AttackProp, and outValue() in the
 * header gives the way out.
 */
#include "shared_clips.h"

#include "engine/library.h"

namespace wb {

// ---- POW bursts

PowMc::PowMc(const ClipInit& init) : AttackClip(init) {
    script("1", &PowMc::frame1);
    script("3", &PowMc::frame3);
    script("4", &PowMc::frame4);
}

void PowMc::frame1() {
    // There is no stop() here, so the clip plays on to "3", where the poll loop reads timeUp while
    // the pulse is still running.
    takeOwner();
    timeUp = 0;
    scaleX = scaleY = 0.6;
    tween({.scaleX = 1.2, .scaleY = 1.2, .time = 0.15, .transition = Curve::Linear});
    // The delay equals the first tween's time, so the shrink starts as the growth ends and the two
    // don't pull at the scale together; timeUp is set at 0.15 + 0.15 = 0.3 s.
    tween({.scaleX = 0.6, .scaleY = 0.6, .time = 0.15, .delay = 0.15, .transition = Curve::Linear,
           .onComplete = cb(this, [this] { timeUp = 1; })});
}

void PowMc::frame4() {
    stop();
    finish();
}

// ---- smoke puff

AngryCatsSmokeMc::AngryCatsSmokeMc(const ClipInit& init) : AttackClip(init) {
    script("1", &AngryCatsSmokeMc::frame1);
    script("2", &AngryCatsSmokeMc::frame2);
}

// The puff is dropped small, so that the springs read as a puff swelling out.
void AngryCatsSmokeMc::frame1() {
    stop();
    takeOwner();
    scaleX = scaleY = 0.4;
    remakeTimer(springTimer, 100, 0);
    springTimer->onTick(this, &AngryCatsSmokeMc::spring);
    springTimer->start();
    // The fade, not the spring, decides when the puff ends: 0.3 + 1 = 1.3 s after it is dropped,
    // about 13 spring ticks.
    tween({.alpha = 0, .time = 1, .delay = 0.3, .onComplete = cb(this, [this] { gotoAndStop("2"); })});
}

void AngryCatsSmokeMc::spring() { springScale(1, 1, 0.3); }

void AngryCatsSmokeMc::frame2() {
    stop();
    if (springTimer) springTimer->removeTick(this, &AngryCatsSmokeMc::spring);
    finish();
}

// ---- props

KittyCannonBackMc::KittyCannonBackMc(const ClipInit& init)
    : AttackProp(init, PropSlide{.axis = PropSlide::Axis::Y, .in = 468}) {}
HurdleJumpGroundMc::HurdleJumpGroundMc(const ClipInit& init)
    : AttackProp(init, PropSlide{.axis = PropSlide::Axis::Y, .in = 480}) {}
McTwistRailingMc::McTwistRailingMc(const ClipInit& init)
    : AttackProp(init, PropSlide{.axis = PropSlide::Axis::X, .in = 0}) {}
// The pole rests 42 points inside the right edge at 800, from which outValue() measures.
McTwistPoleMc::McTwistPoleMc(const ClipInit& init)
    : AttackProp(init, PropSlide{.axis = PropSlide::Axis::X, .in = 758}) {}

// ---- explosion

ExplosionMc::ExplosionMc(const ClipInit& init) : AttackClip(init) {
    script("1", &ExplosionMc::frame1);
    script("4", &ExplosionMc::frame4);
    script("5", &ExplosionMc::frame5);
}

void ExplosionMc::frame1() {
    stop();
    takeOwner();
    // Four steps lead from "1" to "5", so the last frame comes after 300 ms, and the half-faded
    // fourth is shown from 225 ms.
    remakeTimer(stepTimer, 75, 0);
    stepTimer->onTick(this, &ExplosionMc::step);
    stepTimer->start();
}

// The last frame: the detector and the step timer stop, and the explosion leaves one frame later
// like every other effect, rather than staying on the play screen for the rest of the game.
void ExplosionMc::frame5() {
    stop();
    finish();
}

// ---- impact

ImpactMc::ImpactMc(const ClipInit& init) : AttackClip(init) {
    script("1", &ImpactMc::frame1);
    script("2", &ImpactMc::frame2);
}

void ImpactMc::frame1() {
    stop();
    takeOwner();
    callLater(*this, 0.2, cb(this, [this] { gotoAndStop("2"); }));
}

void ImpactMc::frame2() {
    stop();
    finish();
}

// ---- hits spark

ComboRushHitsMc::ComboRushHitsMc(const ClipInit& init) : AttackClip(init) {
    script("1", &ComboRushHitsMc::frame1);
    script("2", &ComboRushHitsMc::frame2);
}

void ComboRushHitsMc::frame1() {
    stop();
    takeOwner();
    callLater(*this, 0.2, cb(this, [this] { gotoAndStop("2"); }));
}

void ComboRushHitsMc::frame2() {
    stop();
    // finish() hangs on the end of this tween, so the spark isn't cut off in mid-fade; it lasts
    // 0.2 + 0.2 = 0.4 s.
    tween({.alpha = 0.0, .scaleX = 1.5, .scaleY = 1.5, .time = 0.2, .transition = Curve::Linear,
           .onComplete = cb(this, [this] { finish(); })});
}

WB_REGISTER_CLIP(PowMc);
// It inherits PowMc's constructor and so its scripts: a change to the pulse or the poll loop
// changes both.
WB_REGISTER_CLIP(PowMc2);
WB_REGISTER_CLIP(AngryCatsSmokeMc);
WB_REGISTER_CLIP(KittyCannonBackMc);
WB_REGISTER_CLIP(HurdleJumpGroundMc);
WB_REGISTER_CLIP(McTwistRailingMc);
WB_REGISTER_CLIP(McTwistPoleMc);
WB_REGISTER_CLIP(ExplosionMc);
WB_REGISTER_CLIP(ImpactMc);
WB_REGISTER_CLIP(ComboRushHitsMc);

}  // namespace wb
