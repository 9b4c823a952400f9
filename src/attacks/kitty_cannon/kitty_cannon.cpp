/*
 * Runs a cannon whose launcher base times the shots, while fire() and reload() supply what happens
 * at each. fire() spawns a cat that then flies on its own, and both methods pose the barrel and
 * the loading cat. The plant and the muzzle fire run independently of these calls.
 */
#include "kitty_cannon.h"

#include "engine/library.h"

namespace wb {

// One round takes waitAfterFire + waitAfterReload = 0.3 + 1 = 1.3 s.
KittyCannonMc::KittyCannonMc(const ClipInit& init)
    : AttackLauncher(init, LauncherSpec{.forcedExit = true, .slideToX = 22, .firstWait = 1.6, .fireInFrame2 = true,
                                        .waitAfterFire = 0.3, .waitAfterReload = 1}) {}

void KittyCannonMc::setUp() {
    fireSound = runtime().makeSound("ExplosionSound");
    // The tilt is over at 0.6 + 0.5 = 1.1 s, before the first shot at 1.6 s.
    if (Clip* pipe = pipeMc()) pipe->tween({.rotation = -30, .time = 0.5, .delay = 0.6, .transition = Curve::Linear});
}

void KittyCannonMc::fire() {
    if (Clip* pipe = pipeMc()) pipe->gotoAndStop("1");
    fireSound.play();
    auto cat = spawnAs<KittyCannonMiniCatMc>("KittyCannonMiniCatMc");
    // The offset is from the cannon's own position: at x 22 the cat starts at 355.2 and has about
    // 406 to fly to its goal at 761.
    cat->x = x + 333.2;
    cat->y = y - 223.55;
    placeNear(cat, 0);
    cat->setRotation(60);
    mc1 = cat;
    if (Clip* c = miniCatMc()) c->gotoAndStop("2");
    if (Clip* pipe = pipeMc()) pipe->gotoAndStop("2");
}

void KittyCannonMc::reload() {
    if (Clip* c = miniCatMc()) c->gotoAndStop("1");
    if (Clip* pipe = pipeMc()) pipe->gotoAndStop("3");
}

KittyCannonMiniCatMc::KittyCannonMiniCatMc(const ClipInit& init)
    : AttackProjectile(init, ProjectileSpec{.flightTime = 0.6, .trailMs = 100, .movesOnAtEnd = true}) {}

// Its flight ends at a fixed x, just inside the right edge.
void KittyCannonMiniCatMc::setUp() {
    moveX = 761;
    addFrameHandler(&KittyCannonMiniCatMc::rise);
}

KittyCannonPlantMc::KittyCannonPlantMc(const ClipInit& init)
    : AttackProp(init, PropSlide{.axis = PropSlide::Axis::X, .in = 736}) {}

KittyCannonFireMc_209::KittyCannonFireMc_209(const ClipInit& init) : AttackClip(init) {
    script("1", &KittyCannonFireMc_209::frame1);
    script("2", &KittyCannonFireMc_209::frame2);
}

void KittyCannonFireMc_209::frame1() {
    stop();
    takeOwner();
    tween({.alpha = 0, .time = 0.5, .delay = 0.2, .onComplete = cb(this, [this] { gotoAndStop("2"); })});
}

void KittyCannonFireMc_209::frame2() {
    stop();
    finish();
}

WB_REGISTER_CLIP(KittyCannonMc);
WB_REGISTER_CLIP(KittyCannonMiniCatMc);
WB_REGISTER_CLIP(KittyCannonPlantMc);
WB_REGISTER_CLIP(KittyCannonFireMc_209);

}  // namespace wb
