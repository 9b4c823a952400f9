#pragma once
#include <memory>

#include "engine/clip.h"
#include "engine/timer.h"

namespace wb {

// A flower shower: a repeating 231 ms timer that drops one FlowerShowerMc at y 0 on top of the
// clip where the flowers fall, alternately in the right half (first) and the left half. The
// runner owns the timer, so the shower ends with it at the latest.
class FlowerShower {
public:
    FlowerShower() = default;
    FlowerShower(const FlowerShower&) = delete;
    FlowerShower& operator=(const FlowerShower&) = delete;
    // The tick calls into this object: it ends the ticking when it goes.
    ~FlowerShower() { stop(); }
    // Starting again ends the shower already running, so that one shower never drops twice a tick.
    void start(Clip& runner, Clip& fallIn);
    void stop();  // flowers already falling finish their fall
    bool running() const { return timer_ && timer_->running(); }
    int flowerShowerSwitch = 0;

private:
    void tick();
    std::shared_ptr<Timer> timer_;
    Ref<Clip> runner_;
    Ref<Clip> fallIn_;
};

// One falling flower.
class FlowerShowerMc : public Clip {
public:
    explicit FlowerShowerMc(const ClipInit& init);
    int drift() const { return angle_; }

private:
    void frame1();
    void frame2();
    void fall();
    void leave();
    Ref<Clip> parentObject_;
    int moveY_ = 8, amp_ = 24, phase_ = 0, nowX_ = 0, angle_ = 0, i_ = 0;
    double scaleStep_ = -0.2;
};

// The flower's look: frames 1 to 4, clean-up frame 5.
class FlowerShowerMcAni_227 : public Clip {
public:
    explicit FlowerShowerMcAni_227(const ClipInit& init);

private:
    void frame1() { stop(); }
};

}  // namespace wb
