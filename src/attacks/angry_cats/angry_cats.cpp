/*
 * Stages a slingshot attack in which fire() only aims and reload() lets the ball go. Each ball
 * then flies by itself, x driven by its projectile flight and y by a frame handler. The hopping
 * cat runs its own loop of frame scripts.
 */
#include "angry_cats.h"

#include "engine/library.h"

namespace wb {

AngryCatsMc::AngryCatsMc(const ClipInit& init)
    : AttackLauncher(init, LauncherSpec{.forcedExit = true, .slideToX = 16, .firstWait = 0.5, .fireInFrame2 = true,
                                        .waitAfterFire = 0.3, .waitAfterReload = 1}) {}

void AngryCatsMc::fire() {
    if (Clip* m = miniCatMc()) {
        m->gotoAndStop("1");
        m->gotoAndStop("2");
    }
}

void AngryCatsMc::reload() {
    if (Clip* m = miniCatMc()) m->gotoAndStop("3");
    auto ball = spawn("AngryCatsBallMc");
    ball->x = kBallX;
    ball->y = kBallY;
    // mc1 changes only when placeNear succeeds, otherwise it keeps its previous value.
    if (placeNear(ball, 1)) mc1 = ball;
}

void AngryCatsMc::startExit() {
    if (Clip* m = miniCatMc()) m->gotoAndStop("3");
    AttackLauncher::startExit();
}

AngryCatsBallMc::AngryCatsBallMc(const ClipInit& init)
    : AttackProjectile(init, ProjectileSpec{.flightTime = 1.5, .flightCurve = Curve::Linear, .trailMs = 150}) {}

void AngryCatsBallMc::setUp() {
    moveX = static_cast<int>(800 + width());
    jumpSound = runtime().makeSound("JumpSound");
    jumpSound.play();
    dx = 0;
    // Gravity comes before each step, so the first one is -13: from y 249 the ball climbs 13 + 12
    // + ... + 1 = 91 points to 158, and is back at 249 after 27 frames.
    dy = -14;
    addFrameHandler(this, &AngryCatsBallMc::arc);
}

AngryCatsMouseMc::AngryCatsMouseMc(const ClipInit& init)
    : AttackProp(init, PropSlide{.axis = PropSlide::Axis::X, .in = 712, .outCurve = Curve::EaseInBack}) {}

AngryCatsMiniCatBall_257::AngryCatsMiniCatBall_257(const ClipInit& init) : InnerClip(init) {
    script("1", &AngryCatsMiniCatBall_257::frame1);
    script("2", &AngryCatsMiniCatBall_257::frame2);
    script("3", &AngryCatsMiniCatBall_257::frame3);
    script("4", &AngryCatsMiniCatBall_257::frame4);
}

void AngryCatsMiniCatBall_257::frame1() {
    takeOwner();
    // Read once, since the loop runs 2, 3, 2 without frame 1: every hop lands on the same whole
    // number.
    nowY = static_cast<int>(y);
}

void AngryCatsMiniCatBall_257::frame2() {
    stop();
    tween({.y = nowY - 24.0, .time = 0.2, .delay = 1, .transition = Curve::Linear});
    // The delay is the first tween's wait plus its rise, 1 + 0.2; a full hop cycle takes 1.7 s.
    tween({.y = static_cast<double>(nowY), .time = 0.5, .delay = 1.2, .transition = Curve::EaseOutBounce,
           .onComplete = cb(this, [this] { gotoAndStop("3"); })});
}

// Pending hops never run; one frame later it leaves its holder.
void AngryCatsMiniCatBall_257::frame4() {
    stop();
    finish();
}

WB_REGISTER_CLIP(AngryCatsMc);
WB_REGISTER_CLIP(AngryCatsMcAni_256);
WB_REGISTER_CLIP(AngryCatsBallMc);
WB_REGISTER_CLIP(AngryCatsMouseMc);
WB_REGISTER_CLIP(AngryCatsMiniCatBall_257);

}  // namespace wb
