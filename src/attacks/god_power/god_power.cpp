/*
 * Runs a wandering cat that sends up stones from a repeating timer and, after a one-second delay,
 * calls in a flying helper. The stone timer runs apart from the walk cycle, so the exit has to
 * silence it through a flag. Each stone then flies and ends by itself, and the two waves only
 * slide in and out at the sides.
 */
#include "god_power.h"

#include <cmath>

#include "engine/library.h"

namespace wb {

namespace {
ActorSpec godPower() {
    ActorSpec s;
    s.margin = 16;
    s.fullBag = true;
    s.refill = attack::kLeftRefill;
    s.turns = false;
    s.endFrames = {{"miniCatMc", "5"}};
    return s;
}
ActorSpec flyingCat() {
    ActorSpec s;
    // The flying cat is created 1 s after its caller's set-up, so 10.5 s ends its lifetime 11.5 s
    // after that set-up.
    s.lifetimeMs = 10500;
    s.opening = 0.6;
    s.refill = attack::kLeftRefill;
    s.turns = false;
    s.endFrames = {{"miniCatMc", "11"}};
    return s;
}
}  // namespace

GodPowerMc::GodPowerMc(const ClipInit& init) : AttackActor(init, godPower()) {}

// Walks in to the centre; the stones start at once (every 0.4 s, 22 of them); a second later
// the flying mini cat comes and the cycle begins.
void GodPowerMc::setUp() {
    // This takes 0.5 s and the cycle begins at 1 s, so the walk-in is over before the cycle can
    // move the cat.
    tween({.x = 400, .time = 0.5, .transition = Curve::Linear});
    stoneList = ShuffleBag<int>({1, 2}, ShuffleBag<int>::Refill::Whole);
    i = 0;
    remakeTimer(myTimer2, 400, 22);
    myTimer2->onTick(this, &GodPowerMc::stoneTick);
    myTimer2->start();
    jumpSound = runtime().makeSound("JumpSound");
    callLater(*this, 1, cb(this, &GodPowerMc::callUp));
}

void GodPowerMc::callUp() {
    jumpSound.play();
    auto cat = spawn("GodPowerMiniCatMc");
    cat->x = 394;
    cat->y = 414;
    placeNear(cat, 1);
    mc1 = cat;
    beginCycle();
}

void GodPowerMc::stoneTick() {
    if (!stonesOn_) return;
    int look = stoneList.draw(runtime().random());
    auto stone = spawn("GodPowerStoneMc");
    stone->y = 480 + stone->height();
    // The random part is a multiple of 6 up to 300, giving x 100 to 400 on the left and 400 to 700
    // on the right. A draw of 0.33 gives 17 steps, so x is 202 or 502.
    stone->x = 6 * std::ceil(runtime().r() * 50) + (i == 0 ? 100 : 400);
    i = i == 0 ? 1 : 0;
    placeNear(stone, 2);
    if (Clip* pic = stone->childByName("stoneMc")) pic->gotoAndStop(look);
}

// From its exit on the stone timer's ticks no longer act.
void GodPowerMc::startExit() {
    stonesOn_ = false;
    AttackActor::startExit();
}

void GodPowerMc::released() {
    AttackActor::released();
    mc1.reset();
    myTimer2.reset();
}

GodPowerMiniCatMc::GodPowerMiniCatMc(const ClipInit& init) : AttackActor(init, flyingCat()) {}

// Its goal y lies between 132 + h/2 and 240, a whole number.
int GodPowerMiniCatMc::chooseGoalY() {
    double h = height();
    // For a height of 60 the low end is 162 and the span 78, so a draw of 0.5 gives 201. An odd
    // height leaves a half, which the cast drops.
    return static_cast<int>(std::ceil(runtime().r() * (240 - (132 + h / 2))) + 132 + h / 2);
}

GodPowerStoneMc::GodPowerStoneMc(const ClipInit& init) : AttackProjectile(init, ProjectileSpec{.flightTime = 3}) {}

void GodPowerStoneMc::startFlight() {
    // Only y is animated, so the stone rises straight up at the x it was given.
    tween({.y = -height(), .time = 3, .transition = Curve::EaseInExpo, .onComplete = cb(this, [this] { flightEnded(); })});
}

GodPowerWaveMcL::GodPowerWaveMcL(const ClipInit& init) : AttackProp(init, PropSlide{.axis = PropSlide::Axis::X, .in = 0}) {}
GodPowerWaveMcR::GodPowerWaveMcR(const ClipInit& init) : AttackProp(init, PropSlide{.axis = PropSlide::Axis::X, .in = 800}) {}

WB_REGISTER_CLIP(GodPowerMc);
WB_REGISTER_CLIP(GodPowerMiniCatMc);
WB_REGISTER_CLIP(GodPowerStoneMc);
WB_REGISTER_CLIP(GodPowerWaveMcL);
WB_REGISTER_CLIP(GodPowerWaveMcR);

}  // namespace wb
