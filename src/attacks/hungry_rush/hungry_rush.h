#pragma once
#include "attacks/families/cat_food_bowl.h"
#include "attacks/families/families.h"

namespace wb {

// Hungry rush: a cat-food bowl drops onto the middle of the ground; two mini cats run in, eat
// from it for the whole party and walk back out the way they came while the bowl is flung off to
// the right. Nothing of it scores.

// The bowl: drops onto the ground line with a bounce; at its 12 s tick it is flung up and to the
// right, turning, and leaves once it has fallen below the stage.
class HungryRushCatFoodMc : public CatFoodBowl {
public:
    explicit HungryRushCatFoodMc(const ClipInit& init) : CatFoodBowl(init, attack::kPropLifetimeMs, 1) {}
};

// A hungry cat: after half a second it runs in to its place beside the bowl and eats (frame "2");
// its 11.5 s tick sends it to frame "3", where it hides its eating figure `miniCatMc` and walks
// back out in 3 s. The left and right cats differ only in side.
class HungryRushMc : public AttackClip {
public:
    Clip* miniCatMc() const { return childByName("miniCatMc"); }

protected:
    HungryRushMc(const ClipInit& init, int side);

private:
    void frame1();
    void frame3();
    void gotoExit() { gotoAndStop("3"); }
    int side_;  // -1 the left cat, 1 the right one
};

class HungryRushMcL : public HungryRushMc {
public:
    explicit HungryRushMcL(const ClipInit& init) : HungryRushMc(init, -1) {}
};
class HungryRushMcR : public HungryRushMc {
public:
    explicit HungryRushMcR(const ClipInit& init) : HungryRushMc(init, 1) {}
};

}  // namespace wb
