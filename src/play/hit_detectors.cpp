#include "hit_detectors.h"

#include "engine/library.h"
#include "engine/runtime.h"
#include "play_screen.h"
#include "targets.h"

namespace wb {

// ---- the hit cycle

HitCycle::HitCycle(const ClipInit& init, int testMs) : Clip(init), testMs_(testMs) {
    script(1, &HitCycle::frame1);
    script(2, &HitCycle::frame2);
    script(3, &HitCycle::frame3);
    script(4, &HitCycle::frame4);
}

bool HitCycle::overlapsHitArea(const Clip* area, const Clip* other) {
    if (!area || !other) return false;
    const Clip* otherArea = other->childByName("hitMc");
    return otherArea && area->hitTestObject(*otherArea);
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
    if (!hit) {
        auto* target = play->child<TargetPlayMc_69>("targetMc");
        hit = overlapsHitArea(this, target);
        if (hit) target->hitShot();
    }
    if (!hit2) {
        auto* target2 = play->child<TargetPlayMc2_70>("targetMc2");
        hit2 = overlapsHitArea(this, target2);
        if (hit2) target2->hitShot();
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
