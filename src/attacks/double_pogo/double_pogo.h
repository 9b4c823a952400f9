#pragma once
#include "attacks/families/families.h"

namespace wb {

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
