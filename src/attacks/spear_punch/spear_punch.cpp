#include "spear_punch.h"

#include <cmath>

#include "engine/library.h"

namespace wb {

namespace {
ActorSpec spearCat(bool left) {
    ActorSpec s;
    s.opening = left ? 0.3 : 0.4;
    s.refill = left ? std::vector<double>{0.2, 0.4} : std::vector<double>{0.3, 0.5};
    s.exitSide = left ? 1 : -1;
    s.endFrames = {{"shotMc", "4"}};
    return s;
}
}  // namespace

SpearPunchCat::SpearPunchCat(const ClipInit& init, bool left) : AttackActor(init, spearCat(left)), left_(left) {}

void SpearPunchCat::setUp() {
    i = 0;
    maskSwitch = 0;
    if (Clip* s = shotMc()) s->visible = false;
    remakeTimer(moveTimer, attack::kStepMs, 0);
    moveTimer->onTick(this, &SpearPunchCat::leapStep);
    jumpSound = runtime().makeSound("JumpSound");
}

// A spot on the half of the stage the cat stands in, on a 6-point grid.
int SpearPunchCat::chooseGoal() {
    int k = static_cast<int>(std::ceil(runtime().r() * 10));
    return (x < 400 ? 240 : 500) + 6 * k;
}

void SpearPunchCat::startMove() {
    AttackActor::startMove();
    dx = 6 * muki;
    dy = -42;
    i = 0;
}

// At the end of a run the cat leaps, or after its lifetime it leaves from where it stands.
void SpearPunchCat::moveEnded() {
    if (timeUp != 0) {
        gotoAndStop("4");
        return;
    }
    jumpSound.play();
    moveTimer->onTick(this, &SpearPunchCat::leapStep);
    moveTimer->start();
}

// Twelve rising steps, the dash at the twelfth, then the fall.
void SpearPunchCat::leapStep() {
    if (i == kDashStep) {
        moveTimer->removeTick(this, &SpearPunchCat::leapStep);
        if (maskSwitch == 0) {
            if (Clip* f = miniCatMc()) f->gotoAndStop("2");
            throwMask();
            maskSwitch = 1;
        }
        if (Clip* s = shotMc()) s->visible = true;
        tween({.x = x + 40 * dx, .time = 0.3, .transition = Curve::Linear, .onComplete = cb(this, &SpearPunchCat::dashEnded)});
        return;
    }
    dy += 4;
    x += dx;
    y += dy;
    ++i;
    landedCheck();
}

void SpearPunchCat::dashEnded() {
    i = kDashStep + 1;
    if (Clip* s = shotMc()) s->visible = false;
    moveTimer->onTick(this, &SpearPunchCat::leapStep);
}

// Landed only once y is below the ground line: a step that ends exactly on it is followed by one
// more.
void SpearPunchCat::landedCheck() {
    if (y <= attack::kFloor) return;
    y = attack::kFloor;
    if (timeUp == 0) {
        moveTimer->removeTick(this, &SpearPunchCat::leapStep);
        gotoAndPlay("2");
    } else {
        gotoAndStop("4");
    }
}

// The mask leaves 57 points behind the cat and 114 above its base, directly in front of it.
void SpearPunchCat::throwMask() {
    auto mask = spawn(left_ ? "SpearPunchMaskMcL" : "SpearPunchMaskMcR");
    mask->x = x - 57 * muki;
    mask->y = y - 114;
    placeNear(mask, 1);
    if (auto* m = dynamic_cast<AttackClip*>(mask.get())) m->muki = -1;
    mc1 = mask;
}

// The exit hop drifts the way the cat last ran; then it dashes 800 points off to its exit side.
void SpearPunchCat::startExit() {
    moveTimer->removeTick(this, &SpearPunchCat::leapStep);
    scaleX = numbers().exitSide;
    dx = 6 * muki;
    dy = -36;
    i = 0;
    remakeTimer(moveTimer2, 33, 0);
    moveTimer2->onTick(this, &SpearPunchCat::hopStep);
    moveTimer2->start();
}

void SpearPunchCat::hopStep() {
    if (i < 12) {
        dy += 3;
        x += dx;
        y += dy;
        ++i;
    }
    if (i < 12) return;
    moveTimer2->removeTick(this, &SpearPunchCat::hopStep);
    tween({.x = x + 800 * numbers().exitSide, .time = 0.8, .transition = Curve::Linear, .onComplete = cb(this, [this] { exitEnded(); })});
}

void SpearPunchCat::released() {
    AttackActor::released();
    moveTimer2.reset();
    mc1.reset();
}

// ---- mask

SpearPunchMaskMc::SpearPunchMaskMc(const ClipInit& init)
    : ThrownPiece(init, ThrowSpec{.stepX = 12, .startDy = -24, .spin = 30, .gravity = 10},
                  ProjectileSpec{.endsAtFlight = true, .endFrame = "2", .holdsFirstFrame = true}) {}

SpearPunchBackMc::SpearPunchBackMc(const ClipInit& init) : AttackProp(init, PropSlide{.axis = PropSlide::Axis::Y, .in = 468}) {}

WB_REGISTER_CLIP(SpearPunchMcL);
WB_REGISTER_CLIP(SpearPunchMcR);
WB_REGISTER_CLIP(SpearPunchMaskMcL);
WB_REGISTER_CLIP(SpearPunchMaskMcR);
WB_REGISTER_CLIP(SpearPunchBackMc);

}  // namespace wb
