#pragma once
#include "attacks/families/families.h"
#include "attacks/families/target_lock.h"
#include "root/clip_kinds.h"

namespace wb {

// Combo rush: two mini cats dash to the two targets, stay glued beside them and punch them in
// quick turns, at most one hit a turn each, each hit throwing a hits spark; two MAX signs stand
// in the bottom corners.

// A punching cat: each test tick holds its place 39 points beside the target (facing it), and
// each turn starts at the side chosen in frame "2". Its punching animator stops at its last turn.
class ComboRushCat : public TargetLock {
public:
    static constexpr int kBeside = 39;

protected:
    ComboRushCat(const ClipInit& init, TargetLockSpec numbers) : TargetLock(init, numbers) {}
    void follow() override;
    void aim() override;
    void takePlace() override { x = moveX; }
    void lastTurnEnded() override;
    void startExit() override;

private:
    // The side rule: right of the target when its x (cut to a whole number) is not greater than
    // the cat's; sets the facing.
    int sideOf(int targetX);
};

class ComboRushMcL : public ComboRushCat {
public:
    explicit ComboRushMcL(const ClipInit& init);
};
class ComboRushMcR : public ComboRushCat {
public:
    explicit ComboRushMcR(const ClipInit& init);
};

// The punching run: six pictures, 75 ms each; clean-up frame "9".
class ComboRushMcLAni_358 : public LoopingAnimator {
public:
    explicit ComboRushMcLAni_358(const ClipInit& init) : LoopingAnimator(init, 75, 8) {}
};

// A MAX sign in a bottom corner: slides in to its x, out with "easeInBack" at 12 s; its picture
// `maxMc` then shows its frame "4".
class ComboRushMaxSign : public AttackProp {
protected:
    ComboRushMaxSign(const ClipInit& init, double in, bool left);
    double outValue() override { return left_ ? -width() : 800 + width(); }

private:
    bool left_;
};

class ComboRushMaxLMc : public ComboRushMaxSign {
public:
    explicit ComboRushMaxLMc(const ClipInit& init) : ComboRushMaxSign(init, 24, true) {}
};
class ComboRushMaxRMc : public ComboRushMaxSign {
public:
    explicit ComboRushMaxRMc(const ClipInit& init) : ComboRushMaxSign(init, 776, false) {}
};

}  // namespace wb
