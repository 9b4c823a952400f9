#include "hit_detectors.h"

#include "engine/library.h"
#include "engine/runtime.h"
#include "play_screen.h"
#include "targets.h"

namespace wb {

HitObserver& hitObserver() {
    static HitObserver observer;
    return observer;
}

void scoreOnTarget(AttackStage& play, int which, const Clip& scorer) {
    if (!play.target(which)) return;
    if (auto& watch = hitObserver()) watch(scorer, which);
    play.hitTarget(which);
}

bool overlapsHitArea(const Clip* area, const Clip* other) {
    if (!area || !other) return false;
    const Clip* otherArea = other->childIfAny("hitMc");  // a clip without a hit area overlaps nothing
    return otherArea && area->hitTestObject(*otherArea);
}

// ---- the hit cycle

HitCycle::HitCycle(const ClipInit& init, int testMs) : Clip(init), testMs_(testMs) {
    script(1, &HitCycle::frame1);
    script(2, &HitCycle::frame2);
    script(3, &HitCycle::frame3);
    script(4, &HitCycle::frame4);
}

void HitCycle::frame1() {
    setOwner();
    remakeTimer(hitTimer, testMs_, 0);
    hitTimer->onTick(this, &HitCycle::tick);
    hitTimer->start();
    remakeTimer(myTimer, kCycleMs, 0);
    myTimer->onTick(this, &HitCycle::cycleTick);
    play();
}

void HitCycle::frame2() {
    clearHits();
    if (hitTimer) hitTimer->start();  // a running timer runs on; a stopped one starts afresh
    play();
}

void HitCycle::frame3() {
    stop();
    if (myTimer) myTimer->start();
}

void HitCycle::frame4() {
    stop();
    for (auto* t : {hitTimer.get(), myTimer.get()})
        if (t) {
            t->removeAllHandlers();
            t->stop();
        }
    ended();
}

void HitCycle::tick() { testTick(); }

// Going to frame 2 runs its script at once: the flags are cleared and the test timer restarts
// from zero within this tick.
void HitCycle::cycleTick() {
    if (myTimer) myTimer->stop();
    if (cycleGoesOn()) {
        if (hitTimer) hitTimer->stop();
        gotoAndPlay(2);
    } else {
        stopCycle();
    }
}

// ---- hit detectors

HitDetector::HitDetector(const ClipInit& init, int levels) : HitCycle(init, kTestMs), levels_(levels) {}

void HitDetector::setOwner() { parentObject = ownerLink<Clip>(*this); }

Clip* HitDetector::topLevel() const {
    Clip* c = parentObject.get();
    for (int level = 1; c && level < levels_; ++level) c = c->parent();
    return c;
}

Play_67* HitDetector::playScreen() const {
    Clip* top = topLevel();
    return top ? dynamic_cast<Play_67*>(top->parent()) : nullptr;
}

void HitDetector::clearHits() {
    hit = false;
    hit2 = false;
}

// The main target first, then the party target; a hit is scored before the next test runs.
void HitDetector::testTick() {
    Play_67* play = playScreen();
    if (!play) return;
    Clip* scorer = topLevel();
    if (!hit) {
        hit = overlapsHitArea(this, play->targetMc());
        if (hit) scoreOnTarget(*play, 1, scorer ? *scorer : *this);
    }
    if (!hit2) {
        hit2 = overlapsHitArea(this, play->targetMc2());
        if (hit2) scoreOnTarget(*play, 2, scorer ? *scorer : *this);
    }
}

// A top-level clip that is gone or declares no `timeUp` counts as one whose `timeUp` is not 0.
bool HitDetector::cycleGoesOn() {
    auto* holder = dynamic_cast<TimeUpHolder*>(topLevel());
    return holder && holder->timeUp == 0;
}

void HitDetector::ended() { addFrameHandlerOnce(this, &HitDetector::dropRefs); }

void HitDetector::dropRefs() {
    parentObject.reset();
    hitTimer.reset();
    myTimer.reset();
}

WB_REGISTER_CLIP(MiniCatHitMcP_161);
WB_REGISTER_CLIP(MiniCatHitMcPP_193);

}  // namespace wb
