/*
 * Walks the panda across the stage and bobs its riders, each on its own clock. The panda polls its
 * timeUp until frame "4" finishes it, and a rider does the same with a timeUp of its own. The walk
 * and the bob run beside the polling and end no clip themselves.
 */
#include "giant_panda.h"

#include <cmath>

#include "engine/library.h"
#include "root/clip_kinds.h"

namespace wb {

GiantPandaMc::GiantPandaMc(const ClipInit& init) : AttackClip(init) {
    script("1", &GiantPandaMc::frame1);
    script("3", &GiantPandaMc::frame3);
    script("4", &GiantPandaMc::frame4);
}

void GiantPandaMc::frame1() {
    startTimeUp(this, 12000);
    // It has no completion callback, since the timeUp poll ends the clip; change this time
    // together with the 12000 ms above.
    tween({.x = 800 + width() / 2, .time = 12, .transition = Curve::Linear});
}

void GiantPandaMc::frame3() {
    stop();
    callLater(*this, 0.1, cb(this, [this] { pollLoop(*this, *this); }));
}

void GiantPandaMc::frame4() {
    stop();
    finish();
}

// ---- the riders

GiantPandaHead::GiantPandaHead(const ClipInit& init, double bobDelay) : InnerClip(init), bobDelay_(bobDelay) {
    script("1", &GiantPandaHead::frame1);
    script("3", &GiantPandaHead::frame3);
    script("4", &GiantPandaHead::frame4);
}

void GiantPandaHead::frame1() {
    startTimeUp(this, attack::kActorLifetimeMs);
    // The resting y is cut to a whole number, so 37.8 becomes 37. At 9 degrees a step the head is
    // 48 points up after 10 steps, and a full bob takes 40.
    bob = Sway{.base = static_cast<double>(static_cast<int>(y)), .amplitude = -48, .phase = 0, .step = 9};
    if (bobDelay_ > 0) callLater(*this, bobDelay_, cb(this, &GiantPandaHead::startBob));
    else startBob();
}

void GiantPandaHead::startBob() {
    bobbing_ = true;
    addFrameHandler(this, &GiantPandaHead::bobStep);
}

// y = sin(phase) x amp + the resting y; the first step leaves the head where it rests.
void GiantPandaHead::bobStep() {
    y = bob.value();
    bob.advance();
}

void GiantPandaHead::frame3() { pollLoop(*this, *this); }

void GiantPandaHead::frame4() {
    stop();
    bobbing_ = false;
    finish();
}

WB_REGISTER_CLIP(GiantPandaMc);
WB_REGISTER_CLIP(GiantPandaHeadMc_235);
WB_REGISTER_CLIP(GiantPandaHeadMc2_233);

// Steps every 100 ms, three times as fast as the panda's own animator below.
class GiantPandaHeadMcAni_234 : public LoopingAnimator {
public:
    explicit GiantPandaHeadMcAni_234(const ClipInit& i) : LoopingAnimator(i, 100, 6) {}
};
class GiantPandaMcAni_236 : public LoopingAnimator {
public:
    explicit GiantPandaMcAni_236(const ClipInit& i) : LoopingAnimator(i, 300, 4) {}
};
WB_REGISTER_CLIP(GiantPandaHeadMcAni_234);
WB_REGISTER_CLIP(GiantPandaMcAni_236);

}  // namespace wb
