/*
 * Runs two separate scenes. In the first, a mouse and a trap keep step only through equal delays
 * of 7 s, counted by each clip for itself. In the second, the base actor walks the balloon cat
 * until startExit hands over to a new rider clip; from then on the cat's run and the rider's climb
 * go on independently. The rider moves itself by a frame handler and signals its end through
 * timeUp.
 */
#include "spy_cat_balloon_cat.h"

#include "engine/library.h"
#include "root/clip_kinds.h"

namespace wb {

// ============================================================================ spy cat

SpyCatMc::SpyCatMc(const ClipInit& init)
    : DropInActor(init, ActorSpec{.fullBag = true, .refill = attack::kLeftRefill, .endFrames = {{"miniCatMc", "5"}}},
                  DropSpec{.dropY = 210, .hoistY = 0}) {}

SpyCatMouseMc::SpyCatMouseMc(const ClipInit& init) : AttackClip(init) {
    script("1", &SpyCatMouseMc::frame1);
    script("2", &SpyCatMouseMc::frame2);
}

void SpyCatMouseMc::frame1() {
    stop();
    takeOwner();
    // Down at 2 + 4.5 = 6.5 s, half a second before the call below starts the lift.
    tween({.y = 444, .time = 4.5, .delay = 2, .transition = "linear"});
    callLater(*this, 7, cb(this, [this] { gotoAndStop("2"); }));
}

void SpyCatMouseMc::frame2() {
    stop();
    tween({.y = 0, .time = 0.5, .transition = "linear", .onComplete = cb(this, [this] { finish(); })});
}

SpyCatCheeseMc::SpyCatCheeseMc(const ClipInit& init)
    : AttackProp(init, PropSlide{.axis = PropSlide::Axis::X, .in = 654, .time = 0.5}, attack::kPropLifetimeMs, "3") {}

void SpyCatCheeseMc::setUp() {
    hitSound = runtime().makeSound("HitSound");
    callLater(*this, 7, cb(this, &SpyCatCheeseMc::snap));
}

// The snap: the POW burst lands two places in front of the trap (in front of the mouse).
void SpyCatCheeseMc::snap() {
    hitSound.play();
    auto pow = spawn("PowMc");
    pow->x = 621;
    pow->y = 405;
    placeNear(pow, 2);
    mc1 = pow->ref();
    gotoAndStop("2");
}

// Measured from where the trap stands, so from x 654 it travels to 1454 plus its width.
void SpyCatCheeseMc::slideOut() {
    tween({.x = x + 800 + width(), .time = attack::kExitTime, .transition = attack::kExitCurve,
           .onComplete = cb(this, [this] { slidOut(); })});
}

void SpyCatCheeseMc::released() {
    mc1.reset();
    hitSound = Sound();
}

WB_REGISTER_CLIP(SpyCatMc);
WB_REGISTER_CLIP(SpyCatMouseMc);
WB_REGISTER_CLIP(SpyCatCheeseMc);

// ============================================================================ balloon cat

BalloonCatMc::BalloonCatMc(const ClipInit& init)
    : AttackActor(init, ActorSpec{.margin = 261, .fixedRange = true, .opening = 0.5, .refill = attack::kLeftRefill}) {}

// The last move is over: the detectors stop, the rider is let go 168 points above the cat,
// directly in front of it, and the cat runs off to the right.
void BalloonCatMc::startExit() {
    // The rider takes its place from the cat's x and y, so it has to be spawned before the tween
    // starts to carry the cat away.
    endHitAreas();
    if (Clip* f = miniCatMc()) f->gotoAndStop("5");
    // The run-off goes right, so the facing is reset whichever way the last move left it.
    scaleX = 1;
    auto rider = spawn("BalloonCatMiniCatMc");
    rider->x = x;
    rider->y = y - 168;
    placeNear(rider, 1);
    mc1 = rider->ref();
    tween({.x = x + exitDistance(), .time = attack::kExitTime, .transition = attack::kExitCurve,
           .onComplete = cb(this, [this] { exitEnded(); })});
}

BalloonCatMiniCatMc::BalloonCatMiniCatMc(const ClipInit& init) : AttackProjectile(init, ProjectileSpec{}) {}

void BalloonCatMiniCatMc::startFlight() {
    moveY = -12;
    // The cast drops the fraction: let go at x 400.5, the rider sways about 400. At 6 degrees a
    // frame a full sway takes 60 frames, in which it climbs 720 points.
    sway = Sway{.base = static_cast<double>(static_cast<int>(x)), .amplitude = 36, .phase = 0, .step = -6};
    addFrameHandler(this, &BalloonCatMiniCatMc::rise);
}

// The sway is read before it advances, so the first frame uses phase 0. The end test measures by
// width, not height: let go at y 200 with a width of 60, the rider is at -52 after 21 frames and
// at -64 after 22, which sets timeUp.
void BalloonCatMiniCatMc::rise() {
    x = sway.value();
    y += moveY;
    sway.advance();
    if (y < -width()) timeUp = 1;
}

BalloonCatMouseMc::BalloonCatMouseMc(const ClipInit& init)
    : AttackActor(init, ActorSpec{.opening = 0.6, .refill = {0.5, 0.6, 0.7}, .exitSide = -1}) {}

WB_REGISTER_CLIP(BalloonCatMc);
WB_REGISTER_CLIP(BalloonCatMiniCatMc);
WB_REGISTER_CLIP(BalloonCatMouseMc);

// In this file only the registration below needs this type, so the header does not declare it.
class BalloonCatMouseMcAni_225 : public LoopingAnimator {
public:
    explicit BalloonCatMouseMcAni_225(const ClipInit& i) : LoopingAnimator(i, 200, 8) {}
};
WB_REGISTER_CLIP(BalloonCatMouseMcAni_225);

}  // namespace wb
