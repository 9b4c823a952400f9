#pragma once
#include "families.h"

namespace wb {

// Trick riders: the skaters and bikers of the ride-and-trick attacks. A rider is a twin jumper
// that rides to spots kept 174 points plus half its width from the edges and makes a big
// spinning jump at the end of every ride, landing upright on its own line.
struct TrickRider {
    double floor;  // the landing line
    int spin;      // degrees a step, times the facing
};
// The actor numbers of a left (or right) trick rider: the standard twin bags and exit sides.
ActorSpec trickRiderSpec(bool left, TrickRider rider);

// The mouse of those attacks: it waits at its spawn point, dashes in to x 288 at 5 s, makes one
// long jump and runs off to the right.
//   "1" stops; after 5 s x to 288 in 0.5 s "linear", then "2";
//   "2" `JumpSound`; the jump (a frame mover: x + 20, y + dy, then dy + 7, from dy -42) until it
//       passes its landing line, then the run to x = 800 + width in 0.5 s "linear", whose end
//       sets timeUp and goes to "6"; 1 s after the take-off it shows "5";
//   "3"/"4" airborne poses at the frame rate while timeUp is 0; "5" the pose after the flight;
//   "6" clean-up.
struct DashJumpSpec {
    double landLine;
    const char* pictureEndFrame = nullptr;  // `mouseMc` goes there at the dash's end and at "6"
};

class DashJumpMouse : public AttackClip, public TimeUpHolder {
public:
    Sound jumpSound;
    Clip* hitMc() const { return childByName("hitMc"); }
    Clip* mouseMc() const { return childByName("mouseMc"); }
    static constexpr double kDashX = 288, kDashDelay = 5, kDashTime = 0.5;
    static constexpr int kJumpDx = 20, kJumpDy = -42, kGravity = 7;

protected:
    DashJumpMouse(const ClipInit& init, DashJumpSpec numbers);
    void released() override { jumpSound = Sound(); }

private:
    void frame1();
    void dashed();
    void frame2();
    void frame4();
    void frame6();
    void jumpStep();
    void ranOff();
    void showPicture();
    DashJumpSpec spec_;
};

}  // namespace wb
