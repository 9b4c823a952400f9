#pragma once
#include <memory>

#include "attacks/families/families.h"

namespace wb {

// Kitty potter: two candles slide in at the side edges; a wizard flies from point to point in
// the upper part of the stage, shedding a star from its wand every 150 ms; each star spins and
// falls away behind it for a second.

// The wizard: a walker in x and y (goal x with a margin of 30, goal y from 132 + half its height
// to 240), facing its goal x. Its star timer runs from its first frame until it leaves, also
// during its exit, when it faces right whatever `muki` says.
class KittyPotterMc : public AttackActor {
public:
    explicit KittyPotterMc(const ClipInit& init);
    std::shared_ptr<Timer> myTimer2;  // the star timer

protected:
    void setUp() override;
    bool movesInY() const override { return true; }
    int chooseGoalY() override;
    void released() override;

private:
    void starTick();
};

// A star: a timeline loop of four pictures; its flight, started by the wizard, ends it: at the
// end of its drift it goes to its frame "6", which stops its detector, and it leaves the play
// screen at once, whether or not the wizard is still there. It has no timeUp, so its detector
// runs one hit cycle.
class KittyPotterStarMc : public AttackClip {
public:
    explicit KittyPotterStarMc(const ClipInit& init);
    // Drifts to `toX` turning to `toRotation` (1 s, "linear") while it falls to `toY` (1 s,
    // "easeInBack").
    void fly(double toX, double toRotation, double toY);

private:
    void frame1() { takeOwner(); }
    void loop() { gotoAndPlay("2"); }
    void frame6();
};

// A candle: a side prop that slides in to its place in 0.3 s and out again at 12 s; its flame
// `candleMc` goes to frame "5" at the end.
class KittyPotterCandle : public AttackProp {
protected:
    KittyPotterCandle(const ClipInit& init, double place, bool left);
    double outValue() override { return left_ ? -width() : 800 + width(); }

private:
    bool left_;
};

class KittyPotterCandleMcL : public KittyPotterCandle {
public:
    explicit KittyPotterCandleMcL(const ClipInit& init) : KittyPotterCandle(init, 30, true) {}
};

class KittyPotterCandleMcR : public KittyPotterCandle {
public:
    explicit KittyPotterCandleMcR(const ClipInit& init) : KittyPotterCandle(init, 770, false) {}
};

}  // namespace wb
