#include "spider_cat.h"

#include <cmath>

#include "engine/library.h"

namespace wb {

SpiderCatMc::SpiderCatMc(const ClipInit& init)
    : DropInActor(init, ActorSpec{.fullBag = true, .refill = attack::kLeftRefill}, DropSpec{.dropY = 240, .hoistY = -150}) {}

// The cat lets itself down its thread as it drops.
void SpiderCatMc::droppingIn() {
    if (Clip* f = miniCatMc()) f->tween({.y = -48, .time = 0.3, .transition = Curve::Linear});
}

SpiderCatMouseMc::SpiderCatMouseMc(const ClipInit& init)
    : AttackActor(init, ActorSpec{.opening = 0.5,
                                  .refill = attack::kLeftRefill,
                                  .startDelay = 0.5,
                                  .endFrames = {{"mouseMc", "5"}}}) {}

// After the goal x by the margin rule, a goal y from 274 to 345.
int SpiderCatMouseMc::chooseGoalY() { return static_cast<int>(std::ceil(runtime().r() * 72) + 273); }

// The stop: the forward throw as the move ends, the backward one 0.3 s later, the next move
// 0.6 s after the end of this one.
void SpiderCatMouseMc::startMove() {
    tween({.x = static_cast<double>(moveX), .y = static_cast<double>(moveY), .time = moveTime, .transition = Curve::Linear,
           .onComplete = cb(this, [this] { throwPumpkin(true); })});
    callLater(*this, moveTime + 0.3, cb(this, [this] { throwPumpkin(false); }));
    callLater(*this, moveTime + 0.6, cb(this, &SpiderCatMouseMc::stopEnded));
}

void SpiderCatMouseMc::throwPumpkin(bool forward) {
    if (timeUp != 0) return;
    int way = forward ? muki : -muki;
    auto p = spawnAs<SpiderCatPumpkinMc>("SpiderCatPumpkinMc");
    p->x = x + (forward ? 60 : -36) * muki;
    p->y = y - (forward ? 12 : 24);
    p->muki = way;
    placeNear(p, 1);
}

void SpiderCatMouseMc::stopEnded() { pollLoop(*this, *this); }

SpiderCatPumpkinMc::SpiderCatPumpkinMc(const ClipInit& init)
    : SelfTestingPiece(init, ThrowSpec{.stepX = 18, .startDy = -36, .spin = 45, .gravity = 6}) {}

void SpiderCatPumpkinMc::setUp() { explosionSound = runtime().makeSound("ExplosionSound"); }

void SpiderCatPumpkinMc::struck(int) {
    explosionSound.play();
    auto pow = spawn("PowMc");
    pow->x = x;
    pow->y = y;
    placeNear(pow, 1);
    mc1 = pow->ref();
    gotoAndStop("2");
}

void SpiderCatPumpkinMc::released() {
    mc1.reset();
    explosionSound = Sound();
}

SpiderCatSilkMc::SpiderCatSilkMc(const ClipInit& init) : AttackProp(init, PropSlide{}) {}

WB_REGISTER_CLIP(SpiderCatMc);
WB_REGISTER_CLIP(SpiderCatMouseMc);
WB_REGISTER_CLIP(SpiderCatPumpkinMc);
WB_REGISTER_CLIP(SpiderCatSilkMc);

}  // namespace wb
