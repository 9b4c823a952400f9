#pragma once
#include "attacks/families/families.h"
#include "attacks/shared/shared_clips.h"
#include "root/clip_kinds.h"

namespace wb {

// Muscle body: a muscle cat walks to and fro and scores with its body; every 1.5 s, seven times,
// a missile flies across the stage at a random height, first from the right and then alternately
// from the left and the right; when the cat's punching area `hitMc4` meets the missile it punches
// it away with `ExplosionSound` and a silent POW burst.
class MuscleBodyMc : public AttackActor {
public:
    explicit MuscleBodyMc(const ClipInit& init);
    static constexpr int kMissileMs = 1500, kMissiles = 7, kPunchTestMs = 33;

    Ref<Clip> mc1;  // the current missile
    Ref<Clip> mc2;  // the POW burst made last
    int i = 0;      // side of the next missile: 0 right, 1 left
    std::shared_ptr<Timer> myTimer2;  // the missile timer
    std::shared_ptr<Timer> hitTimer;  // the punch-test timer
    Sound explosionSound;
    Clip* hitMc4() const { return childByName("hitMc4"); }
    bool punchTestAttached() const { return hitTimer && hitTimer->hasTickHandlers(); }

protected:
    void setUp() override;
    void startExit() override;
    void released() override;

private:
    void launch();
    void punchTest();
    void detachPunchTest();
};

// A missile: x to `moveX` in 1 s "linear" while it wobbles (y := its line + 24 x sin(phase),
// the phase falling by 48 degrees a frame, the first swing up or down at random), trailing a
// smoke puff every 100 ms; its end frame "2" (the flight's end, or a punch) stops its flight where
// it is, and one frame later its wobble and its smoke stop and it leaves. It has no hit area.
class MuscleBodyMissileMc : public AttackProjectile {
public:
    explicit MuscleBodyMissileMc(const ClipInit& init);
    static constexpr int kAmp = 24, kPhaseStep = -48;
    std::vector<int> ampList{-1, 1};
    // The wobble: its base is the missile's line, its amplitude 24 either way, its phase from 0.
    Sway wobble;

protected:
    void setUp() override;

private:
    void wobbleStep();
};

// The muscle cat's picture: a looping animator over frames "2" to "5", 150 ms each; "7" its
// clean-up frame.
class MuscleBodyMcAni_261 : public LoopingAnimator {
public:
    explicit MuscleBodyMcAni_261(const ClipInit& init) : LoopingAnimator(init, 150, 6) {}
};

// A smoke puff of this attack's own, exactly as the shared one; nothing creates it.
class MuscleBodySmokeMc : public AngryCatsSmokeMc {
public:
    using AngryCatsSmokeMc::AngryCatsSmokeMc;
};

}  // namespace wb
