#pragma once
#include "attacks/families/families.h"
#include "root/clip_kinds.h"

namespace wb {

// Cat machine: a walking machine chases the party target along the ground for 9.5 s, then blows
// up in twenty POW bursts and breaks into its head, shooting up, and its feet, walking away.
//   "1"-"3" the chase (goal: the party target's x); "4" the bursts; "5" the break-up.
class CatMachineMc : public AttackActor {
public:
    explicit CatMachineMc(const ClipInit& init);
    std::shared_ptr<Timer> myTimer2;  // the burst timer
    int i = 0;                        // the kind of the next burst
    Sound explosionSound;
    Ref<Clip> mc1, mc2;               // the head and the feet

protected:
    int chooseGoal() override;
    void moveEnded() override;
    void startExit() override;
    void released() override;

private:
    void frame5();
    void burst();
    void gone();
    void leaveNow();
};

// The head: shoots up off the top in 1 s.
class CatMachineHeadMc : public AttackClip {
public:
    explicit CatMachineHeadMc(const ClipInit& init);

private:
    void frame1();
    void frame2();
};

// The feet: walk 800 points away in the machine's last facing in 2 s.
class CatMachineFootMc : public AttackClip {
public:
    explicit CatMachineFootMc(const ClipInit& init);

private:
    void frame1();
    void frame2();
};

// The pilot: frames 2 and 3 every 100 ms.
class CatMachineMcAni_416 : public LoopingAnimator {
public:
    explicit CatMachineMcAni_416(const ClipInit& init) : LoopingAnimator(init, 100, 4) {}
};

// The machine's eye: frames 2 to 9 every 75 ms.
class EyeMc_192 : public LoopingAnimator {
public:
    explicit EyeMc_192(const ClipInit& init) : LoopingAnimator(init, 75, 10) {}
};

}  // namespace wb
