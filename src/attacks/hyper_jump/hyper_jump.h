#pragma once
#include "attacks/families/families.h"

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

}  // namespace wb
