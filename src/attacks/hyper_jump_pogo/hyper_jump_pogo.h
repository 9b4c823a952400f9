#pragma once
#include "attacks/families.h"

namespace wb {

// Hyper jump: two jumpers walk to random spots and make a big jump at each.
class HyperJumpMcL : public AttackActor {
public:
    explicit HyperJumpMcL(const ClipInit& init);
};
class HyperJumpMcR : public AttackActor {
public:
    explicit HyperJumpMcR(const ClipInit& init);
};

// Double pogo: two hoppers bounce on pogo sticks; the right one starts half a second later and
// stops half a second later.
class DoublePogoMcL : public AttackHopper {
public:
    explicit DoublePogoMcL(const ClipInit& init);
};
class DoublePogoMcR : public AttackHopper {
public:
    explicit DoublePogoMcR(const ClipInit& init);
};

}  // namespace wb
