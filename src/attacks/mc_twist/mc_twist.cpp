/*
 * Registers the two skaters and the mouse as library clips.
 */
#include "mc_twist.h"

#include "engine/library.h"

namespace wb {

WB_REGISTER_CLIP(McTwistMcL);
WB_REGISTER_CLIP(McTwistMcR);
WB_REGISTER_CLIP(McTwistMouseMc);

}  // namespace wb
