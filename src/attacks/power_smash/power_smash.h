#pragma once
#include <memory>

#include "attacks/families/families.h"
#include "root/clip_kinds.h"

namespace wb {

// The power-smash cat: runs in with the flaming ball, announces the smash with the title text
// and the board, then dashes along under the ball, locked to its x, swinging whenever the ball
// is down; it leaves to the right when its lifetime is over. It carries no hit area.
class PowerSmashMiniCatMc : public AttackClip, public TimeUpHolder {
public:
    explicit PowerSmashMiniCatMc(const ClipInit& init);
    Ref<Clip> mc1;  // the ball
    Ref<Clip> mc2;  // the title text
    Ref<Clip> mc3;  // the board
    double rate = 0;         // the follow rate: 0.1, up by 0.05 a frame to 0.7
    double differenceX = 0;  // the ball's x minus the cat's
    double followX = 0;      // the part of it moved this frame
    Clip* minicatMc() const { return childByName("minicatMc"); }

protected:
    void released() override;

private:
    void frame1();
    void frame2();
    void frame3();
    void frame4();
    void frame5();
    void lifetimeTick();
    void follow();
};

// The flaming ball: rolls in, is smashed up at 0.8 s and then bounces on the line y 339 on a
// 35 ms step while it sweeps the stage three times; scores through its six hit detectors.
class PowerSmashBallMc : public AttackClip, public TimeUpHolder {
public:
    explicit PowerSmashBallMc(const ClipInit& init);
    std::shared_ptr<Timer> moveTimer;  // the step timer
    int i = 0;                         // steps since the smash
    Sound hitSound;
    Clip* fireMc() const { return childByName("fireMc"); }

protected:
    void released() override;

private:
    void frame1();
    void frame2();
    void frame4();
    void frame5();
    void step();
    void sweep(int leg);
};

// The title text: spins in, shows for 2 s, spins out.
class PowerSmashTextMc : public AttackClip {
public:
    explicit PowerSmashTextMc(const ClipInit& init);

private:
    void frame1();
    void frame2();
};

// The board: slides in from the left to x -18 in 0.5 s, shows until 2.5 s and slides back out
// to the left in 0.3 s.
class PowerSmashBoardMc : public AttackProp {
public:
    explicit PowerSmashBoardMc(const ClipInit& init);

protected:
    double outValue() override { return -width(); }
};

// The dash lines behind the cat: two frames in turn, 75 ms each.
class PowerSmashDashMcAni_182 : public LoopingAnimator {
public:
    explicit PowerSmashDashMcAni_182(const ClipInit& init) : LoopingAnimator(init, 75, 4) {}
};

// The cat's body: rests on frame 1; a swing plays frames 2 to 4 once and comes back to rest.
class PowerSmashDashBodyMcAni_183 : public PoseClip {
public:
    explicit PowerSmashDashBodyMcAni_183(const ClipInit& init);

private:
    void swingEnd() { gotoAndStop("1"); }
};

}  // namespace wb
