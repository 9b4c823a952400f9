#pragma once
#include "attacks/families/bobbing.h"
#include "attacks/families/thrown_piece.h"

namespace wb {

// Cat fishing: a wave rolls in along the bottom and bobs; the fishing cat rides to and fro just
// behind it, its figure bobbing in step with the wave, and flings a fish up from below the stage
// once a second for nine seconds, alternately from the left and the right.

// The wave: slides in to x 400 in 0.5 s, bobs 9 points around y 480 (a swing every 40 frames,
// first up) from its first frame, and at 11.5 s slides off to the right, still bobbing.
class CatFishingWaveMc : public BobbingProp {
public:
    explicit CatFishingWaveMc(const ClipInit& init);

protected:
    double outValue() override { return 800 + width() / 2; }
};

// The fishing cat: waits 0.8 s off the stage at x -213, then rides to goals in 216..584; at the
// end it leaves to the right. Its figure bobs with the wave.
class CatFishingMc : public WaveRider {
public:
    explicit CatFishingMc(const ClipInit& init);

protected:
    void spawnTick() override;
    void startExit() override;
};

// A fish flung from below the stage toward the middle: 18 across, 68 up, turning 45 degrees a
// frame, gravity 6; mirrored by its direction. At its end frame "4" its detector stops; its mover
// makes one more step, and it leaves on the next frame.
class CatFishingFishMc : public ThrownPiece {
public:
    explicit CatFishingFishMc(const ClipInit& init);
};

}  // namespace wb
