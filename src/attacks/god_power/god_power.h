#pragma once
#include "attacks/families/families.h"

namespace wb {

// The god power set: a god-power cat walks to the centre, calls up a flying mini cat and sends
// stones shooting up from below the stage, with a wave on either side. No party draws it; the
// clips run as they would once created.

// The god-power cat: walks in to x 400, then wanders (margin 16, never turns) while its stone
// timer sends up 22 stones, alternately in the left and the right half.
class GodPowerMc : public AttackActor {
public:
    explicit GodPowerMc(const ClipInit& init);
    ShuffleBag<int> stoneList;  // stone looks
    int i = 0;                  // side of the next stone: 0 left, 1 right
    std::shared_ptr<Timer> myTimer2;  // the stone timer
    Ref<Clip> mc1;              // the flying mini cat

protected:
    void setUp() override;
    bool entrance() override { return true; }
    void startExit() override;
    void released() override;

private:
    void callUp();
    void stoneTick();
    bool stonesOn_ = true;
};

// The flying mini cat: an actor cycle in x and y for 10.5 s.
class GodPowerMiniCatMc : public AttackActor {
public:
    explicit GodPowerMiniCatMc(const ClipInit& init);

protected:
    bool movesInY() const override { return true; }
    int chooseGoalY() override;
};

// A stone: rises from below the stage to above it in 3 s ("easeInExpo"), scoring as it goes.
class GodPowerStoneMc : public AttackProjectile {
public:
    explicit GodPowerStoneMc(const ClipInit& init);

protected:
    void startFlight() override;
};

// The waves: side props at the left and the right edge.
class GodPowerWaveMcL : public AttackProp {
public:
    explicit GodPowerWaveMcL(const ClipInit& init);

protected:
    double outValue() override { return -width(); }
};
class GodPowerWaveMcR : public AttackProp {
public:
    explicit GodPowerWaveMcR(const ClipInit& init);

protected:
    double outValue() override { return 800 + width(); }
};

}  // namespace wb
