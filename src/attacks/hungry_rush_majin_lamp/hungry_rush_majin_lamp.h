#pragma once
#include "attacks/cat_food_bowl.h"
#include "attacks/families.h"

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

// Majin lamp: a walking lamp from which a genie keeps popping out. The genie's three hit areas
// are the attack's only scorer.

// The lamp: a walker; it leaves to the right by 800 plus half its width, and at the end of its
// exit stops the genie.
class MajinLampMc : public AttackActor {
public:
    explicit MajinLampMc(const ClipInit& init);
    Clip* shotMc() const { return childByName("shotMc"); }

protected:
    double exitDistance() override { return 800 + width() / 2; }
};

// The genie, the lamp's `shotMc`: in the lamp (frame "2") for a drawn 0.2, 0.4 or 0.6 s, out
// (frame "3") for 1 s, with a jump sound and its head and hand springing out. Its first stay in
// the lamp lasts one frame; once its own lifetime is over it stays out. Its detectors poll the
// lamp's timeUp.
class MajinLampMcAni_273 : public InnerActor {
public:
    // In the lamp the hit areas are hidden, but the overlap test ignores whether a clip is
    // shown: they keep their places and keep scoring there.
    static constexpr bool kScoresInLamp = true;
    // A spring starts from the present scale: the head and the hand pop out from this one.
    static constexpr double kPopFromScale = 0.4;

    explicit MajinLampMcAni_273(const ClipInit& init);
    Clip* headMc() const { return childByName("headMc"); }
    Clip* handMc() const { return childByName("handMc"); }

protected:
    void setUp() override;
    void phaseIn() override;
    void phaseOut() override;

private:
    void showAreas(int count, bool shown);
};

}  // namespace wb
