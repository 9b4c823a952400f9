#pragma once
#include "attacks/families/families.h"
#include "attacks/families/thrown_piece.h"
#include "root/clip_kinds.h"
#include "root/flower_shower.h"

namespace wb {

// Cheer jump: two cheerleaders walk to random spots and make a big cheer jump at each, throwing
// a pair of pompoms out to both sides at the fifth step of the jump; the left one runs a flower
// shower over the whole stage; a mouse runs to and fro on the ground.

// A cheerleader: a jumper whose body shows its walking pose on the ground and its jump figure
// in the air; at the fifth step of every jump it throws two pompoms of its own look, 36 points
// to each side and 75 above it.
class CheerJumpCheerleader : public AttackActor {
public:
    int i = 0;  // steps of the current jump

protected:
    CheerJumpCheerleader(const ClipInit& init, ActorSpec numbers, const char* pompomLook);
    void startMove() override;
    void jumpStepped() override;

private:
    void throwPompom(double atX, double atY, int direction);
    const char* look_;
};

class CheerJumpMcL : public CheerJumpCheerleader {
public:
    explicit CheerJumpMcL(const ClipInit& init);
    FlowerShower flowerShower;  // from its first frame until its exit

protected:
    void setUp() override;
    void startExit() override;
    void released() override;
};

class CheerJumpMcR : public CheerJumpCheerleader {
public:
    explicit CheerJumpMcR(const ClipInit& init);
};

// A cheerleader's body: "1" the walking pose with its walk cycle `miniCatMc` shown, "2" the
// jumping pose with the walk cycle hidden (it steps on) and the jump figure `miniCatMc2`, which
// shows its frame 2 once the pompoms have left.
class CheerJumpMcLAni_315 : public InnerClip {
public:
    explicit CheerJumpMcLAni_315(const ClipInit& init);
    void end() override;

private:
    void walking();
    void jumping();
    void showWalk(bool shown);
};

// The walk cycle: four pictures, 200 ms each; clean-up frame "7".
class CheerJumpMcLAni2_316 : public LoopingAnimator {
public:
    explicit CheerJumpMcLAni2_316(const ClipInit& init) : LoopingAnimator(init, 200, 6) {}
};

// The mouse: runs to random spots with a margin of 30 and never turns.
class CheerJumpMouseMc : public AttackActor {
public:
    explicit CheerJumpMouseMc(const ClipInit& init);
};

// The mouse's run cycle: twelve pictures, 200 ms each; clean-up frame "15".
class CheerJumpMouseMcAni_323 : public LoopingAnimator {
public:
    explicit CheerJumpMouseMcAni_323(const ClipInit& init) : LoopingAnimator(init, 200, 14) {}
};

// A pompom: thrown 12 across and 30 up, turning 30 degrees a frame toward its direction, gravity
// 6; not mirrored. Its look `pompomMc` is set by its thrower.
class CheerJumpPomPomMc : public ThrownPiece {
public:
    explicit CheerJumpPomPomMc(const ClipInit& init);
};

}  // namespace wb
