#pragma once
#include "attacks/drop_in_actor.h"
#include "attacks/families.h"

namespace wb {

// Spy cat: two spy cats drop on their lines from the top edge and walk to and fro at y 210; a
// mouse is lowered onto a trap with cheese that has slid in from the right; at 7 s the trap snaps
// with a POW burst as the mouse is pulled up; at the end the spy cats are hoisted back up.
class SpyCatMc : public DropInActor {
public:
    explicit SpyCatMc(const ClipInit& init);
};

// The mouse on its line: lowered onto the trap from 2 s to 6.5 s, pulled up at 7 s.
class SpyCatMouseMc : public AttackClip {
public:
    explicit SpyCatMouseMc(const ClipInit& init);

private:
    void frame1();
    void frame2();
};

// The mouse trap with the cheese: slides in from the right, snaps at 7 s with a POW burst, and
// leaves to the right at its lifetime. "1" open, "2" snapped, "3" the exit.
class SpyCatCheeseMc : public AttackProp {
public:
    explicit SpyCatCheeseMc(const ClipInit& init);
    Sound hitSound;
    Ref<Clip> mc1;  // its POW burst

protected:
    void setUp() override;
    void slideOut() override;
    void released() override;

private:
    void snap();
};

// Balloon cat: a cat with a balloon rider walks to and fro in the middle of the stage while a
// mouse wanders along the ground; at the end the rider is let go and floats up out over the top.
class BalloonCatMc : public AttackActor {
public:
    explicit BalloonCatMc(const ClipInit& init);
    Ref<Clip> mc1;  // the floating cat it let go

protected:
    void startExit() override;
    double exitDistance() override { return 800 + width() / 2; }
    void released() override { mc1.reset(); }
};

// The floating cat: rises 12 points a frame, swaying 36 points to either side of where it was let
// go (left first, 6 degrees a frame); once it is above the top edge by its own width its timeUp
// turns 1 and its poll loop ends it.
class BalloonCatMiniCatMc : public AttackProjectile {
public:
    explicit BalloonCatMiniCatMc(const ClipInit& init);
    int moveY = -12;
    Sway sway;  // base nowX, amplitude 36, phase from 0, step -6
    int nowX() const { return static_cast<int>(sway.base); }

protected:
    void startFlight() override;

private:
    void rise();
};

// The mouse: wanders along the ground line and runs off to the left at the end.
class BalloonCatMouseMc : public AttackActor {
public:
    explicit BalloonCatMouseMc(const ClipInit& init);
};

}  // namespace wb
