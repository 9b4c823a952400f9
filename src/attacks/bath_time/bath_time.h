#pragma once
#include "attacks/families/bobbing.h"
#include "root/clip_kinds.h"

namespace wb {

// Bath time: a bathtub with a bathing mini cat stands on the ground at x 592 and blows a soap
// bubble every second, from its left and its right half in turn; it scores nothing.
class BathTimeMc : public AttackProp {
public:
    explicit BathTimeMc(const ClipInit& init);
    int i = 0;  // side of the next bubble: 0 left, 1 right
    std::shared_ptr<Timer> bubbleTimer;

protected:
    void setUp() override;
    double outValue() override { return x + 800 + width(); }
    void slidOut() override;
    void released() override;

private:
    void blow();
    void leave();
};

// The bathing mini cat: frames 2 and 3, 150 ms each; "5" the clean-up.
class BathTimeMcAni_385 : public LoopingAnimator {
public:
    explicit BathTimeMcAni_385(const ClipInit& init) : LoopingAnimator(init, 150, 4) {}
};

// A bubble: rises 6 points a frame with a 20-point sway (5 degrees a frame) until it has left the
// top of the stage by its own width.
class BathTimeBubbleMc : public DriftingPiece {
public:
    explicit BathTimeBubbleMc(const ClipInit& init)
        : DriftingPiece(init, DriftSpec{.step = -6, .amplitude = 20, .phaseStep = -5}) {}

protected:
    bool gone() const override { return y < -width(); }
};

}  // namespace wb
