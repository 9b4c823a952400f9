#pragma once
#include "families.h"

namespace wb {

// A walker that drops in on its line from above the top edge and is hoisted back out at the end:
//   "1" set-up (as every actor), then with `JumpSound` it drops to `dropY` in 0.5 s
//       "easeOutBack" and starts its walk 0.7 s after its first frame;
//   "2"/"3" the walk along that height;
//   "4" with `JumpSound` it is hoisted to `hoistY` in 0.5 s "easeInBack", keeping its facing;
//       at the end `finish`.
struct DropSpec {
    double dropY = 0;
    double hoistY = 0;
    double dropTime = 0.5;
    double walkAfter = 0.7;
    double hoistTime = 0.5;
};

class DropInActor : public AttackActor {
protected:
    DropInActor(const ClipInit& init, ActorSpec numbers, DropSpec drop);
    void setUp() override;
    bool entrance() override;
    void startExit() override;
    // What else starts with the drop (an inner figure's own motion).
    virtual void droppingIn() {}

private:
    DropSpec drop_;
};

}  // namespace wb
