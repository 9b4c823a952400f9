/*
 * Stages the tower's course around a stack of two pieces. setUp slides the mouse and first mini
 * cat in and keeps them in mc1 and mc2; startExit glides the tower onto them, and its arrival
 * leads to frame "5". There a second cat joins, the pieces tumble, and the tower rises and
 * finishes.
 */
#include "nyan_tower.h"

#include <cmath>

#include "engine/library.h"

namespace wb {

namespace {
ActorSpec tower() {
    ActorSpec s;
    s.lifetimeMs = 10500;
    s.fullBag = true;
    s.refill = attack::kLeftRefill;
    s.turns = false;
    // Longer than the 0.5 s drop in setUp, so wandering starts after the tower has come down.
    s.startDelay = 0.7;
    return s;
}
}  // namespace

NyanTowerMc::NyanTowerMc(const ClipInit& init) : AttackActor(init, tower()) { script("5", &NyanTowerMc::frame5); }

// The drop, and the stack sliding in from the right edge: from back to front the tower, the mini
// cat, the mouse.
void NyanTowerMc::setUp() {
    tween({.y = 150.0, .time = 0.5, .transition = Curve::EaseOutBack});
    jumpSound = runtime().makeSound("JumpSound");
    auto mouse = spawn("NyanTowerMouseMc");
    mouse->x = 854;
    mouse->y = 426;
    if (placeNear(mouse, 1)) mouse->tween({.x = 472.0, .time = 0.3, .transition = Curve::Linear});
    mc1 = mouse;
    // Placed after the mouse with the same step of 1 from the tower, the cat lands between the
    // two.
    auto cat = spawn("NyanTowerMiniCatMc");
    cat->x = 857;
    cat->y = 378;
    if (placeNear(cat, 1)) cat->tween({.x = 475.0, .time = 0.3, .transition = Curve::Linear});
    mc2 = cat;
}

// The same 6-point grid as its start x: 148 to 658.
int NyanTowerMc::chooseGoal() { return 6 * static_cast<int>(std::ceil(runtime().random().next() * 86)) + 142; }

// The landing glide onto the stack; on arrival the detector stops.
void NyanTowerMc::startExit() {
    tween({.x = 472.0, .y = 276.0, .time = 0.5, .transition = Curve::Linear, .onComplete = cb(this, [this] {
               endHitAreas();
               gotoAndStop("5");
           })});
}

void NyanTowerMc::frame5() {
    stop();
    jumpSound.play();
    auto cat2 = spawn("NyanTowerMiniCatMc");
    // After the landing at 472, 276 this is 475, 324: in line with the first cat and above it.
    cat2->x = x + 3;
    cat2->y = y + 48;
    placeNear(cat2, 1);
    mc3 = cat2;
    // An empty reference casts to null, so a missing piece is skipped.
    if (auto* p = dynamic_cast<NyanTowerPiece*>(cat2.get())) p->tumble(-1);
    if (auto* p = dynamic_cast<NyanTowerPiece*>(mc1.get())) p->tumble(-1);
    if (auto* p = dynamic_cast<NyanTowerPiece*>(mc2.get())) {
        p->scaleX = -1;
        p->tumble(1);
    }
    tween({.y = -height() / 2, .time = 1, .transition = Curve::EaseInBack, .onComplete = cb(this, [this] { finish(); })});
}

void NyanTowerMc::released() {
    AttackActor::released();
    mc1.reset();
    mc2.reset();
    mc3.reset();
}

void NyanTowerPiece::tumble(int side) {
    // Two tweens, since the sideways move is linear while the fall has its own curve; side -1
    // takes the mouse from 472 to 352.
    tween({.x = x + 120 * side, .time = 0.5, .transition = Curve::Linear});
    tweenThenLeave({.y = 480 + width(), .time = 0.5, .transition = Curve::EaseInBack});
}

NyanTowerBackMc::NyanTowerBackMc(const ClipInit& init) : AttackProp(init, PropSlide{.axis = PropSlide::Axis::Y, .in = 468}) {}

WB_REGISTER_CLIP(NyanTowerMc);
WB_REGISTER_CLIP(NyanTowerMouseMc);
WB_REGISTER_CLIP(NyanTowerMiniCatMc);
WB_REGISTER_CLIP(NyanTowerBackMc);

}  // namespace wb
