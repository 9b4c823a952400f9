/*
 * Sets up crosshairs, gunner, gun and onlooker mostly by handing numbers to shared base classes.
 * The two crosshairs differ only in target number and exit side. The gunner finds its gun by child
 * name and ends it before leaving, while the gun bangs from a frame script with a sound made in
 * its set-up.
 */
#include "fish_gun.h"

#include "engine/library.h"

namespace wb {

void FishGunCrosshair::lastTurnEnded() {
    if (Clip* shot = childByName("shotMc")) shot->gotoAndStop("4");
}

FishGunTargetMc::FishGunTargetMc(const ClipInit& init)
    : FishGunCrosshair(init, {.target = 1, .flag = 2, .dashDx = 0, .dashY = 195, .exitSide = 1}) {}
FishGunTargetMc2::FishGunTargetMc2(const ClipInit& init)
    : FishGunCrosshair(init, {.target = 2, .flag = 2, .dashDx = 0, .dashY = 195, .exitSide = -1}) {}

FishGunMc::FishGunMc(const ClipInit& init) : AttackProp(init, PropSlide{}, attack::kPropLifetimeMs, "3") {}

void FishGunMc::slideIn() {
    tween({.x = 0.0, .y = 480.0, .time = attack::kPropSlide, .transition = Curve::Linear,
           .onComplete = cb(this, [this] { gotoAndStop("2"); })});
}

void FishGunMc::slideOut() {
    // The gun is ended first, so it does not go on firing during the slide.
    if (auto* gun = child<LoopingAnimator>("minicatMc")) gun->finish();
    // Both axes move at once: a gunner 100 wide and 80 high leaves diagonally for (-100, 560).
    tween({.x = -width(), .y = 480 + height(), .time = attack::kPropSlide, .transition = Curve::Linear,
           .onComplete = cb(this, [this] { slidOut(); })});
}

FishGunMcAni_428::FishGunMcAni_428(const ClipInit& init) : LoopingAnimator(init, 100, 4) {
    script(3, &FishGunMcAni_428::bang);
}

void FishGunMcAni_428::setUp() { bangSound = runtime().makeSound("BangSound"); }

void FishGunMcAni_428::bang() { bangSound.play(1, 0.5); }

FishGunMinicatMc::FishGunMinicatMc(const ClipInit& init)
    : AttackProp(init, PropSlide{.axis = PropSlide::Axis::X, .in = 701, .outCurve = Curve::EaseInBack}) {}

WB_REGISTER_CLIP(FishGunTargetMc);
WB_REGISTER_CLIP(FishGunTargetMc2);
WB_REGISTER_CLIP(FishGunMc);
WB_REGISTER_CLIP(FishGunMcAni_428);
WB_REGISTER_CLIP(FishGunMinicatMc);

}  // namespace wb
