#pragma once
#include <memory>

#include "attacks/families/families.h"

namespace wb {

// A POW burst: a 0.3 s scale pulse (0.6 to 1.2 and back, "linear") whose end sets timeUp; its
// poll loop then takes it to "4", which stops its hit detector, and it leaves one frame later.
// `PowMc` scores through its detector while it pulses; `PowMc2` has no hit area.
class PowMc : public AttackClip, public TimeUpHolder {
public:
    explicit PowMc(const ClipInit& init);

private:
    void frame1();
    void frame3() { pollLoop(*this, *this); }
    void frame4();
};

class PowMc2 : public PowMc {
public:
    using PowMc::PowMc;
};

// A smoke puff: springs toward full size on a 100 ms tick while it fades out after 0.3 s over
// 1 s; then it leaves. It lies where its spawner dropped it.
class AngryCatsSmokeMc : public AttackClip {
public:
    explicit AngryCatsSmokeMc(const ClipInit& init);
    std::shared_ptr<Timer> springTimer;

private:
    void frame1();
    void frame2();
    void spring();
};

// The backdrop of a few attacks: drops from y 0 to the ground line and rises back at 12 s.
class KittyCannonBackMc : public AttackProp {
public:
    explicit KittyCannonBackMc(const ClipInit& init);

protected:
    double outValue() override { return 0; }
};

// The ground strip: rises to y 480 and sinks back below the stage at 12 s.
class HurdleJumpGroundMc : public AttackProp {
public:
    explicit HurdleJumpGroundMc(const ClipInit& init);

protected:
    double outValue() override { return 480 + height(); }
};

// The left side prop, a railing: slides in to x 0 and out to x = -width at 12 s.
class McTwistRailingMc : public AttackProp {
public:
    explicit McTwistRailingMc(const ClipInit& init);

protected:
    double outValue() override { return -width(); }
};

// The right side prop, a pole: slides in to x 758 and out to x = 800 + width at 12 s.
class McTwistPoleMc : public AttackProp {
public:
    explicit McTwistPoleMc(const ClipInit& init);

protected:
    double outValue() override { return 800 + width(); }
};

// An explosion with one hit detector: five frames on a 75 ms step timer; half faded on its
// fourth; on its fifth its detector stops, and it leaves one frame later. Having no timeUp, its
// detector scores for one hit cycle only.
class ExplosionMc : public AttackClip {
public:
    explicit ExplosionMc(const ClipInit& init);
    std::shared_ptr<Timer> stepTimer;

private:
    void frame1();
    void frame4() { alpha = 0.5; }
    void frame5();
    void step() { nextFrame(); }
};

// An impact picture: shown for 0.2 s, then it leaves.
class ImpactMc : public AttackClip {
public:
    explicit ImpactMc(const ClipInit& init);

private:
    void frame1();
    void frame2();
};

// The hits spark that a target lock drops on each hit (combo rush, fish gun): its first picture
// for 0.2 s, then its second growing to 1.5 times while it fades out over 0.2 s; then it leaves.
class ComboRushHitsMc : public AttackClip {
public:
    explicit ComboRushHitsMc(const ClipInit& init);

private:
    void frame1();
    void frame2();
};

}  // namespace wb
