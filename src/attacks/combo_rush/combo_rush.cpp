/*
 * Keeps each punching cat beside its target through the hooks of TargetLock, and sets up the two
 * corner signs. One side rule serves both following and aiming.
 */
#include "combo_rush.h"

#include <cmath>

#include "engine/library.h"

namespace wb {

// With the target at 400, a cat at 300 faces right and gets 361; a cat at 500, or exactly at 400,
// faces left and gets 439.
int ComboRushCat::sideOf(int tx) {
    muki = tx > x ? 1 : -1;
    scaleX = muki;
    return tx - muki * kBeside;
}

void ComboRushCat::follow() { x = sideOf(static_cast<int>(targetX())); }

// Turns the cat at once but only stores the place; takePlace later copies moveX into x.
void ComboRushCat::aim() { moveX = sideOf(static_cast<int>(targetX())); }

void ComboRushCat::lastTurnEnded() {
    if (auto* ani = child<LoopingAnimator>("miniCatMc")) ani->finish();
}

// Each cat leaves toward its twin's entry side, whatever its facing.
void ComboRushCat::startExit() {
    scaleX = numbers().exitSide;
    TargetLock::startExit();
}

ComboRushMcL::ComboRushMcL(const ClipInit& init)
    : ComboRushCat(init, {.target = 1, .flag = 1, .dashDx = -3, .dashY = 168, .exitSide = 1}) {}
ComboRushMcR::ComboRushMcR(const ClipInit& init)
    : ComboRushCat(init, {.target = 2, .flag = 2, .dashDx = -3, .dashY = 168, .exitSide = -1}) {}

ComboRushMaxSign::ComboRushMaxSign(const ClipInit& init, double in, bool left)
    : AttackProp(init, PropSlide{.axis = PropSlide::Axis::X, .in = in, .outCurve = Curve::EaseInBack}), left_(left) {
    setEndFrames({{"maxMc", "4"}});
}

WB_REGISTER_CLIP(ComboRushMcL);
WB_REGISTER_CLIP(ComboRushMcR);
WB_REGISTER_CLIP(ComboRushMcLAni_358);
WB_REGISTER_CLIP(ComboRushMaxLMc);
WB_REGISTER_CLIP(ComboRushMaxRMc);

}  // namespace wb
