#pragma once
#include "attacks/families/trick_riders.h"
#include "root/clip_kinds.h"

namespace wb {

// BMX trick: the trick riders on bikes. They land on y 396, spin the other way, pedal while
// they ride (the rider clip `miniCatMc`: "1" riding with its pedalling animator, "2" airborne,
// "5" end pose) and leave in a wheelie: tilted back by 45 degrees, at y 383.15, across 800 plus
// their tilted width in 1 s "linear", toward the twin's entry side.
constexpr TrickRider kBiker{396, 30};

class BmxTrickRider : public AttackActor {
public:
    static constexpr double kWheelieY = 383.15, kWheelieTilt = 45, kWheelieTime = 1;

protected:
    BmxTrickRider(const ClipInit& init, bool left);
    void tookOff() override;
    void landed() override;
    void lastMoveEnded() override;
    void startExit() override;
    void exitEnded() override;

private:
    void showRider(const char* frame);
    bool left_;
};

class BmxTrickMcL : public BmxTrickRider {
public:
    explicit BmxTrickMcL(const ClipInit& init) : BmxTrickRider(init, true) {}
};
class BmxTrickMcR : public BmxTrickRider {
public:
    explicit BmxTrickMcR(const ClipInit& init) : BmxTrickRider(init, false) {}
};

// The mouse lands on the ground line; its picture `mouseMc` shows "5" from the jump on.
class BmxTrickMouseMc : public DashJumpMouse {
public:
    explicit BmxTrickMouseMc(const ClipInit& init)
        : DashJumpMouse(init, DashJumpSpec{.landLine = 468, .pictureEndFrame = "5"}) {}
};

// The pedalling animator: frames "2" and "3" every 75 ms; "5" its clean-up frame. It sits on
// the rider clip's riding frame alone, so every landing brings a fresh one that pedals again.
class BmxTrickMcLAni2_333 : public LoopingAnimator {
public:
    explicit BmxTrickMcLAni2_333(const ClipInit& init) : LoopingAnimator(init, 75, 4) {}
};

}  // namespace wb
