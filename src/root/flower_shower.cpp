/*
 * Drops flowers from a timer and lets each one fall on its own. The shower only creates and places
 * a flower; from then on the flower's frame 1 picks its look and drift, a frame handler moves it,
 * and frame 2 takes it off its parent. Stopping the shower therefore leaves falling flowers alone.
 */
#include "flower_shower.h"

#include <cmath>

#include "engine/library.h"
#include "engine/runtime.h"

namespace wb {

void FlowerShower::start(Clip& runner, Clip& fallIn) {
    stop();
    runner_ = runner.ref();
    fallIn_ = fallIn.ref();
    flowerShowerSwitch = 0;
    runner.remakeTimer(timer_, 231, 0);
    // The tag 1 is what `stop()` uses to remove this handler, so the two must match.
    timer_->onTickFn(&runner, 1, [this] { tick(); });
    timer_->start();
}

void FlowerShower::stop() {
    if (!timer_) return;
    if (auto r = runner_.get()) timer_->removeTickTag(r, 1);
    timer_->stop();
    timer_.reset();
}

void FlowerShower::tick() {
    Clip* where = fallIn_.get();
    // With the target clip gone the tick does nothing, but the timer keeps running until `stop()`.
    if (!where) return;
    Runtime& rt = where->runtime();
    auto f = rt.create("FlowerShowerMc");
    if (flowerShowerSwitch == 0) {
        // For r = 0.5 this gives x 600, and the left-hand branch gives 200. The position must be
        // set before `addChild`, as the flower's frame 1 takes its starting x from it.
        f->x = std::ceil(rt.r() * 400) + 400;
        flowerShowerSwitch = 1;
    } else {
        f->x = std::ceil(rt.r() * 400);
        flowerShowerSwitch = 0;
    }
    f->y = 0;
    where->addChild(f);
}

FlowerShowerMc::FlowerShowerMc(const ClipInit& init) : Clip(init) {
    script(1, &FlowerShowerMc::frame1);
    script(2, &FlowerShowerMc::frame2);
}

void FlowerShowerMc::frame1() {
    stop();
    parentObject_ = parent() ? parent()->ref() : Ref<Clip>();
    Runtime& rt = runtime();
    // One of the four looks; ceil(r x 4) is 0 only for r = 0, which still takes the first look.
    int look = std::max(1, static_cast<int>(std::ceil(rt.r() * 4)));
    if (Clip* l = childByName("flowerMc")) l->gotoAndStop(std::min(look, 4));
    moveY_ = 8;
    amp_ = 24;
    phase_ = 0;
    nowX_ = static_cast<int>(x);
    // A whole drift from -3 to 3 pixels a step; r = 0.9 gives 6 - 3 = 3, tilted by -30 degrees.
    angle_ = static_cast<int>(std::floor(rt.r() * 7)) - 3;
    setRotation(-10.0 * angle_);
    scaleStep_ = -0.2;
    i_ = 0;
    addFrameHandler(&FlowerShowerMc::fall);
}

// Sways up to 24 pixels either side of a centre line that itself drifts. The height scale turns
// round every 9 steps, going from 1 to -0.8 and back, which looks like tumbling. From y 0 at 8 a
// step, the 63rd step reaches 504 and ends the fall.
void FlowerShowerMc::fall() {
    x = std::sin(phase_ * M_PI / 180.0) * amp_ + nowX_;
    y += moveY_;
    phase_ += 16;
    nowX_ += angle_;
    scaleY += scaleStep_;
    if (++i_ == 9) {
        scaleStep_ = -scaleStep_;
        i_ = 0;
    }
    if (y > 500) gotoAndStop(2);
}

void FlowerShowerMc::frame2() {
    if (Clip* l = childByName("flowerMc")) l->gotoAndStop(5);
    removeFrameHandler(&FlowerShowerMc::fall);
    addFrameHandlerOnce(this, &FlowerShowerMc::leave);
}

void FlowerShowerMc::leave() {
    if (auto p = parentObject_.get()) p->removeChild(this);
    parentObject_.reset();
}

FlowerShowerMcAni_227::FlowerShowerMcAni_227(const ClipInit& init) : Clip(init) { script(1, &FlowerShowerMcAni_227::frame1); }

WB_REGISTER_CLIP(FlowerShowerMc);
WB_REGISTER_CLIP(FlowerShowerMcAni_227);

}  // namespace wb
