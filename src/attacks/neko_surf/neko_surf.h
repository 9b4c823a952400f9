#pragma once
#include <cmath>

#include "attacks/families/bobbing.h"

namespace wb {

// Neko surf: a wave rises along the bottom and bobs; a surfing cat rides to and fro in the
// middle of the stage, its surfing picture bobbing on the swell and carrying its two hit
// detectors; at 3, 6 and 9 s a seagull flies across from the right edge.

// The wave: rises to y 480 in 0.3 s, then bobs 12 points (a swell every 30 frames, first up);
// at 12 s the bob stops and it sinks below the stage.
class NekoSurfWaveMc : public BobbingProp {
public:
    explicit NekoSurfWaveMc(const ClipInit& init);
};

// The surfer: waits 0.5 s, then rides to goals in 217..584; it never turns. Its picture rides
// from 37 points above to 34 below its resting y.
class NekoSurfMc : public WaveRider {
public:
    explicit NekoSurfMc(const ClipInit& init);

protected:
    void spawnTick() override;
    double figureOffset(double s) override { return std::ceil(s - 2); }
};

// The surfing picture: it takes the surfer as its owner and holds the surfer's two detectors.
class NekoSurfMcAni_376 : public InnerClip {
public:
    explicit NekoSurfMcAni_376(const ClipInit& init);
    void end() override { endHitAreas(); }

private:
    void frame1() { takeOwner(); }
};

// A seagull: flies 18 points a frame to the left, bobbing 24 points (first up or first down at
// random); past the left edge it leaves. It has no timeUp: its detector runs one hit cycle.
class NekoSurfSeagullMc : public DriftingPiece {
public:
    explicit NekoSurfSeagullMc(const ClipInit& init)
        : DriftingPiece(init, DriftSpec{.alongX = true, .step = -18, .amplitude = 24, .phaseStep = -12}) {}

protected:
    bool gone() const override { return x < -width(); }
};

}  // namespace wb
