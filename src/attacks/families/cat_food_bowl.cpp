/*
 * A prop that drops in by AttackProp's slide and replaces the slide out with a per-frame fling.
 */
#include "cat_food_bowl.h"

namespace wb {

CatFoodBowl::CatFoodBowl(const ClipInit& init, int lifetimeMs, int side)
    : AttackProp(init, PropSlide{.axis = PropSlide::Axis::Y, .in = attack::kFloor, .time = 0.6, .inCurve = Curve::EaseOutBounce},
                 lifetimeMs),
      side_(side) {}

void CatFoodBowl::slideOut() {
    dx = 12 * side_;
    dy = -24;
    rot = 15 * side_;
    addFrameHandler(this, &CatFoodBowl::fling);
}

void CatFoodBowl::fling() {
    stepPositionFirst(10);
    // A bowl 60 wide leaves once it falls past 540.
    if (y > 480 + width() && dy > 0) finish();
}

}  // namespace wb
