/*
 * Brings a cat in from either side to the bowl and later rushes it off again. One class serves
 * both sides: the sign of side_ picks the stopping point, the facing and the way out.
 */
#include "hungry_rush.h"

#include "engine/library.h"

namespace wb {

HungryRushMc::HungryRushMc(const ClipInit& init, int side) : AttackClip(init), side_(side) {
    script("1", &HungryRushMc::frame1);
    script("3", &HungryRushMc::frame3);
}

void HungryRushMc::frame1() {
    stop();
    takeOwner();
    scaleX = -side_;  // each faces the bowl
    startLifetime(attack::kActorLifetimeMs, &HungryRushMc::gotoExit);
    tween({.x = side_ < 0 ? 337.0 : 463.0, .time = 0.5, .delay = 0.5, .transition = Curve::Linear,
           .onComplete = cb(this, [this] { gotoAndStop("2"); })});
}

void HungryRushMc::frame3() {
    stop();
    if (Clip* f = miniCatMc()) f->visible = false;
    scaleX = side_;
    // The distance counts from where the cat stands: at 463 with side 1 and a width of 100 it runs
    // to 1363, at 337 with side -1 to -563.
    tween({.x = x + side_ * (800 + width()), .time = 3, .transition = Curve::Linear, .onComplete = cb(this, [this] {
               if (Clip* f = miniCatMc()) f->gotoAndStop("5");
               finish();
           })});
}

WB_REGISTER_CLIP(HungryRushCatFoodMc);
WB_REGISTER_CLIP(HungryRushMcL);
WB_REGISTER_CLIP(HungryRushMcR);

}  // namespace wb
