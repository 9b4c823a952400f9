#include "bmx_trick.h"

#include "engine/library.h"

namespace wb {

namespace {
ActorSpec bikerSpec(bool left) {
    ActorSpec s = trickRiderSpec(left, kBiker);
    s.posesFigure = false;  // the rider clip takes its own poses
    s.exitTime = BmxTrickRider::kWheelieTime;
    s.exitCurve = Curve::Linear;
    return s;
}
}  // namespace

BmxTrickRider::BmxTrickRider(const ClipInit& init, bool left) : AttackActor(init, bikerSpec(left)), left_(left) {}

void BmxTrickRider::showRider(const char* frame) {
    if (Clip* r = miniCatMc()) r->gotoAndStop(frame);
}

// The pedalling stops at the take-off; the rider clip shows its airborne frame.
void BmxTrickRider::tookOff() {
    if (Clip* r = miniCatMc())
        if (auto* pedals = r->child<LoopingAnimator>("miniCatMc")) pedals->finish();
    showRider("2");
}

void BmxTrickRider::landed() { showRider("1"); }

// Only the left rider shows its end pose when it leaves straight from a ride.
void BmxTrickRider::lastMoveEnded() {
    if (left_) showRider("5");
}

// The wheelie: tilted back whatever the facing, the distance measured on the tilted rider.
void BmxTrickRider::startExit() {
    int side = numbers().exitSide;
    scaleX = side;
    setRotation(-kWheelieTilt * side);
    y = kWheelieY;
    tween({.x = x + side * (800 + width()), .time = numbers().exitTime, .transition = numbers().exitCurve,
           .onComplete = cb(this, &BmxTrickRider::exitEnded)});
}

void BmxTrickRider::exitEnded() {
    showRider("5");
    finish();
}

WB_REGISTER_CLIP(BmxTrickMcL);
WB_REGISTER_CLIP(BmxTrickMcR);
WB_REGISTER_CLIP(BmxTrickMouseMc);
WB_REGISTER_CLIP(BmxTrickMcLAni2_333);

}  // namespace wb
