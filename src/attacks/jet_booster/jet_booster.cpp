#include "jet_booster.h"

#include <cmath>

#include "engine/library.h"

namespace wb {

namespace {
// The two enter from the same side and leave the same way: only their bags differ.
ActorSpec booster(bool first) {
    ActorSpec s = twinSpec(first);
    s.turns = false;
    s.exitSide = 1;
    s.endFrames = {{"miniCatMc", "5"}, {"jetMc", "4"}};
    return s;
}
}  // namespace

JetBoosterCat::JetBoosterCat(const ClipInit& init, bool first) : AttackActor(init, booster(first)) {}

// Goals in a fixed box, x 94 to 707 and y 163 to 282, whatever the clip's size.
int JetBoosterCat::chooseGoal() { return static_cast<int>(std::ceil(runtime().r() * 614) + 93); }
int JetBoosterCat::chooseGoalY() { return static_cast<int>(std::ceil(runtime().r() * 120) + 162); }

// Four tweens together: the jet flickers out and back, the booster shoots 800 to the right, and
// the jet's last fade ends the clip.
void JetBoosterCat::startExit() {
    Clip* jet = jetMc();
    tween({.x = x + 800, .time = 0.6, .transition = Curve::EaseInBack});
    if (!jet) {
        callLater(*this, 0.9, cb(this, [this] { exitEnded(); }));
        return;
    }
    jet->tween({.alpha = 0, .time = 0.1, .transition = Curve::Linear});
    jet->tween({.alpha = 1, .time = 0.2, .delay = 0.2, .transition = Curve::Linear});
    jet->tween({.alpha = 0, .time = 0.3, .delay = 0.6, .transition = Curve::Linear,
                .onComplete = cb(this, [this] { exitEnded(); })});
}

WB_REGISTER_CLIP(JetBoosterMc);
WB_REGISTER_CLIP(JetBoosterMc2);

}  // namespace wb
