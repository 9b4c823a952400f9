#pragma once
#include "attacks/families/families.h"

namespace wb {

// A self-testing actor locked onto one target: it tests its own plain hit area `hitMc` against
// that target's on a 35 ms timer and scores at most once a turn, dropping a hits spark at each
// hit; it holds `timeUp` and a lifetime timer but no actor cycle of goals.
//   "1" stops, set-up, the 0.1 s dash onto the target with the test already running; at the
//       dash's end plays on from "2";
//   "2" reads the target (`aim`), plays on;
//   "3" stops, takes its place (`takePlace`), clears the turn's hit flag, runs the test; 0.12 s
//       later the turn ends: while timeUp is 0 the test stops and the clip plays on from "2",
//       else `lastTurnEnded` and the exit frame "4";
//   "4" the test stops for good; x by 800 + its width toward `exitSide` in 0.6 s "easeInBack";
//       then `finish`.
struct TargetLockSpec {
    int target = 1;          // 1 the main target, 2 the party target
    int flag = 1;            // which hit flag the turn uses: `hit1` or `hit2`
    double dashDx = 0;       // the dash ends at the target's x plus this
    double dashY = 168;
    int exitSide = 1;
    int lifetimeMs = attack::kActorLifetimeMs;
};

class TargetLock : public AttackClip, public TimeUpHolder {
public:
    static constexpr int kTestMs = 35;
    static constexpr double kTurn = 0.12;

    int moveX = 0;
    bool hit1 = false, hit2 = false;  // the turn's hit flag (each clip uses one)
    Ref<Clip> mc1;                    // the latest hits spark
    std::shared_ptr<Timer> hitTimer;
    const TargetLockSpec& numbers() const { return spec_; }
    bool& turnHit() { return spec_.flag == 1 ? hit1 : hit2; }
    // The locked target, or nullptr.
    Clip* target() const;
    double targetX() const;
    bool testing() const { return hitTimer && hitTimer->hasTickHandlers(); }

    // The hits spark of a hit on a target at `targetX`: within 6 points of that x and of y 277 on
    // a 6-point grid, directly in front of this clip.
    std::shared_ptr<Clip> dropHitsSpark(double targetX);

protected:
    TargetLock(const ClipInit& init, TargetLockSpec numbers);
    // Hooks: what each test tick does before its test, what frame "2" reads, what frame "3"
    // does with it, what ends the last turn, the exit's look.
    virtual void follow() {}
    virtual void aim() = 0;
    virtual void takePlace() = 0;
    virtual void lastTurnEnded() {}
    virtual void startExit();
    void released() override { mc1.reset(); }

private:
    void frame1();
    void frame3();
    void frame4();
    void test();
    void turnEnded();
    TargetLockSpec spec_;
};

}  // namespace wb
