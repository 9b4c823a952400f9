#pragma once
#include "attacks/families/families.h"
#include "attacks/families/thrown_piece.h"

namespace wb {

// Spear punch: two masked mini cats run to a spot on their half of the stage and leap across the
// middle with a 240-point spear dash at the top of each leap; the first dash throws off the mask.
class SpearPunchCat : public AttackActor {
public:
    static constexpr int kDashStep = 12;
    std::shared_ptr<Timer> moveTimer2;  // the exit hop
    int i = 0;
    int maskSwitch = 0;
    Ref<Clip> mc1;  // the thrown mask
    Clip* shotMc() const { return childByName("shotMc"); }

protected:
    SpearPunchCat(const ClipInit& init, bool left);
    void setUp() override;
    int chooseGoal() override;
    void startMove() override;
    void moveEnded() override;
    void startExit() override;
    void released() override;

private:
    void leapStep();
    void dashEnded();
    void landedCheck();
    void hopStep();
    void throwMask();
    bool left_;
};

class SpearPunchMcL : public SpearPunchCat {
public:
    explicit SpearPunchMcL(const ClipInit& init) : SpearPunchCat(init, true) {}
};
class SpearPunchMcR : public SpearPunchCat {
public:
    explicit SpearPunchMcR(const ClipInit& init) : SpearPunchCat(init, false) {}
};

// A thrown mask: spins away to the side its thrower set (12 across, 24 up, 30 degrees a frame,
// gravity 10) and falls out below the stage; "1" holds, "2" ends it.
class SpearPunchMaskMc : public ThrownPiece {
protected:
    explicit SpearPunchMaskMc(const ClipInit& init);
};
class SpearPunchMaskMcL : public SpearPunchMaskMc {
public:
    explicit SpearPunchMaskMcL(const ClipInit& init) : SpearPunchMaskMc(init) {}
};
class SpearPunchMaskMcR : public SpearPunchMaskMc {
public:
    explicit SpearPunchMaskMcR(const ClipInit& init) : SpearPunchMaskMc(init) {}
};

// The backdrop of the party.
class SpearPunchBackMc : public AttackProp {
public:
    explicit SpearPunchBackMc(const ClipInit& init);

protected:
    double outValue() override { return 0; }
};

}  // namespace wb
