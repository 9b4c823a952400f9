#pragma once
#include <array>

#include "attacks/families/families.h"
#include "root/clip_kinds.h"

namespace wb {

// The ghost cat: drifts to random points in the middle band of the stage with four fireballs
// circling it. Only its picture turns toward its goal; the orbit and the hit detectors never
// mirror.
class BakeNekoMc : public AttackActor {
public:
    explicit BakeNekoMc(const ClipInit& init);
    static constexpr int radius = 105;
    // The fireballs' angles (the phases, in degrees): 0, 90, 180 and 270 at the start, 12 more
    // every frame.
    std::array<Sway, 4> orbit;
    Clip* fireMc(int k) const;  // k 1..4

protected:
    void setUp() override;
    // Its moves go in x and y together and end with the y move.
    bool movesInY() const override { return true; }
    int chooseGoalY() override;
    void face(int goal) override;
    void startExit() override;
    void endInnerClips() override;

private:
    void orbitStep();
};

// A fireball of the ghost: a timeline loop over its frames 2 and 3 with a hit detector that
// reaches the targets through the ghost.
class BakeNekoFireMc_287 : public TimelineLoop {
public:
    explicit BakeNekoFireMc_287(const ClipInit& init);
    Ref<Clip> parentObject;

private:
    void frame1() { parentObject = ownerLink<Clip>(*this); }
    void atEnd() override { parentObject.reset(); }
};

// The ghost's picture: two frames in turn, 150 ms each.
class BakeNekoMcAni_286 : public LoopingAnimator {
public:
    explicit BakeNekoMcAni_286(const ClipInit& init) : LoopingAnimator(init, 150, 4) {}
};

// The praying mini cat: walks to and fro on the ground without turning.
class BakeNekoNenbutsuMc : public AttackActor {
public:
    explicit BakeNekoNenbutsuMc(const ClipInit& init);
};

// The curtain: slides in to the centre, and out to the right at 12 s.
class BakeNekoCurtainMc : public AttackProp {
public:
    explicit BakeNekoCurtainMc(const ClipInit& init);

protected:
    double outValue() override { return 800 + width() / 2; }
};

}  // namespace wb
