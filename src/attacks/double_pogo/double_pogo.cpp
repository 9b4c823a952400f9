/*
 * Two hoppers that differ only in their numbers and leave all motion to AttackHopper: inward is
 * right for one, left for the other.
 */
#include "double_pogo.h"

#include "engine/library.h"

namespace wb {

DoublePogoMcL::DoublePogoMcL(const ClipInit& init)
    : AttackHopper(init, HopperSpec{.lifetimeMs = 11000, .startDelay = 0, .inward = 1}) {}
DoublePogoMcR::DoublePogoMcR(const ClipInit& init)
    : AttackHopper(init, HopperSpec{.lifetimeMs = 11500, .startDelay = 0.5, .inward = -1}) {}

WB_REGISTER_CLIP(DoublePogoMcL);
WB_REGISTER_CLIP(DoublePogoMcR);

}  // namespace wb
