/*
 * Sets up two walking jumpers and two pogo hoppers purely through the specs handed to their base
 * classes.
 */
#include "hyper_jump_pogo.h"

#include "engine/library.h"

namespace wb {

HyperJumpMcL::HyperJumpMcL(const ClipInit& init) : AttackActor(init, jumperTwinSpec(true)) {}
HyperJumpMcR::HyperJumpMcR(const ClipInit& init) : AttackActor(init, jumperTwinSpec(false)) {}

DoublePogoMcL::DoublePogoMcL(const ClipInit& init)
    : AttackHopper(init, HopperSpec{.lifetimeMs = 11000, .startDelay = 0, .inward = 1}) {}
// Starting 0.5 s late with 500 ms more lifetime leaves the same 11 s of hopping.
DoublePogoMcR::DoublePogoMcR(const ClipInit& init)
    : AttackHopper(init, HopperSpec{.lifetimeMs = 11500, .startDelay = 0.5, .inward = -1}) {}

WB_REGISTER_CLIP(HyperJumpMcL);
WB_REGISTER_CLIP(HyperJumpMcR);
WB_REGISTER_CLIP(DoublePogoMcL);
WB_REGISTER_CLIP(DoublePogoMcR);

}  // namespace wb
