#pragma once
#include "families.h"

namespace wb {

// A cat-food bowl: a single prop that drops from the top onto the ground line with a bounce (0.6 s
// "easeOutBounce") and stays there. Its lifetime tick flings it up and off to one side, turning:
// a position-first mover (12 across and 15 degrees a frame toward `side`, from 24 up, 10 of
// gravity a frame), so it hops 42 points up and falls away; it leaves once it has fallen below
// the stage by its own width (not its height).
class CatFoodBowl : public AttackProp {
protected:
    CatFoodBowl(const ClipInit& init, int lifetimeMs, int side);
    void slideOut() override;

private:
    void fling();
    int side_;  // 1: flung to the right, -1: to the left
};

}  // namespace wb
