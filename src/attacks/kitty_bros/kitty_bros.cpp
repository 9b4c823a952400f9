#include "kitty_bros.h"

#include "engine/library.h"

namespace wb {

namespace {

// The death hop: dy from -36, 3 more a step, x unchanged.
constexpr int kDeathMs = 33;
constexpr int kDeathDy = -36;
constexpr int kDeathGravity = 3;

}  // namespace

KittyBrosJumper::KittyBrosJumper(const ClipInit& init, bool left) : AttackActor(init, jumperTwinSpec(left)) {}

void KittyBrosJumper::setUp() { deadSound = runtime().makeSound("DeadSound"); }

// Frame "4" is reached only at the end of a walk or at a landing, so the hop starts on the
// ground line.
void KittyBrosJumper::startExit() {
    deadSound.play();
    if (Clip* f = miniCatMc()) f->gotoAndStop("3");
    dy = kDeathDy;
    remakeTimer(moveTimer2, kDeathMs, 0);
    moveTimer2->onTick(this, &KittyBrosJumper::deathStep);
    moveTimer2->start();
}

void KittyBrosJumper::deathStep() {
    dy += kDeathGravity;
    y += dy;
    if (y > 480 + height()) {
        moveTimer2->removeTick(this, &KittyBrosJumper::deathStep);
        finish();
    }
}

void KittyBrosJumper::released() {
    AttackActor::released();
    moveTimer2.reset();
    deadSound = Sound();
}

KittyBrosMouseMc::KittyBrosMouseMc(const ClipInit& init)
    : AttackActor(init, ActorSpec{.margin = 16,
                                  .fullBag = true,
                                  .refill = {0.5, 0.6, 0.7},
                                  .exitTime = 0.5,
                                  .startDelay = 0.5,
                                  .endFrames = {{"mouseMc", "4"}}}) {}

WB_REGISTER_CLIP(KittyBrosMcL);
WB_REGISTER_CLIP(KittyBrosMcR);
WB_REGISTER_CLIP(KittyBrosMouseMc);
WB_REGISTER_CLIP(KittyBrosGroundMc);
WB_REGISTER_CLIP(KittyBrosBackMc);

}  // namespace wb
