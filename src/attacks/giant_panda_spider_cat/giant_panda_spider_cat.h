#pragma once
#include "attacks/drop_in_actor.h"
#include "attacks/families.h"

namespace wb {

// Giant panda: one 12 s walk across the stage from left to right; two mini cats ride on it,
// bobbing, and their four detectors are the attack's only hit areas.
//   "1" walk started; "2"/"3" poll timeUp every 0.1 s plus a frame; "4" the walk's end.
class GiantPandaMc : public AttackClip, public TimeUpHolder {
public:
    explicit GiantPandaMc(const ClipInit& init);
    Clip* pandaMc() const { return childByName("pandaMc"); }

private:
    void frame1();
    void frame3();
    void frame4();
    void poll();
    void lifetimeTick() { timeUp = 1; }
};

// A bobbing rider of the panda, an inner clip that ends itself at its own lifetime:
//   "1" its own timeUp and 11.5 s lifetime, the bob (at once or after a delay);
//   "2"/"3" poll its own timeUp every second frame; "4" ends its detectors, its animator and the
//   bob, and one frame later it leaves the panda. Its detectors poll the panda's timeUp.
class GiantPandaHead : public InnerClip, public TimeUpHolder {
public:
    void end() override { gotoAndStop("4"); }
    int amp = -48;   // the bob's amplitude (negative: up first)
    int phase = 0;   // degrees, +9 a frame
    int nowY = 0;    // the centre of the bob: where the head sits in the panda
    bool bobbing() const { return bobbing_; }

protected:
    GiantPandaHead(const ClipInit& init, double bobDelay);

private:
    void frame1();
    void frame3();
    void frame4();
    void startBob();
    void bob();
    void lifetimeTick() { timeUp = 1; }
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

// Spider cat: a spider cat drops on its thread and walks from side to side at one height; a
// flying mouse moves to random points and, after each move, throws a spinning pumpkin forward
// and, 0.3 s later, another backward; a web hangs in the background. The spider cat's detector
// and the pumpkins' own test score; a pumpkin that hits a target bursts into a POW.
class SpiderCatMc : public DropInActor {
public:
    explicit SpiderCatMc(const ClipInit& init);

protected:
    void droppingIn() override;
};

// The flying mouse: a two-dimensional walker with a delayed start; at each stop it throws.
class SpiderCatMouseMc : public AttackActor {
public:
    explicit SpiderCatMouseMc(const ClipInit& init);
    Clip* mouseMc() const { return childByName("mouseMc"); }

protected:
    bool movesInY() const override { return true; }
    int chooseGoalY() override;
    void startMove() override;

private:
    void throwPumpkin(bool forward);
    void stopEnded();
};

// A pumpkin: a self-testing piece on a position-first per-frame mover (18 across, -36 up at
// first with 6 of gravity a frame, 45 degrees of spin), which ends below y 500 or at its first
// hit; each target is hit at most once, and each hit leaves a POW burst just in front of it.
class SpiderCatPumpkinMc : public AttackClip {
public:
    explicit SpiderCatPumpkinMc(const ClipInit& init);
    SelfTest test;
    Sound explosionSound;
    Ref<Clip> mc1;  // the last POW burst
    Clip* hitMc() const { return childByName("hitMc"); }

protected:
    void released() override;

private:
    void frame1();
    void frame2();
    void step();
    void testTick();
    void burst();  // a hit: the sound, a POW burst just in front of it, and its end
};

// The web: stands in the background for 12 s.
class SpiderCatSilkMc : public AttackProp {
public:
    explicit SpiderCatSilkMc(const ClipInit& init);
};

}  // namespace wb
