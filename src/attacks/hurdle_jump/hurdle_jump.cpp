#include "hurdle_jump.h"

#include <cmath>

#include "engine/library.h"

namespace wb {

namespace {
ActorSpec mouse() {
    ActorSpec s;
    s.turns = false;
    s.opening = 0.5;
    s.refill = {0.5, 0.6, 0.7};
    return s;
}
}  // namespace

HurdleJumpMouseMc::HurdleJumpMouseMc(const ClipInit& init) : AttackActor(init, mouse()) {}

// The hurdle cat starts beyond the right edge, directly behind the mouse.
void HurdleJumpMouseMc::setUp() {
    auto cat = spawn("HurdleJumpMiniCatMc");
    cat->x = 800 + cat->width();
    cat->y = 468;
    placeNear(cat, 0);
    mc1 = cat;
    jumpSound = runtime().makeSound("JumpSound");
    remakeTimer(moveTimer, attack::kStepMs, 0);
    moveTimer->onTick(this, &HurdleJumpMouseMc::leapStep);
    remakeTimer(hitTimer, 35, 0);
    hitTimer->onTick(this, &HurdleJumpMouseMc::overlapTest);
    hitTimer->start();
}

// From 145 up to 596 - w: the range starts 144 from the left edge but stops 30 + w/2 + 144 short
// of the right one.
int HurdleJumpMouseMc::chooseGoal() {
    double w = width();
    return static_cast<int>(144 + std::ceil(runtime().r() * (800 - 2 * (30 + w / 2 + 144))));
}

// Each run re-arms the overlap test: at most one leap a run.
void HurdleJumpMouseMc::startMove() {
    AttackActor::startMove();
    hit1 = false;
    hitTimer->onTick(this, &HurdleJumpMouseMc::overlapTest);
    hitTimer->stop();
    hitTimer->start();
}

void HurdleJumpMouseMc::overlapTest() {
    if (hit1) return;
    Clip* cat = mc1.get();
    Clip* mine = hitMc();
    Clip* theirs = cat ? cat->childByName("hitMc") : nullptr;
    if (!mine || !theirs || !mine->hitTestObject(*theirs)) return;
    hitTimer->removeTick(this, &HurdleJumpMouseMc::overlapTest);
    jumpSound.play();
    dx = 6;
    dy = -36;
    moveTimer->onTick(this, &HurdleJumpMouseMc::leapStep);
    moveTimer->start();
    cancelTweens();  // the run in progress is abandoned where it is
    if (Clip* m = mouseMc()) m->gotoAndStop("2");
    hit1 = true;
}

// Always to the right, two somersaults; landed only below the landing line.
void HurdleJumpMouseMc::leapStep() {
    dy += 3;
    x += dx;
    y += dy;
    setRotation(rotation() + 30);
    if (y <= kLandingY) return;
    setRotation(0);
    y = kLandingY;
    if (Clip* m = mouseMc()) m->gotoAndStop("1");
    if (timeUp == 0) {
        moveTimer->removeTick(this, &HurdleJumpMouseMc::leapStep);
        gotoAndPlay("2");
    } else {
        gotoAndStop("4");
    }
}

void HurdleJumpMouseMc::startExit() {
    moveTimer->removeTick(this, &HurdleJumpMouseMc::leapStep);
    hitTimer->removeTick(this, &HurdleJumpMouseMc::overlapTest);
    AttackActor::startExit();
}

void HurdleJumpMouseMc::exitEnded() {
    if (Clip* cat = mc1.get()) cat->gotoAndStop("4");
    finish();
}

// Its run animation lies inside its picture, out of the end-frame table's reach.
void HurdleJumpMouseMc::endInnerClips() {
    AttackActor::endInnerClips();
    Clip* pic = mouseMc();
    if (auto* run = pic ? dynamic_cast<LoopingAnimator*>(pic->childByName("mouseMc")) : nullptr) run->finish();
}

void HurdleJumpMouseMc::released() {
    AttackActor::released();
    hitTimer.reset();
    mc1.reset();
}

// ---- hurdle cat

HurdleJumpMiniCatMc::HurdleJumpMiniCatMc(const ClipInit& init) : AttackClip(init) {
    script("1", &HurdleJumpMiniCatMc::frame1);
    script("3", &HurdleJumpMiniCatMc::frame3);
    script("4", &HurdleJumpMiniCatMc::frame4);
}

void HurdleJumpMiniCatMc::frame1() {
    startTimeUp(this, attack::kActorLifetimeMs);
}


void HurdleJumpMiniCatMc::frame3() {
    stop();
    tween({.x = -width(), .time = 2.5, .transition = Curve::Linear, .onComplete = cb(this, &HurdleJumpMiniCatMc::passEnded)});
}

// After its lifetime the cat waits beyond the left edge until the mouse ends it.
void HurdleJumpMiniCatMc::passEnded() {
    if (timeUp != 0) return;
    x = 800 + width();
    gotoAndPlay("2");
}

void HurdleJumpMiniCatMc::frame4() {
    stop();
    finish();
}

HurdleJumpBackMc::HurdleJumpBackMc(const ClipInit& init) : AttackProp(init, PropSlide{.axis = PropSlide::Axis::Y, .in = 468}) {}

WB_REGISTER_CLIP(HurdleJumpMouseMc);
WB_REGISTER_CLIP(HurdleJumpMiniCatMc);
WB_REGISTER_CLIP(HurdleJumpMouseMcAni2_410);
WB_REGISTER_CLIP(HurdleJumpBackMc);

}  // namespace wb
