/*
 * Sets up the surf attack's wave and surfer through the specs given to their base classes, and
 * launches the gulls. Each spawn tick places one gull and flips i, which carries the choice of
 * height band to the next tick.
 */
#include "neko_surf.h"

#include <cmath>

#include "engine/library.h"

namespace wb {

namespace {

ActorSpec surfer() {
    ActorSpec s;
    s.margin = 216;
    s.fixedRange = true;
    s.opening = 0.5;
    s.refill = {0.5, 0.7, 0.9};
    s.turns = false;
    s.exitCurve = Curve::Linear;
    s.startDelay = 0.5;
    return s;
}

}  // namespace

NekoSurfWaveMc::NekoSurfWaveMc(const ClipInit& init)
    : BobbingProp(init, PropSlide{.axis = PropSlide::Axis::Y, .in = 480}, 12000,
                  BobSpec{.amplitude = 12, .step = -12, .fromSlideInEnd = true, .stopsAtExit = true}) {}

NekoSurfMc::NekoSurfMc(const ClipInit& init) : WaveRider(init, surfer(), BobSpec{.amplitude = 36, .step = -16}, 3000, 3) {}

// The upper band (186..240), then the lower (246..300), then the upper again.
void NekoSurfMc::spawnTick() {
    auto gull = spawnAs<NekoSurfSeagullMc>("NekoSurfSeagullMc");
    // A step of 6 points: a draw of 0.35 gives 4 * 6 = 24, so y is 204 in the upper band or 264 in
    // the lower.
    double band = std::ceil(runtime().random().next() * 10) * 6;
    if (i == 0) {
        gull->y = band + 180;
        i = 1;
    } else {
        gull->y = band + 240;
        i = 0;
    }
    gull->x = 800 + gull->width() / 2;
    placeNear(gull, 1);
}

NekoSurfMcAni_376::NekoSurfMcAni_376(const ClipInit& init) : InnerClip(init) { script(1, &NekoSurfMcAni_376::frame1); }

WB_REGISTER_CLIP(NekoSurfWaveMc);
WB_REGISTER_CLIP(NekoSurfMc);
WB_REGISTER_CLIP(NekoSurfMcAni_376);
WB_REGISTER_CLIP(NekoSurfSeagullMc);

}  // namespace wb
