#pragma once
#include "attacks/families/families.h"

namespace wb {

// Angry cats: a slingshot rolls in at the left edge and, every 1.3 s from 0.8 s, pulls back and
// flings a ball of mini cats in an arc across the stage, each trailing smoke; a mouse slides in
// at the right edge and the backdrop drops behind the scene.

// The slingshot: "2" aims (its mini cat pulled back), 0.3 s later the shot ("3": the mini cat
// released, a ball at the fixed point (210, 249) directly in front of it), 1 s later it aims
// again while timeUp is 0. Its lifetime tick at 12 s sends it to its exit at once, whatever is
// pending.
class AngryCatsMc : public AttackLauncher {
public:
    explicit AngryCatsMc(const ClipInit& init);
    Clip* miniCatMc() const { return childByName("miniCatMc"); }
    static constexpr double kBallX = 210, kBallY = 249;

protected:
    void fire() override;    // the aim
    void reload() override;  // the shot, then the wait before the next aim
    void startExit() override;
};

// The slingshot's mini cat: "1" loaded, "2" pulled back, "3" released, "4" clean-up.
class AngryCatsMcAni_256 : public PoseClip {
public:
    explicit AngryCatsMcAni_256(const ClipInit& init) : PoseClip(init, "4") {}
};

// A ball of mini cats: x to 800 + its width in 1.5 s "linear" while it arcs (dy from -14,
// +1 a frame, gravity first), trailing a smoke puff every 150 ms; its three hit detectors score
// during the flight.
class AngryCatsBallMc : public AttackProjectile {
public:
    explicit AngryCatsBallMc(const ClipInit& init);
    Sound jumpSound;

protected:
    void setUp() override;
    void released() override { jumpSound = Sound(); }

private:
    void arc() { stepVelocityFirst(1); }
};

// The mouse: slides in to x 712; at 12 s out to x = 800 + half its width, "easeInBack".
class AngryCatsMouseMc : public AttackProp {
public:
    explicit AngryCatsMouseMc(const ClipInit& init);

protected:
    double outValue() override { return 800 + width() / 2; }
};

// A hopping mini cat placed in the slingshot: 1 s after each landing it hops 24 up in 0.2 s and
// bounces back down in 0.5 s "easeOutBounce". Its clean-up frame "4" ends its hops for good and
// one frame later takes it out of its holder.
class AngryCatsMiniCatBall_257 : public InnerClip {
public:
    explicit AngryCatsMiniCatBall_257(const ClipInit& init);
    int nowY = 0;
    void end() override { gotoAndStop("4"); }

private:
    void frame1();
    void frame2();
    void frame3() { gotoAndStop("2"); }
    void frame4();
};

}  // namespace wb
