#pragma once
#include "attacks/families/families.h"

namespace wb {

// Giant panda: one 12 s walk across the stage from left to right; two mini cats ride on it,
// bobbing, and their four detectors are the attack's only hit areas.
//   "1" walk started; "2"/"3" poll timeUp every 0.1 s plus a frame; "4" the walk's end.
class GiantPandaMc : public AttackClip, public TimeUpHolder {
public:
    explicit GiantPandaMc(const ClipInit& init);

private:
    void frame1();
    void frame3();
    void frame4();
};

// A bobbing rider of the panda, an inner clip that ends itself at its own lifetime:
//   "1" its own timeUp and 11.5 s lifetime, the bob (at once or after a delay);
//   "2"/"3" poll its own timeUp every second frame; "4" ends its detectors, its animator and the
//   bob, and one frame later it leaves the panda. Its detectors poll the panda's timeUp.
class GiantPandaHead : public InnerClip, public TimeUpHolder {
public:
    void end() override { gotoAndStop("4"); }
    // The bob: its base is where the head sits in the panda, its amplitude -48 (up first), its
    // phase from 0 by 9 degrees a frame.
    Sway bob;
    bool bobbing() const { return bobbing_; }

protected:
    GiantPandaHead(const ClipInit& init, double bobDelay);

private:
    void frame1();
    void frame3();
    void frame4();
    void startBob();
    void bobStep();
    double bobDelay_;
    bool bobbing_ = false;
};

class GiantPandaHeadMc_235 : public GiantPandaHead {
public:
    explicit GiantPandaHeadMc_235(const ClipInit& init) : GiantPandaHead(init, 0) {}
};
class GiantPandaHeadMc2_233 : public GiantPandaHead {
public:
    explicit GiantPandaHeadMc2_233(const ClipInit& init) : GiantPandaHead(init, 1) {}
};

}  // namespace wb
