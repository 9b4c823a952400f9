#pragma once
#include "attacks/families/families.h"
#include "root/clip_kinds.h"

namespace wb {

// Hurdle jump: a mouse runs between random spots while a mini cat runs across the stage from the
// right edge again and again; whenever the cat reaches the mouse, the mouse leaps over it with a
// double somersault.
class HurdleJumpMouseMc : public AttackActor {
public:
    static constexpr double kLandingY = 429;
    explicit HurdleJumpMouseMc(const ClipInit& init);
    Ref<Clip> mc1;  // its hurdle cat
    std::shared_ptr<Timer> hitTimer;
    bool hit1 = false;
    Clip* mouseMc() const { return childByName("mouseMc"); }

protected:
    void setUp() override;
    int chooseGoal() override;
    void startMove() override;
    void startExit() override;
    void exitEnded() override;
    void endInnerClips() override;
    void released() override;

private:
    void overlapTest();
    void leapStep();
};

// The hurdle: runs from beyond the right edge to beyond the left one in 2.5 s, pass after pass.
class HurdleJumpMiniCatMc : public AttackClip, public TimeUpHolder {
public:
    explicit HurdleJumpMiniCatMc(const ClipInit& init);

private:
    void frame1();
    void frame3();
    void frame4();
    void passEnded();
};

// The mouse's run animation: frames 2 and 3 every 200 ms.
class HurdleJumpMouseMcAni2_410 : public LoopingAnimator {
public:
    explicit HurdleJumpMouseMcAni2_410(const ClipInit& init) : LoopingAnimator(init, 200, 4) {}
};

// The backdrop of the party.
class HurdleJumpBackMc : public AttackProp {
public:
    explicit HurdleJumpBackMc(const ClipInit& init);

protected:
    double outValue() override { return 0; }
};

}  // namespace wb
