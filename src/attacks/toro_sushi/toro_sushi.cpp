#include "toro_sushi.h"

#include <cmath>

#include "engine/library.h"

namespace wb {

namespace {
ActorSpec sushiCat(bool left) {
    ActorSpec s = twinSpec(left);
    s.turns = false;
    s.endFrames = {{"miniCatMc", "5"}};
    return s;
}
}  // namespace

ToroSushiCat::ToroSushiCat(const ClipInit& init, bool left) : AttackActor(init, sushiCat(left)), left_(left) {}

// 6 to 132 points beyond the cat's own edge, on a 6-point grid.
int ToroSushiCat::chooseGoal() {
    int k = static_cast<int>(std::ceil(runtime().r() * 22));
    return left_ ? -6 * k : 800 + 6 * k;
}

void ToroSushiCat::startExit() {
    tween({.x = startX_, .time = 0.5, .transition = Curve::Linear, .onComplete = cb(this, [this] { exitEnded(); })});
}

ToroSushiTableMc::ToroSushiTableMc(const ClipInit& init) : AttackProp(init, PropSlide{.axis = PropSlide::Axis::Y, .in = 480}) {}

// About 83 points a second, ending just as the 12 s tick sends the counter down.
void ToroSushiTableMc::setUp() { tween({.x = 1770, .time = 11.7, .delay = 0.3, .transition = Curve::Linear}); }

WB_REGISTER_CLIP(ToroSushiMcL);
WB_REGISTER_CLIP(ToroSushiMcR);
WB_REGISTER_CLIP(ToroSushiTableMc);

}  // namespace wb
