#pragma once
#include "attacks/families/families.h"
#include "root/clip_kinds.h"

namespace wb {

// Play chess: a mini cat plays chess on the right of the ground for the length of the party.
// It slides in to x 586, stays while its animator plays, and at 11.5 s leaves to the right by
// 800 + its width from where it stands. It has no hit area: it never scores.
class PlayChessMc : public AttackProp {
public:
    explicit PlayChessMc(const ClipInit& init);

protected:
    double outValue() override { return x + 800 + width(); }
};

// The playing cat: eight pictures, 500 ms each; clean-up frame "11".
class PlayChessMcAni_303 : public LoopingAnimator {
public:
    explicit PlayChessMcAni_303(const ClipInit& init) : LoopingAnimator(init, 500, 10) {}
};

}  // namespace wb
