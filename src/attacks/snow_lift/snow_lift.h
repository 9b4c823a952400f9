#pragma once
#include "attacks/families/bobbing.h"

namespace wb {

// Snow lift: a snowy ground slides in along the bottom, two chairs of a ski lift with a mini cat
// each cross the top of the stage slowly, the first shedding powder snow over the whole stage,
// and at 1 s a mouse is flung across the stage in a high arc with two somersaults.

// A chair: one slow crossing from x = -width to 800 + width in 9 s (after its delay), on a poll
// loop that looks at timeUp every 0.1 s plus one frame; its lifetime ends as it leaves the stage.
//   "1" set-up; "2"/"3" the poll loop; "4" its detector stops and its rider shows frame "5"; one
//   frame later its snow stops and it leaves.
struct ChairSpec {
    int lifetimeMs = 9000;
    double delay = 0;
    bool snows = false;
};

class SnowLiftChair : public AttackClip, public TimeUpHolder {
public:
    static constexpr int kSnowMs = 225;
    static constexpr double kCrossing = 9;
    static constexpr double kPoll = 0.1;

    std::shared_ptr<Timer> myTimer2;  // the snow timer
    int i = 0;                        // the half of the stage the next flake takes: 0 right, 1 left

protected:
    SnowLiftChair(const ClipInit& init, ChairSpec numbers);

private:
    void frame1();
    void frame3();
    void frame4();
    void snowTick();
    void leaveNow() { finishNow(); }
    ChairSpec spec_;
};

class SnowLiftMc : public SnowLiftChair {
public:
    explicit SnowLiftMc(const ClipInit& init);
};
class SnowLiftMc2 : public SnowLiftChair {
public:
    explicit SnowLiftMc2(const ClipInit& init);
};

// The mouse: waits 1 s, then is flung: x to 800 + its height and two somersaults in 2 s, while a
// per-frame step (dy += 1, then y += dy) carries it up and down; the flight's end sets timeUp.
class SnowLiftMouseMc : public AttackClip, public TimeUpHolder {
public:
    explicit SnowLiftMouseMc(const ClipInit& init);
    Sound jumpSound;

protected:
    void released() override { jumpSound = Sound(); }

private:
    void frame1();
    void frame3() { pollLoop(*this, *this); }
    void frame4();
    void fling();
    void step();
};

// The snowy ground: slides in to x 400, and out to 800 + half its width at 12 s.
class SnowMc : public AttackProp {
public:
    explicit SnowMc(const ClipInit& init);

protected:
    double outValue() override { return 800 + width() / 2; }
};

// A flake of powder snow: falls 6 points a frame with a sine sway of 20 points either side of the
// x it was made at (5 degrees of phase a frame); past y 500 it leaves.
class PowderSnowMc : public DriftingPiece {
public:
    explicit PowderSnowMc(const ClipInit& init)
        : DriftingPiece(init, DriftSpec{.step = 6, .amplitude = 20, .phaseStep = -5}) {}

protected:
    bool gone() const override { return y > 500; }
};

}  // namespace wb
