/*
 * Gives the chess cat its slide timings, 0.5 s in and 0.6 s out, and registers both clips.
 */
#include "play_chess.h"

#include "engine/library.h"

namespace wb {

PlayChessMc::PlayChessMc(const ClipInit& init)
    : AttackProp(init,
                 PropSlide{.axis = PropSlide::Axis::X, .in = 586, .time = 0.5, .outTime = 0.6, .outCurve = Curve::EaseInBack},
                 11500) {}

WB_REGISTER_CLIP(PlayChessMc);
WB_REGISTER_CLIP(PlayChessMcAni_303);

}  // namespace wb
