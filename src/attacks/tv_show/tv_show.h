#pragma once
#include "attacks/families/families.h"
#include "root/clip_kinds.h"

namespace wb {

// TV show: a TV set slides in and stands at x 586; at 4 s two jet-powered mini cats burst out
// of it and dart about the upper middle of the stage until 7.5 s after they came out.
class TvShowMc : public AttackProp {
public:
    explicit TvShowMc(const ClipInit& init);
    Ref<Clip> mc1, mc2;  // the flyers

protected:
    void setUp() override;
    double outValue() override { return x + 800 + width(); }
    void released() override;

private:
    void frame2();
    void release();
};

// The TV's picture: frames 2 to 7 in turn, 150 ms each; "9" the clean-up.
class TvShowMcAni2_365 : public LoopingAnimator {
public:
    explicit TvShowMcAni2_365(const ClipInit& init) : LoopingAnimator(init, 150, 8) {}
};

// The flyers: actors that move in x and y for 7.5 s, then shoot off their own side.
class TvShowFlyer : public AttackActor {
protected:
    TvShowFlyer(const ClipInit& init, bool left);
    bool movesInY() const override { return true; }
    int chooseGoalY() override;
    double exitDistance() override { return 800 + width(); }

private:
    double topMargin_;
};

class TvShowMiniCatMcL : public TvShowFlyer {
public:
    explicit TvShowMiniCatMcL(const ClipInit& init) : TvShowFlyer(init, true) {}
};
class TvShowMiniCatMcR : public TvShowFlyer {
public:
    explicit TvShowMiniCatMcR(const ClipInit& init) : TvShowFlyer(init, false) {}
};

}  // namespace wb
