#pragma once
#include "attacks/families/families.h"

namespace wb {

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
