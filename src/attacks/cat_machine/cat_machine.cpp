#include "cat_machine.h"

#include <cmath>

#include "engine/library.h"

namespace wb {

namespace {
ActorSpec machine() {
    ActorSpec s;
    s.lifetimeMs = 9500;
    s.opening = 0.5;
    s.refill = {0.3, 0.4, 0.5};
    s.endFrames = {{"eyeMc", "11"}, {"miniCatMc", "5"}};
    return s;
}
}  // namespace

CatMachineMc::CatMachineMc(const ClipInit& init) : AttackActor(init, machine()) { script("5", &CatMachineMc::frame5); }

// The goal is the party target's x of the moment.
int CatMachineMc::chooseGoal() {
    AttackStage* p = stage();
    Clip* t = p ? p->target(2) : nullptr;
    return static_cast<int>(t ? t->x : x);
}

// After its lifetime the chase ends with the run in progress: its hit areas, the eye and the
// pilot stop, and the bursts begin.
void CatMachineMc::moveEnded() {
    if (timeUp == 0) {
        gotoAndPlay("2");
        return;
    }
    endHitAreas();
    endInnerClips();
    gotoAndStop("4");
}

void CatMachineMc::startExit() {
    i = 0;
    explosionSound = runtime().makeSound("ExplosionSound");
    remakeTimer(myTimer2, 100, 20);
    myTimer2->onTick(this, &CatMachineMc::burst);
    myTimer2->start();
    callLater(*this, 1.5, cb(this, [this] { gotoAndStop("5"); }));
}

// The odd bursts sound and come up behind and above the machine, the even ones silent in front.
void CatMachineMc::burst() {
    Runtime& rt = runtime();
    auto pow = spawn("PowMc");
    if (i == 0) {
        explosionSound.play();
        pow->x = x + (6 * std::ceil(rt.r() * 14) - 81) * muki;
        pow->y = y - 6 * std::ceil(rt.r() * 41) - 42;
        i = 1;
    } else {
        pow->x = x + (6 * std::ceil(rt.r() * 14) - 3) * muki;
        pow->y = y - 6 * std::ceil(rt.r() * 27) - 42;
        i = 0;
    }
    placeOnTop(pow);
}

// The break-up: the head, then the feet (between the machine and the head), each directly in
// front of the machine; half a second later the machine goes.
void CatMachineMc::frame5() {
    stop();
    auto head = spawn("CatMachineHeadMc");
    head->x = x - 6 * muki;
    head->y = y - 243;
    placeNear(head, 1);
    head->scaleX = muki;
    mc1 = head;
    auto feet = spawn("CatMachineFootMc");
    feet->x = x - 27 * muki;
    feet->y = y - 90;
    placeNear(feet, 1);
    feet->scaleX = muki;
    if (auto* f = dynamic_cast<AttackClip*>(feet.get())) f->muki = muki;
    mc2 = feet;
    callLater(*this, 0.5, cb(this, &CatMachineMc::gone));
}

// Half a second after the break-up the removal starts: one frame later the burst tick is
// detached (a burst not yet made is dropped) and the machine leaves.
void CatMachineMc::gone() { onNextFrame(this, &CatMachineMc::leaveNow); }

void CatMachineMc::leaveNow() {
    if (myTimer2) myTimer2->removeTick(this, &CatMachineMc::burst);
    finishNow();
}

void CatMachineMc::released() {
    AttackActor::released();
    myTimer2.reset();
    mc1.reset();
    mc2.reset();
    explosionSound = Sound();
}

// ---- head and feet

CatMachineHeadMc::CatMachineHeadMc(const ClipInit& init) : AttackClip(init) {
    script("1", &CatMachineHeadMc::frame1);
    script("2", &CatMachineHeadMc::frame2);
}

void CatMachineHeadMc::frame1() {
    stop();
    takeOwner();
    tween({.y = -height() / 2, .time = 1, .transition = Curve::EaseInExpo, .onComplete = cb(this, [this] { gotoAndStop("2"); })});
}

void CatMachineHeadMc::frame2() {
    stop();
    if (Clip* e = childByName("eyeMc")) e->gotoAndStop("11");
    if (Clip* m = childByName("miniCatMc")) m->gotoAndStop("5");
    finish();
}

CatMachineFootMc::CatMachineFootMc(const ClipInit& init) : AttackClip(init) {
    script("1", &CatMachineFootMc::frame1);
    script("2", &CatMachineFootMc::frame2);
}

void CatMachineFootMc::frame1() {
    stop();
    takeOwner();
    tween({.x = x + 800 * muki, .time = 2, .transition = Curve::Linear, .onComplete = cb(this, [this] { gotoAndStop("2"); })});
}

void CatMachineFootMc::frame2() {
    stop();
    if (Clip* m = childByName("miniCatMc")) m->gotoAndStop("5");
    finish();
}

WB_REGISTER_CLIP(CatMachineMc);
WB_REGISTER_CLIP(CatMachineHeadMc);
WB_REGISTER_CLIP(CatMachineFootMc);
WB_REGISTER_CLIP(CatMachineMcAni_416);
WB_REGISTER_CLIP(EyeMc_192);

}  // namespace wb
