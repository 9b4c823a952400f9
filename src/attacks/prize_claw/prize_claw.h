#pragma once
#include <memory>

#include "attacks/families/cat_food_bowl.h"
#include "attacks/families/families.h"

namespace wb {

// The crane: hangs from the top edge, lowers its claw onto the eating mini cat, lifts it, and
// wanders along the top with it until its lifetime is over; then it drops it into the chute at
// x 548 and leaves to the right.
class PrizeClawMc : public AttackActor {
public:
    explicit PrizeClawMc(const ClipInit& init);
    Ref<Clip> mc1;  // the chute
    Ref<Clip> mc2;  // the eating mini cat
    Ref<Clip> mc3;  // the prize while it falls
    Sound fishUpSound;
    Clip* ufoCatcherMc() const { return childByName("ufoCatcherMc"); }

protected:
    void setUp() override;
    bool entrance() override { return true; }
    void startExit() override;
    void released() override;

private:
    void lowerClaw();
    void takeCat();
    void drop();
};

// The claw: poses "2" closed, "3" holding the mini cat, "4" empty, set by the crane; "5" ends it.
// Its one hit detector reaches the targets through the crane.
class PrizeClawMcAni_201 : public PoseClip {
public:
    explicit PrizeClawMcAni_201(const ClipInit& init) : PoseClip(init, "5") {}
};

// The operator: stands at the right edge while the claw grabs, then walks about; its picture
// faces left unmirrored, so it shows the opposite scale of its way.
class PrizeClawMiniCatControlMc : public AttackActor {
public:
    explicit PrizeClawMiniCatControlMc(const ClipInit& init);

protected:
    void setUp() override;
    void face(int goal) override;
};

// The food bowl: drops in with a bounce and at 2 s is flung up and off to the left.
class PrizeClawCatFoodMc : public CatFoodBowl {
public:
    explicit PrizeClawCatFoodMc(const ClipInit& init) : CatFoodBowl(init, 2000, -1) {}
};

// The chute: slides in from the right edge to x 548 and out again when the crane sends it.
class PrizeClawHoleMc : public AttackClip {
public:
    explicit PrizeClawHoleMc(const ClipInit& init);

private:
    void frame1();
    void frame2();
};

// The eating mini cat: walks in to the bowl and eats until the crane takes it.
class PrizeClawMiniCatEatMc : public AttackClip {
public:
    explicit PrizeClawMiniCatEatMc(const ClipInit& init);

private:
    void frame1();
    void frame3();
};

}  // namespace wb
