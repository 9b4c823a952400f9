#pragma once
#include <memory>

#include "families.h"

namespace wb {

// A sine bob of a y: base + amplitude x sin(phase), the phase stepped by a fixed number of
// degrees every frame (negative: the first half-swing goes up).
struct BobSpec {
    double amplitude = 0;
    double step = 0;              // degrees a frame
    bool fromSlideInEnd = false;  // the bob starts when the slide in ends, else at frame "1"
    bool stopsAtExit = false;     // the bob stops when the slide out starts, else when it ends
};

// A wave: an attack prop whose own y bobs around where it stands when the bob starts.
class BobbingProp : public AttackProp {
public:
    Sway bob;

protected:
    BobbingProp(const ClipInit& init, PropSlide slide, int lifetimeMs, BobSpec numbers);
    void setUp() override;
    void slideIn() override;
    void slideOut() override;

private:
    void startBob();
    void bobStep();
    BobSpec spec_;
};

// A rider: an attack actor whose figure `miniCatMc` bobs around the figure's own y in frame "1"
// (`nowY`), every frame until the rider leaves, and who spawns on a timer of its own: `spawns`
// ticks of `spawnMs` from frame "1", alternating bands with `i` (0 first).
class WaveRider : public AttackActor {
public:
    Sway bob;
    double nowY = 0;
    int i = 0;
    std::shared_ptr<Timer> myTimer2;  // the spawn timer

protected:
    WaveRider(const ClipInit& init, ActorSpec numbers, BobSpec bob, int spawnMs, int spawns);
    void setUp() override;
    virtual void spawnTick() = 0;
    void stopSpawning();  // unhooks the spawn timer's tick
    // The figure's offset from nowY for a swing of `s` (amplitude x sine): by default s itself.
    virtual double figureOffset(double s) { return s; }
    void released() override;

private:
    void bobStep();
    BobSpec bobSpec_;
    int spawnMs_, spawns_;
};

// A drifting piece: an attack projectile that moves a fixed step a frame along one axis while a
// sine sways it across that axis around the place it started from, to the one side or the other
// first (drawn at random in frame "1"). Once it has left the stage (`gone`, checked after each
// step) it goes to frame "2", which ends it, and it leaves one frame later. It has no timeUp: a
// hit detector it carries runs a single hit cycle.
struct DriftSpec {
    bool alongX = false;  // drifts along x and sways in y, else drifts along y and sways in x
    int step = 0;         // points a frame along the drift
    int amplitude = 0;    // points of the sway to either side
    int phaseStep = 0;    // degrees of the sway a frame
};

class DriftingPiece : public AttackClip {
public:
    Sway sway;  // its base is the start x (or y for a piece drifting along x), as a whole number

protected:
    DriftingPiece(const ClipInit& init, DriftSpec numbers);
    virtual bool gone() const = 0;

private:
    void frame1();
    void frame2();
    void drift();
    DriftSpec spec_;
};

}  // namespace wb
