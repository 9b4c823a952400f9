#include "bake_neko.h"

#include <cmath>
#include <string>

#include "engine/library.h"

namespace wb {

BakeNekoMc::BakeNekoMc(const ClipInit& init) : AttackActor(init, ActorSpec{.turns = false}) {}

Clip* BakeNekoMc::fireMc(int k) const { return childByName(k == 1 ? "fireMc" : "fireMc" + std::to_string(k)); }

void BakeNekoMc::setUp() {
    for (int k = 0; k < 4; ++k) orbit[k] = Sway{.base = 0, .amplitude = radius, .phase = 90.0 * k, .step = 12};
    addFrameHandler(this, &BakeNekoMc::orbitStep);
}

// Clockwise on the stage (y points down), one turn in 30 frames.
void BakeNekoMc::orbitStep() {
    for (int k = 0; k < 4; ++k) {
        orbit[k].advance();
        if (Clip* f = fireMc(k + 1)) {
            f->x = orbit[k].cosValue();
            f->y = orbit[k].value();
        }
    }
}

// After the goal x by the margin rule over its whole width (the fireballs included), the goal y
// in 196..255.
int BakeNekoMc::chooseGoalY() { return static_cast<int>(std::ceil(runtime().random().next() * 60) + 195); }

void BakeNekoMc::face(int goal) {
    muki = facingToward(goal, x);
    if (Clip* pic = miniCatMc()) pic->scaleX = muki;
}

void BakeNekoMc::startExit() {
    if (Clip* pic = miniCatMc()) pic->scaleX = 1;
    AttackActor::startExit();
}

// The picture and the fireballs go to their end frames (the family's default), and each
// fireball's detector stops.
void BakeNekoMc::endInnerClips() {
    AttackActor::endInnerClips();
    for (int k = 1; k <= 4; ++k)
        if (Clip* f = fireMc(k)) endHitDetectors(*f);
}

BakeNekoFireMc_287::BakeNekoFireMc_287(const ClipInit& init) : TimelineLoop(init, 4, "5", 2) {
    script("1", &BakeNekoFireMc_287::frame1);
}

BakeNekoNenbutsuMc::BakeNekoNenbutsuMc(const ClipInit& init)
    : AttackActor(init, ActorSpec{.opening = 0.6, .turns = false, .endFrames = {{"miniCatMc", "5"}}}) {}

BakeNekoCurtainMc::BakeNekoCurtainMc(const ClipInit& init)
    : AttackProp(init, PropSlide{.axis = PropSlide::Axis::X, .in = 400, .time = 0.5}) {}

WB_REGISTER_CLIP(BakeNekoMc);
WB_REGISTER_CLIP(BakeNekoFireMc_287);
WB_REGISTER_CLIP(BakeNekoMcAni_286);
WB_REGISTER_CLIP(BakeNekoNenbutsuMc);
WB_REGISTER_CLIP(BakeNekoCurtainMc);

}  // namespace wb
