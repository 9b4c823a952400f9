#include "muscle_body.h"

#include <cmath>

#include "engine/library.h"

namespace wb {

MuscleBodyMc::MuscleBodyMc(const ClipInit& init) : AttackActor(init, ActorSpec{}) {}

void MuscleBodyMc::setUp() {
    i = 0;
    remakeTimer(myTimer2, kMissileMs, kMissiles);
    myTimer2->onTick(this, &MuscleBodyMc::launch);
    myTimer2->start();
    explosionSound = runtime().makeSound("ExplosionSound");
    remakeTimer(hitTimer, kPunchTestMs, 0);
}

// A missile on one of the 20 lines 213, 219 ... 327, from the right first, then alternately.
void MuscleBodyMc::launch() {
    auto missile = spawnAs<MuscleBodyMissileMc>("MuscleBodyMissileMc");
    missile->y = 6 * std::ceil(runtime().random().next() * 20) + 207;
    double w = missile->width();
    if (i == 0) {
        missile->x = 800 + w / 2;
        missile->moveX = static_cast<int>(missile->x - 800);
        i = 1;
    } else {
        missile->x = -w / 2;
        missile->moveX = static_cast<int>(missile->x + 800);
        missile->scaleX = -1;
        i = 0;
    }
    if (!placeNear(missile, 1)) return;
    mc1 = missile;
    // Once started, the test timer runs on; only the test comes and goes.
    hitTimer->onTick(this, &MuscleBodyMc::punchTest);
    hitTimer->start();
}

void MuscleBodyMc::detachPunchTest() {
    if (hitTimer) hitTimer->removeTick(this, &MuscleBodyMc::punchTest);
}

// The current missile while it flies: once it has ended (its end frame, or off the play screen)
// the test stops until the next launch, so it never compares against a missile that is gone.
void MuscleBodyMc::punchTest() {
    auto missile = mc1.lock();
    if (!missile || missile->currentFrameLabel() == "2" || missile->parent() != screenClip()) {
        detachPunchTest();
        return;
    }
    Clip* area = hitMc4();
    if (!area || !area->hitTestObject(*missile)) return;
    detachPunchTest();
    explosionSound.play();
    auto pow = spawn("PowMc2");
    pow->x = missile->x;
    pow->y = missile->y;
    if (AttackStage* p = stage()) {
        p->addAtAnchor(pow, missile.get(), 1);
        mc2 = pow;
    }
    missile->gotoAndStop("2");
}

void MuscleBodyMc::startExit() {
    if (myTimer2) myTimer2->removeTick(this, &MuscleBodyMc::launch);
    detachPunchTest();
    AttackActor::startExit();
}

void MuscleBodyMc::released() {
    AttackActor::released();
    mc1.reset();
    mc2.reset();
    myTimer2.reset();
    hitTimer.reset();
    explosionSound = Sound();
}

MuscleBodyMissileMc::MuscleBodyMissileMc(const ClipInit& init)
    : AttackProjectile(init, ProjectileSpec{.flightTime = 1, .flightCurve = Curve::Linear, .trailMs = 100,
                                            .endsAtFlight = true, .endFrame = "2", .holdsFirstFrame = true,
                                            .movesOnAtEnd = true}) {}

void MuscleBodyMissileMc::setUp() {
    int way = ampList[static_cast<size_t>(runtime().random().next() * ampList.size())];
    wobble = Sway{.base = static_cast<double>(static_cast<int>(y)), .amplitude = static_cast<double>(kAmp * way),
                  .phase = 0, .step = kPhaseStep};
    addFrameHandler(this, &MuscleBodyMissileMc::wobbleStep);
}

void MuscleBodyMissileMc::wobbleStep() {
    y = wobble.value();
    wobble.advance();
}

WB_REGISTER_CLIP(MuscleBodyMc);
WB_REGISTER_CLIP(MuscleBodyMissileMc);
WB_REGISTER_CLIP(MuscleBodyMcAni_261);
WB_REGISTER_CLIP(MuscleBodySmokeMc);

}  // namespace wb
