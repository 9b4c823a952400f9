/*
 * Flies a wizard about while a repeating timer sheds stars from its wand. Each tick spawns a star,
 * places it and hands it its whole flight through fly(), after which the star ends itself without
 * the wizard. Candles at both sides are plain sliding props.
 */
#include "kitty_potter.h"

#include <cmath>

#include "engine/library.h"

namespace wb {

KittyPotterMc::KittyPotterMc(const ClipInit& init) : AttackActor(init, ActorSpec{}) {}

void KittyPotterMc::setUp() {
    remakeTimer(myTimer2, 150, 0);
    myTimer2->onTick(this, &KittyPotterMc::starTick);
    myTimer2->start();
}

// From 132 + h/2 to 240, with a random number of its own.
int KittyPotterMc::chooseGoalY() {
    double edge = 132 + height() / 2;
    // With a height of 100 the edge is 182, and a draw of 0.5 gives 29 + 182 = 211. The height
    // must stay below 216 for the edge to lie above 240.
    return static_cast<int>(std::ceil(runtime().random().next() * (240 - edge)) + edge);
}

// A star at the wand, on the muki side, placed directly in front of the wizard.
void KittyPotterMc::starTick() {
    Random& rnd = runtime().random();
    auto pick = [&] { return static_cast<int>(std::floor(rnd.next() * 3)) - 1; };
    int k1 = pick(), k2 = pick(), k3 = pick();
    auto star = spawnAs<KittyPotterStarMc>("KittyPotterStarMc");
    star->x = x + (159 + 12 * k1) * muki;
    star->y = y - 90 + 12 * k2;
    // A star that could not be placed gets no flight.
    if (!placeNear(star, 1)) return;
    star->fly(star->x - 240 * muki + 60 * k3, -720.0 * muki, star->y + 480);
}

void KittyPotterMc::released() {
    myTimer2.reset();
    AttackActor::released();
}

KittyPotterStarMc::KittyPotterStarMc(const ClipInit& init) : AttackClip(init) {
    script(1, &KittyPotterStarMc::frame1);
    script(5, &KittyPotterStarMc::loop);
    script("6", &KittyPotterStarMc::frame6);
}

void KittyPotterStarMc::fly(double toX, double toRotation, double toY) {
    // The two tweens share no property, so x and y can follow different curves; "easeInBack" first
    // lifts the star a little before it drops.
    tween({.x = toX, .rotation = toRotation, .time = 1, .transition = Curve::Linear,
           .onComplete = cb(this, [this] { gotoAndStop("6"); })});
    tween({.y = toY, .time = 1, .transition = Curve::EaseInBack});
}

void KittyPotterStarMc::frame6() {
    stop();
    finishNow();
}

// The side only decides where outValue() sends the candle.
KittyPotterCandle::KittyPotterCandle(const ClipInit& init, double place, bool left)
    : AttackProp(init, PropSlide{.axis = PropSlide::Axis::X, .in = place}), left_(left) {
    setEndFrames({{"candleMc", "5"}});
}

WB_REGISTER_CLIP(KittyPotterMc);
WB_REGISTER_CLIP(KittyPotterStarMc);
WB_REGISTER_CLIP(KittyPotterCandleMcL);
WB_REGISTER_CLIP(KittyPotterCandleMcR);

}  // namespace wb
