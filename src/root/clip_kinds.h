#pragma once
#include <memory>
#include <string>

#include "engine/clip.h"
#include "engine/timer.h"

namespace wb {

// A timeline loop: plays at the frame rate from frame 1; its jump frame plays on from frame 1
// (or `backTo`) again, so it is never seen; its end frame stops it. It does not remove itself.
class TimelineLoop : public Clip {
public:
    TimelineLoop(const ClipInit& init, int jumpFrame, const char* endFrame, int backTo = 1);
    // Sends the loop to its end frame, where it stops.
    void finish() { gotoAndStop(endFrame_); }

protected:
    virtual void atEnd() {}

private:
    void jump();
    void end();
    std::string endFrame_;
    int backTo_;
};

// A looping animator: frame 1 stops and starts a repeating timer of its period; each tick steps
// one frame; the jump frame goes straight back to frame 2; the clean-up frame (the frame after
// the jump frame), sent by the owner, ends the ticking and, one frame later, drops the timer.
// It never removes itself. Taken off the stage, it stops ticking too.
class LoopingAnimator : public Clip {
public:
    LoopingAnimator(const ClipInit& init, int periodMs, int jumpFrame);
    void finish() { gotoAndStop(cleanupFrame_); }
    int cleanupFrame() const { return cleanupFrame_; }
    bool ticking() const { return timer_ && timer_->running(); }

protected:
    virtual void setUp() {}

private:
    void frame1();
    void tick();
    void jump();
    void cleanup();
    void dropTimer();
    int periodMs_;
    int jumpFrame_;
    int cleanupFrame_;
    std::shared_ptr<Timer> timer_;
};

// Counter digit that pops each time it shows a new digit.
class CountScorePlayMc_99 : public Clip {
public:
    explicit CountScorePlayMc_99(const ClipInit& init);

private:
    void frame1() { stop(); }
    void digit();
};

// Counter digit hidden on its blank frame; the first 0 straight after the blank frame stays hidden.
class CountScorePlayMc2_98 : public Clip {
public:
    explicit CountScorePlayMc2_98(const ClipInit& init);

private:
    void frame1();
    void zero();
    void digit();
    bool firstZero_ = false;
};

}  // namespace wb
