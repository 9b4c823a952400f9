#include "prize_claw.h"

#include "engine/library.h"

namespace wb {

namespace {
constexpr double kChuteX = 548;
constexpr double kStartX = 288;  // where the crane, the claw and the eating mini cat meet
}  // namespace

// ---- crane

PrizeClawMc::PrizeClawMc(const ClipInit& init)
    : AttackActor(init, ActorSpec{.lifetimeMs = 10000, .fullBag = true, .refill = {0.3, 0.4, 0.5}}) {}

// The chute behind the food bowl, the eating mini cat directly in front of the crane; the
// opening show of the claw; the actor cycle from 2 s.
void PrizeClawMc::setUp() {
    fishUpSound = runtime().makeSound("FishUpSound");
    auto chute = spawn("PrizeClawHoleMc");
    chute->x = 800 + chute->width();
    chute->y = 468;
    placeAtAnchor(chute, Anchor::Ground, 1);
    mc1 = chute;
    auto eater = spawn("PrizeClawMiniCatEatMc");
    eater->x = -eater->width();
    eater->y = 468;
    placeNear(eater, 1);
    mc2 = eater;
    tween({.x = kStartX, .time = 0.6, .transition = Curve::Linear});
    callLater(*this, 0.8, cb(this, &PrizeClawMc::lowerClaw));
    callLater(*this, 1.5, cb(this, &PrizeClawMc::takeCat));
    callLater(*this, 2.0, cb(this, [this] { beginCycle(); }));
}

void PrizeClawMc::lowerClaw() {
    Clip* claw = ufoCatcherMc();
    if (!claw) return;
    claw->tween({.y = 0, .time = 0.3, .transition = Curve::Linear, .onComplete = cb(this, [this] {
                     if (Clip* c = ufoCatcherMc()) c->gotoAndStop("2");
                 })});
}

void PrizeClawMc::takeCat() {
    if (auto eater = mc2.lock()) eater->gotoAndStop("3");
    if (Clip* claw = ufoCatcherMc()) {
        claw->gotoAndStop("3");
        claw->tween({.y = -192, .time = 0.3, .transition = Curve::Linear});
    }
}

// Frame "4": to the chute, the drop at 0.8 s, and out to the right at 1.3 s from where it stood.
void PrizeClawMc::startExit() {
    const double x0 = x;
    muki = x0 < kChuteX ? 1 : -1;
    scaleX = muki;
    tween({.x = kChuteX, .time = 0.6, .transition = Curve::Linear});
    callLater(*this, 0.8, cb(this, &PrizeClawMc::drop));
    callLater(*this, 1.3, cb(this, [this, x0] {
                  tween({.x = 800 + width() + x0, .time = 0.6, .transition = Curve::Linear,
                         .onComplete = cb(this, [this] { finish(); })});
              }));
}

// The prize falls behind the chute and goes at the end of its own fall, and the chute then
// leaves, whatever became of the crane.
void PrizeClawMc::drop() {
    if (Clip* claw = ufoCatcherMc()) {
        endHitDetectors(*claw);
        claw->gotoAndStop("4");
    }
    fishUpSound.play();
    AttackStage* p = stage();
    if (!p) return;
    auto prize = spawn("PrizeClawMiniCatMc");
    prize->x = kChuteX;
    prize->y = 156;
    prize->scaleX = muki;
    auto chute = mc1.lock();
    p->addAtAnchor(prize, chute ? chute.get() : nullptr, 0);
    mc3 = prize;
    Clip* fallen = prize.get();
    Ref<Clip> out = mc1;
    prize->tween({.y = 360, .time = 0.3, .transition = Curve::Linear, .onComplete = cb(fallen, [fallen, out] {
                      fallen->removeFromParent();
                      if (auto chute = out.lock()) chute->gotoAndStop("2");
                  })});
}

void PrizeClawMc::released() {
    AttackActor::released();
    mc1.reset();
    mc2.reset();
    mc3.reset();
    fishUpSound = Sound();
}

// ---- operator

PrizeClawMiniCatControlMc::PrizeClawMiniCatControlMc(const ClipInit& init)
    : AttackActor(init, ActorSpec{.fullBag = true,
                                  .refill = {0.3, 0.6, 0.9},
                                  .turns = false,
                                  .startDelay = 2.3,
                                  .exitScaleX = -1,
                                  .endFrames = {{"miniCatMc", "5"}}}) {}

void PrizeClawMiniCatControlMc::setUp() { tween({.x = 800 - 72, .time = 0.3, .transition = Curve::Linear}); }

void PrizeClawMiniCatControlMc::face(int goal) {
    muki = goal > x ? -1 : 1;
    scaleX = muki;
}

// ---- food bowl

// ---- chute

PrizeClawHoleMc::PrizeClawHoleMc(const ClipInit& init) : AttackClip(init) {
    script("1", &PrizeClawHoleMc::frame1);
    script("2", &PrizeClawHoleMc::frame2);
}

void PrizeClawHoleMc::frame1() {
    stop();
    takeOwner();
    tween({.x = kChuteX, .time = 0.3, .transition = Curve::Linear});
}

void PrizeClawHoleMc::frame2() {
    stop();
    tween({.x = 800 + width() + kChuteX, .time = 0.6, .transition = Curve::Linear, .onComplete = cb(this, [this] { finish(); })});
}

// ---- eating mini cat

PrizeClawMiniCatEatMc::PrizeClawMiniCatEatMc(const ClipInit& init) : AttackClip(init) {
    script("1", &PrizeClawMiniCatEatMc::frame1);
    script("3", &PrizeClawMiniCatEatMc::frame3);
}

void PrizeClawMiniCatEatMc::frame1() {
    stop();
    takeOwner();
    callLater(*this, 0.5, cb(this, [this] {
                  tween({.x = kStartX, .time = 0.5, .transition = Curve::Linear,
                         .onComplete = cb(this, [this] { gotoAndStop("2"); })});
              }));
}

// Taken by the claw: it goes, and the claw shows it from now on.
void PrizeClawMiniCatEatMc::frame3() {
    stop();
    if (Clip* f = childByName("miniCatMc")) f->gotoAndStop("5");
    finish();
}

WB_REGISTER_CLIP(PrizeClawMc);
WB_REGISTER_CLIP(PrizeClawMcAni_201);
WB_REGISTER_CLIP(PrizeClawMiniCatControlMc);
WB_REGISTER_CLIP(PrizeClawCatFoodMc);
WB_REGISTER_CLIP(PrizeClawHoleMc);
WB_REGISTER_CLIP(PrizeClawMiniCatEatMc);

}  // namespace wb
