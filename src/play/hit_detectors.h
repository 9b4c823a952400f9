#pragma once
#include <functional>
#include <memory>

#include "engine/clip.h"
#include "engine/timer.h"

namespace wb {

class AttackStage;
class Play_67;

// Scores one hit of `scorer` (the top-level clip that scores) on a target of the play screen:
// which 1 is the main target, 2 the party target. Tests may watch who scores where.
void scoreOnTarget(AttackStage& play, int which, const Clip& scorer);
// Whether `area` overlaps `other`'s hit area `hitMc` (stage bounding boxes, shown or not).
bool overlapsHitArea(const Clip* area, const Clip* other);
using HitObserver = std::function<void(const Clip& scorer, int which)>;
// The observer that every hit scored through `scoreOnTarget` is told of (tests only).
HitObserver& hitObserver();

// The hit cycle shared by every scorer that tests its own area against the targets: a repeating
// test timer and a 95 ms cycle timer that re-arms the hit flags once a cycle, so that each thing
// tested is hit at most once a cycle.
//   frame 1: owner link; test timer made and started; cycle timer made; plays on
//   frame 2: flags cleared; test timer (re)started; plays on
//   frame 3: stops; cycle timer started
//   cycle tick: the cycle goes on (test timer stopped, frame 2 at once) or stops
//   frame 4: both timers silenced; then what the scorer does at its end
// Neither timer keeps the clip alive: both are the clip's own.
class HitCycle : public Clip {
public:
    static constexpr int kCycleMs = 95;

    std::shared_ptr<Timer> hitTimer;  // the test timer
    std::shared_ptr<Timer> myTimer;   // the cycle timer, stopped after each tick

protected:
    HitCycle(const ClipInit& init, int testMs);

    virtual void setOwner() = 0;
    virtual void clearHits() = 0;
    virtual void testTick() = 0;
    // Whether the cycle that just ended is followed by another.
    virtual bool cycleGoesOn() = 0;
    // The cycle ended for good: by default the clip goes to its frame 4.
    virtual void stopCycle() { gotoAndStop(4); }
    // Frame 4, after both timers are silenced.
    virtual void ended() {}

private:
    void frame1();
    void frame2();
    void frame3();
    void frame4();
    void tick();
    void cycleTick();
    int testMs_;
};

// A hit detector: the scoring hit area of a clip that scores on the targets. It tests its own
// bounds against both targets' hit areas every 65 ms and keeps cycling while the `timeUp` of the
// top-level clip that carries it is 0. A top-level clip that is not a TimeUpHolder has no
// `timeUp`: its detectors run one cycle only. Its holder may end it at once by sending it to "4".
class HitDetector : public HitCycle {
public:
    static constexpr int kTestMs = 65;

    Ref<Clip> parentObject;  // the display parent that holds the detector
    bool hit = false;        // the main target was hit in this cycle
    bool hit2 = false;       // the party target was hit in this cycle

    // The top-level clip on the play screen that carries the detector, and the play screen.
    Clip* topLevel() const;
    Play_67* playScreen() const;

protected:
    // levels: 1 when the holder is the top-level clip, 2 when it is an inner clip of one.
    HitDetector(const ClipInit& init, int levels);

    void setOwner() override;
    void clearHits() override;
    void testTick() override;
    bool cycleGoesOn() override;
    void ended() override;

private:
    void dropRefs();
    int levels_;
};

// Detector of a top-level clip (attack clip, angry shot, POW burst): polls its holder's `timeUp`.
class MiniCatHitMcP_161 : public HitDetector {
public:
    explicit MiniCatHitMcP_161(const ClipInit& init) : HitDetector(init, 1) {}
};

// Detector of an inner clip of a top-level clip: polls the top-level clip's `timeUp`, never the
// inner clip's own.
class MiniCatHitMcPP_193 : public HitDetector {
public:
    explicit MiniCatHitMcPP_193(const ClipInit& init) : HitDetector(init, 2) {}
};

}  // namespace wb
