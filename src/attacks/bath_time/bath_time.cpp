#include "bath_time.h"

#include <cmath>

#include "engine/library.h"

namespace wb {

BathTimeMc::BathTimeMc(const ClipInit& init)
    : AttackProp(init, PropSlide{.axis = PropSlide::Axis::X, .in = 592, .time = 0.5, .outCurve = "easeInBack"},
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

void BathTimeMc::slideOut() {
    tween({.x = outValue(), .time = 0.6, .transition = "easeInBack", .onComplete = cb(this, [this] { slidOut(); })});
}

// The bathing cat stops at once; the bubble ticks go on until the tub goes, one frame later.
void BathTimeMc::slidOut() {
    if (Clip* cat = childByName("miniCatMc")) cat->gotoAndStop("5");
    onNextFrame(this, &BathTimeMc::leave);
}

void BathTimeMc::leave() { finishNow(); }

void BathTimeMc::released() { bubbleTimer.reset(); }

// ---- bubble

BathTimeBubbleMc::BathTimeBubbleMc(const ClipInit& init) : AttackClip(init) {
    script("1", &BathTimeBubbleMc::frame1);
    script("2", &BathTimeBubbleMc::frame2);
}

void BathTimeBubbleMc::frame1() {
    stop();
    takeOwner();
    moveY = -6;
    amp = 20 * (runtime().r() < 0.5 ? -1 : 1);
    phase = 0;
    nowX = static_cast<int>(x);
    addFrameHandler(this, &BathTimeBubbleMc::rise);
}

void BathTimeBubbleMc::rise() {
    x = nowX + amp * std::sin(phase * M_PI / 180.0);
    y += moveY;
    phase -= 5;
    if (y < -width()) gotoAndStop("2");
}

void BathTimeBubbleMc::frame2() {
    stop();
    finish();
}

WB_REGISTER_CLIP(BathTimeMc);
WB_REGISTER_CLIP(BathTimeMcAni_385);
WB_REGISTER_CLIP(BathTimeBubbleMc);

}  // namespace wb
