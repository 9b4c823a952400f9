#include "cat_fishing.h"

#include <cmath>

#include "engine/library.h"

namespace wb {

namespace {

// The wave's and the figure's bob: 9 x sin(phase x pi / 120) with the phase falling by 6 a frame,
// that is 9 degrees a frame.
constexpr BobSpec kBob{.amplitude = 9, .step = -9};

ActorSpec fishingCat() {
    ActorSpec s;
    s.margin = 216;
    s.fixedRange = true;
    s.exitCurve = Curve::Linear;
    s.startDelay = 0.8;
    s.endFrames = {{"miniCatMc", "5"}};
    return s;
}

}  // namespace

CatFishingWaveMc::CatFishingWaveMc(const ClipInit& init)
    : BobbingProp(init, PropSlide{.axis = PropSlide::Axis::X, .in = 400, .time = 0.5}, 11500, kBob) {}

CatFishingMc::CatFishingMc(const ClipInit& init) : WaveRider(init, fishingCat(), kBob, 1000, 9) {}

// Alternately a fish from the left half flying right and one from the right flying left.
void CatFishingMc::spawnTick() {
    auto fish = spawnAs<CatFishingFishMc>("CatFishingFishMc");
    Random& rnd = runtime().random();
    double fromX = 5 * std::ceil(rnd.next() * 50);
    if (i == 0) {
        fish->muki = 1;
        i = 1;
    } else {
        fromX += 500;
        fish->muki = -1;
        i = 0;
    }
    fish->x = fromX;
    fish->y = 480 + fish->height();
    placeNear(fish, 1);
}

void CatFishingMc::startExit() {
    stopSpawning();
    WaveRider::startExit();
}

CatFishingFishMc::CatFishingFishMc(const ClipInit& init)
    : ThrownPiece(init, ThrowSpec{.stepX = 18, .startDy = -68, .spin = 45, .mirrors = true},
                  ProjectileSpec{.movesOnAtEnd = true}) {}

WB_REGISTER_CLIP(CatFishingWaveMc);
WB_REGISTER_CLIP(CatFishingMc);
WB_REGISTER_CLIP(CatFishingFishMc);

}  // namespace wb
