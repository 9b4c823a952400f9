#include "bath_time.h"

#include <cmath>

#include "engine/library.h"

namespace wb {

BathTimeMc::BathTimeMc(const ClipInit& init)
    : AttackProp(init, PropSlide{.axis = PropSlide::Axis::X, .in = 592, .time = 0.5, .outTime = 0.6, .outCurve = Curve::EaseInBack},
                 attack::kActorLifetimeMs) {}

void BathTimeMc::setUp() {
    i = 0;
    remakeTimer(bubbleTimer, 1000, 0);
    bubbleTimer->onTick(this, &BathTimeMc::blow);
    bubbleTimer->start();
}

// Placed from the tub's x of the moment, also while it slides; in front of the tub and behind
// the bubbles blown before.
void BathTimeMc::blow() {
    auto bubble = spawn("BathTimeBubbleMc");
    double grid = 6 * std::ceil(runtime().r() * 16);
    bubble->x = i == 0 ? x + grid - 96 : x + grid;
    i = i == 0 ? 1 : 0;
    bubble->y = y - 69;
    placeNear(bubble, 1);
}

// The bathing cat stops at once; the bubble ticks go on until the tub goes, one frame later.
void BathTimeMc::slidOut() {
    if (Clip* cat = childByName("miniCatMc")) cat->gotoAndStop("5");
    onNextFrame(this, &BathTimeMc::leave);
}

void BathTimeMc::leave() { finishNow(); }

void BathTimeMc::released() { bubbleTimer.reset(); }

WB_REGISTER_CLIP(BathTimeMc);
WB_REGISTER_CLIP(BathTimeMcAni_385);
WB_REGISTER_CLIP(BathTimeBubbleMc);

}  // namespace wb
