#pragma once
#include "attacks/families/families.h"

namespace wb {

// Totem pole: a mini cat runs to and fro along the ground line carrying a thrower that hurls a
// spear ahead of it once in every cycle of its arm; a bonfire slides in on the left, a totem on
// the right, and a ground strip rises under them. The runner and its spears score.

// The runner: a plain walker with one hit detector; its thrower `shotMc` keeps its own rhythm.
class TotemPoleMc : public AttackActor {
public:
    explicit TotemPoleMc(const ClipInit& init);
    Clip* shotMc() const { return childByName("shotMc"); }
};

// The thrower: draws a wait t (1.1, 1.3 or 1.5 s) and plays on; each cycle lasts t + 0.3 s. 0.3 s
// into it its cat `miniCatMc` throws a spear ahead of the runner; at t it rests again. A cycle
// begun before its own lifetime ends still throws.
class TotemPoleMcAni_168 : public InnerActor {
public:
    explicit TotemPoleMcAni_168(const ClipInit& init);
    Clip* miniCatMc() const { return childByName("miniCatMc"); }

protected:
    void phaseOut() override;

private:
    void throwSpear();
};

// A spear: flies 800 points along the runner's facing in 1 s, scoring through its two hit
// detectors on the way.
class TotemPoleSpearMc : public AttackProjectile {
public:
    explicit TotemPoleSpearMc(const ClipInit& init);
};

// The bonfire, a left side prop: in to x 99, out to x = -width; its flames `fireMc` end with it.
class TotemPoleFireMc : public AttackProp {
public:
    explicit TotemPoleFireMc(const ClipInit& init);

protected:
    double outValue() override { return -width(); }
};

// The totem, a right side prop: in to x 677, out to x = 800 + width.
class TotemPoleTotemMc : public AttackProp {
public:
    explicit TotemPoleTotemMc(const ClipInit& init);

protected:
    double outValue() override { return 800 + width(); }
};

}  // namespace wb
