#pragma once
#include "attacks/families/families.h"
#include "play/angry_flame.h"
#include "root/clip_kinds.h"

namespace wb {

// Burn rope: a rope slides in across the stage at y 270, two tightrope walkers walk to and fro
// on it and leave after 10 s and 10.3 s, flames burn along the bottom for 12 s, and at 11 s a
// fire runs along the rope while the rope is wiped away.

// The walkers: walkers with a delayed first walk that leave to the right on a "linear" exit.
class BurnRopeMc : public AttackActor {
public:
    explicit BurnRopeMc(const ClipInit& init);

protected:
    BurnRopeMc(const ClipInit& init, int lifetimeMs, double startDelay);
};
class BurnRopeMc2 : public BurnRopeMc {
public:
    explicit BurnRopeMc2(const ClipInit& init) : BurnRopeMc(init, 10300, 1) {}
};

// The rope: slides from x = -width/2 to 400 in 0.5 s and stays ("2"); its 11 s lifetime sends it
// to "3", where the fire `fireMc` runs to x 424 and the mask `maskMc` over the rope's picture to
// x 939 in 1.5 s (the rope's own coordinates), wiping the rope away from its left end; then the
// fire ends and the rope leaves one frame later. It has no slide out.
class BurnRopeRopeMc : public AttackProp {
public:
    explicit BurnRopeRopeMc(const ClipInit& init);
    Clip* fireMc() const { return childByName("fireMc"); }
    Clip* maskMc() const { return childByName("maskMc"); }
    static constexpr double kFireTo = 424, kMaskTo = 939, kBurnTime = 1.5;

protected:
    void slideIn() override;
    void slideOut() override;  // the burn
};

// The fire on the burning rope: a flicker at the frame rate, "4" its end.
class BurnRopeFireMc : public TimelineLoop {
public:
    explicit BurnRopeFireMc(const ClipInit& init) : TimelineLoop(init, 3, "4") {}
};

// The flames along the bottom: the angry flame, burning for 12 s.
class FlameMc : public AngryFlameMc {
public:
    explicit FlameMc(const ClipInit& init) : AngryFlameMc(init, 12000) {}
};

}  // namespace wb
