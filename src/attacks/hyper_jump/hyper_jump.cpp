/*
 * Builds both jumpers from one shared spec; the flag passed in is their only difference here.
 */
#include "hyper_jump.h"

#include "engine/library.h"

namespace wb {

HyperJumpMcL::HyperJumpMcL(const ClipInit& init) : AttackActor(init, jumperTwinSpec(true)) {}
HyperJumpMcR::HyperJumpMcR(const ClipInit& init) : AttackActor(init, jumperTwinSpec(false)) {}

WB_REGISTER_CLIP(HyperJumpMcL);
WB_REGISTER_CLIP(HyperJumpMcR);

}  // namespace wb
