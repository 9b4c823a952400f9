#include "tv_show.h"

#include <cmath>

#include "engine/library.h"

namespace wb {

TvShowMc::TvShowMc(const ClipInit& init)
    : AttackProp(init, PropSlide{.axis = PropSlide::Axis::X, .in = 586, .time = 0.5, .outTime = 0.6, .outCurve = Curve::EaseInBack},
                 attack::kActorLifetimeMs, "3") {
    setEndFrames({{"tvMc", "9"}});
    script("2", &TvShowMc::frame2);
}

// At 4 s the mini cats leave the screen and come out as the flyers.
void TvShowMc::setUp() {
    callLater(*this, 4, cb(this, [this] {
                  if (Clip* m = childByName("miniCatMc")) m->gotoAndStop("9");
                  if (currentFrameLabel() != "3") gotoAndStop("2");
              }));
}

void TvShowMc::frame2() {
    stop();
    release();
}

// The left flyer is placed first, so the right one lies behind it; both just in front of the TV.
void TvShowMc::release() {
    auto left = spawn("TvShowMiniCatMcL");
    left->x = 499;
    left->y = 423;
    placeAtAnchor(left, Anchor::Ground, 2);
    mc1 = left;
    auto right = spawn("TvShowMiniCatMcR");
    right->x = 673;
    right->y = 423;
    right->scaleX = -1;
    placeAtAnchor(right, Anchor::Ground, 2);
    mc2 = right;
}

void TvShowMc::released() {
    mc1.reset();
    mc2.reset();
}

namespace {
ActorSpec flyer(bool left) {
    ActorSpec s = twinSpec(left);
    s.lifetimeMs = 7500;
    s.endFrames = {{"miniCatMc", "5"}, {"jetMc", "4"}};
    return s;
}
}  // namespace

TvShowFlyer::TvShowFlyer(const ClipInit& init, bool left) : AttackActor(init, flyer(left)), topMargin_(left ? 132 : 135) {}

// Between m + h/2 and half the stage's height.
int TvShowFlyer::chooseGoalY() {
    double h = height();
    return static_cast<int>(std::ceil(runtime().r() * (kStageHeight / 2 - (topMargin_ + h / 2))) + topMargin_ + h / 2);
}

WB_REGISTER_CLIP(TvShowMc);
WB_REGISTER_CLIP(TvShowMcAni2_365);
WB_REGISTER_CLIP(TvShowMiniCatMcL);
WB_REGISTER_CLIP(TvShowMiniCatMcR);

}  // namespace wb
