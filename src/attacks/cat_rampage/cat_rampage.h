#pragma once
#include "attacks/families/families.h"

namespace wb {

// Cat rampage: a big cat slides in at the left edge and fires shots straight along the stage to
// the right, one every 0.5 to 0.7 s; a mini cat and a mouse ride to random spots and make a small
// jump at the end of every ride. Only the shots score.

// The big cat: after 0.3 s it slides in to x 0 in 0.3 s on the tween engine's default curve;
// "2" waits a time from its bag (0.2, 0.3, 0.4, each once in every three), "3" fires a shot at
// (x + 228, y - 192) directly in front of itself with `ImpactSound` and 0.3 s later aims again
// while timeUp is 0, else leaves ("4": back out to x = -width in 0.3 s "linear").
class CatRampageMc : public AttackLauncher {
public:
    explicit CatRampageMc(const ClipInit& init);
    ShuffleBag<double> moveTimeList;
    double moveTime = 0;
    static constexpr double kShotDx = 228, kShotDy = -192;

protected:
    void setUp() override;
    void fire() override;
    double waitAfterReload() override;
    void released() override;
};

// A shot: x on by 800 in 1 s "linear"; its three hit detectors score during the flight; at its
// end its picture `shotMc` shows its end frame "4".
class CatRampageShotMc : public AttackProjectile {
public:
    explicit CatRampageShotMc(const ClipInit& init);
    Clip* shotMc() const { return childByName("shotMc"); }

protected:
    void setUp() override { moveX = static_cast<int>(x + 800); }
};

// The riders: small jumpers that enter from the left and leave to the right; at the end of the
// exit their figure goes to its clean-up frame.
class CatRampageRunner : public AttackActor {
protected:
    CatRampageRunner(const ClipInit& init, double opening, std::vector<double> refill, const char* figure,
                     const char* figureCleanup);
};

class CatRampageMiniCatMc : public CatRampageRunner {
public:
    explicit CatRampageMiniCatMc(const ClipInit& init)
        : CatRampageRunner(init, 0.3, {0.3, 0.4, 0.5}, "miniCatMc", "4") {}
};
class CatRampageMouseMc : public CatRampageRunner {
public:
    explicit CatRampageMouseMc(const ClipInit& init) : CatRampageRunner(init, 0.5, {0.4, 0.5, 0.6}, "mouseMc", "5") {}
};

}  // namespace wb
