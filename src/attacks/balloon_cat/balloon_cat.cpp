#include "balloon_cat.h"

#include "engine/library.h"
#include "root/clip_kinds.h"

namespace wb {

BalloonCatMc::BalloonCatMc(const ClipInit& init)
    : AttackActor(init, ActorSpec{.margin = 261, .fixedRange = true, .opening = 0.5, .refill = attack::kLeftRefill}) {}

// The last move is over: the detectors stop, the rider is let go 168 points above the cat,
// directly in front of it, and the cat runs off to the right.
void BalloonCatMc::startExit() {
    endHitAreas();
    if (Clip* f = miniCatMc()) f->gotoAndStop("5");
    scaleX = 1;
    auto rider = spawn("BalloonCatMiniCatMc");
    rider->x = x;
    rider->y = y - 168;
    placeNear(rider, 1);
    mc1 = rider->ref();
    tween({.x = x + exitDistance(), .time = attack::kExitTime, .transition = attack::kExitCurve,
           .onComplete = cb(this, [this] { exitEnded(); })});
}

BalloonCatMiniCatMc::BalloonCatMiniCatMc(const ClipInit& init) : AttackProjectile(init, ProjectileSpec{}) {}

void BalloonCatMiniCatMc::startFlight() {
    moveY = -12;
    sway = Sway{.base = static_cast<double>(static_cast<int>(x)), .amplitude = 36, .phase = 0, .step = -6};
    addFrameHandler(this, &BalloonCatMiniCatMc::rise);
}

void BalloonCatMiniCatMc::rise() {
    x = sway.value();
    y += moveY;
    sway.advance();
    if (y < -width()) timeUp = 1;
}

BalloonCatMouseMc::BalloonCatMouseMc(const ClipInit& init)
    : AttackActor(init, ActorSpec{.opening = 0.6, .refill = {0.5, 0.6, 0.7}, .exitSide = -1}) {}

WB_REGISTER_CLIP(BalloonCatMc);
WB_REGISTER_CLIP(BalloonCatMiniCatMc);
WB_REGISTER_CLIP(BalloonCatMouseMc);

class BalloonCatMouseMcAni_225 : public LoopingAnimator {
public:
    explicit BalloonCatMouseMcAni_225(const ClipInit& i) : LoopingAnimator(i, 200, 8) {}
};
WB_REGISTER_CLIP(BalloonCatMouseMcAni_225);

}  // namespace wb
