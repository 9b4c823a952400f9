#pragma once
#include "attacks/families/families.h"

namespace wb {

// Nyan tower: a cat tower drops in from above, hovers at y 150 and wanders on a 6-point grid for
// 10.5 s, its one hit detector scoring on both targets, while a mouse and a mini cat wait
// stacked at x 472. At the end it glides down onto the stack, a second mini cat pops out, and
// the three tumble off the bottom of the stage while the tower flies up and away.
//   "1" set-up and drop (0.7 s to the first move); "2"/"3" the actor cycle; "4" the landing
//   glide; "5" the tumble and its rise.
class NyanTowerMc : public AttackActor {
public:
    explicit NyanTowerMc(const ClipInit& init);
    Ref<Clip> mc1, mc2, mc3;  // the mouse, the first and the second mini cat

protected:
    void setUp() override;
    int chooseGoal() override;
    void startExit() override;
    void released() override;

private:
    void frame5();
};

// A piece of the stack: a picture the tower moves; its tumble ends its own life.
class NyanTowerPiece : public AttackClip {
public:
    // 120 points sideways in 0.5 s while it falls out below the stage (480 + its width) with a
    // lift first ("easeInBack"); it leaves at the end of its fall.
    void tumble(int side);

protected:
    using AttackClip::AttackClip;
};

class NyanTowerMouseMc : public NyanTowerPiece {
public:
    explicit NyanTowerMouseMc(const ClipInit& init) : NyanTowerPiece(init) {}
};
class NyanTowerMiniCatMc : public NyanTowerPiece {
public:
    explicit NyanTowerMiniCatMc(const ClipInit& init) : NyanTowerPiece(init) {}
};

// The backdrop: drops over the background and rises back at 12 s.
class NyanTowerBackMc : public AttackProp {
public:
    explicit NyanTowerBackMc(const ClipInit& init);

protected:
    double outValue() override { return 0; }
};

}  // namespace wb
