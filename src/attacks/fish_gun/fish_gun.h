#pragma once
#include "attacks/families/families.h"
#include "attacks/families/target_lock.h"
#include "root/clip_kinds.h"

namespace wb {

// Fish gun: a gunner mini cat fires its fish gun with a bang every 0.2 s from the bottom-left
// corner while two crosshairs lock onto the two targets, jumping to their target's x at the start
// of every aim cycle and scoring on it at most once a cycle, each hit showing a hits spark. A
// second mini cat watches from the right edge.

// A crosshair: reads its target's x at every test tick and in frame "2", and jumps there at the
// start of each aim cycle; y stays 195.
class FishGunCrosshair : public TargetLock {
protected:
    FishGunCrosshair(const ClipInit& init, TargetLockSpec numbers) : TargetLock(init, numbers) {}
    void follow() override { aim(); }
    void aim() override { moveX = static_cast<int>(targetX()); }
    void takePlace() override { x = moveX; }
    void lastTurnEnded() override;
};

class FishGunTargetMc : public FishGunCrosshair {
public:
    explicit FishGunTargetMc(const ClipInit& init);
};
class FishGunTargetMc2 : public FishGunCrosshair {
public:
    explicit FishGunTargetMc2(const ClipInit& init);
};

// The gunner: slides into the bottom-left corner (0, 480) and holds while its gun fires; at 12 s
// its gun stops and it slides back out to where it came from.
class FishGunMc : public AttackProp {
public:
    explicit FishGunMc(const ClipInit& init);

protected:
    void slideIn() override;
    void slideOut() override;
};

// The firing gun: "2" at rest, "3" bangs; 100 ms a frame, so a bang every 0.2 s; clean-up "5".
class FishGunMcAni_428 : public LoopingAnimator {
public:
    explicit FishGunMcAni_428(const ClipInit& init);
    Sound bangSound;

protected:
    void setUp() override;

private:
    void bang();
};

// The onlooker on the right: slides in to x 701 and out with "easeInBack" at 12 s.
class FishGunMinicatMc : public AttackProp {
public:
    explicit FishGunMinicatMc(const ClipInit& init);

protected:
    double outValue() override { return 800 + width(); }
};

}  // namespace wb
