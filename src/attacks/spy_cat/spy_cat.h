#pragma once
#include "attacks/families/drop_in_actor.h"
#include "attacks/families/families.h"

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

}  // namespace wb
