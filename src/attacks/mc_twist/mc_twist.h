#pragma once
#include "attacks/families/trick_riders.h"

namespace wb {

// Mc twist: two skaters ride to random spots and make a spinning jump at the end of every ride,
// landing upright on y 399; a mouse rides in at 5 s, jumps once and runs off.
constexpr TrickRider kSkater{399, -30};

class McTwistMcL : public AttackActor {
public:
    explicit McTwistMcL(const ClipInit& init) : AttackActor(init, trickRiderSpec(true, kSkater)) {}
};
class McTwistMcR : public AttackActor {
public:
    explicit McTwistMcR(const ClipInit& init) : AttackActor(init, trickRiderSpec(false, kSkater)) {}
};

// The mouse lands on y 474, a little below the ground line.
class McTwistMouseMc : public DashJumpMouse {
public:
    explicit McTwistMouseMc(const ClipInit& init) : DashJumpMouse(init, DashJumpSpec{.landLine = 474}) {}
};

}  // namespace wb
