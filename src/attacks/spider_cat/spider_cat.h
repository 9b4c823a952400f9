#pragma once
#include "attacks/families/drop_in_actor.h"
#include "attacks/families/families.h"
#include "attacks/families/thrown_piece.h"

namespace wb {

// Spider cat: a spider cat drops on its thread and walks from side to side at one height; a
// flying mouse moves to random points and, after each move, throws a spinning pumpkin forward
// and, 0.3 s later, another backward; a web hangs in the background. The spider cat's detector
// and the pumpkins' own test score; a pumpkin that hits a target bursts into a POW.
class SpiderCatMc : public DropInActor {
public:
    explicit SpiderCatMc(const ClipInit& init);

protected:
    void droppingIn() override;
};

// The flying mouse: a two-dimensional walker with a delayed start; at each stop it throws.
class SpiderCatMouseMc : public AttackActor {
public:
    explicit SpiderCatMouseMc(const ClipInit& init);
    Clip* mouseMc() const { return childByName("mouseMc"); }

protected:
    bool movesInY() const override { return true; }
    int chooseGoalY() override;
    void startMove() override;

private:
    void throwPumpkin(bool forward);
    void stopEnded();
};

// A pumpkin: a self-testing thrown piece (18 across toward its `muki`, -36 up at first with 6 of
// gravity a frame, 45 degrees of spin), which ends below y 500 or at its first hit; each target
// is hit at most once, and each hit leaves a POW burst just in front of it.
class SpiderCatPumpkinMc : public SelfTestingPiece {
public:
    explicit SpiderCatPumpkinMc(const ClipInit& init);
    Sound explosionSound;
    Ref<Clip> mc1;  // the last POW burst

protected:
    void setUp() override;
    // A hit: the sound, a POW burst just in front of it, and its end. Over both targets in the
    // same test it scores on both and leaves two bursts.
    void struck(int which) override;
    void released() override;
};

// The web: stands in the background for 12 s.
class SpiderCatSilkMc : public AttackProp {
public:
    explicit SpiderCatSilkMc(const ClipInit& init);
};

}  // namespace wb
