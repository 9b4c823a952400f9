/*
 * Builds the numbers of spinning jumper twins and runs a mouse that dashes in, leaps and runs off
 * to the right. A frame handler drives the leap, so the clip can change frames in mid-air; landing
 * starts the run off, whose end sets timeUp and leads to the last frame.
 */
#include "trick_riders.h"

namespace wb {

ActorSpec trickRiderSpec(bool left, TrickRider rider) {
    ActorSpec s = jumperTwinSpec(left);
    s.jump.spinning = true;
    s.jump.spin = rider.spin;
    s.jump.floor = rider.floor;
    return s;
}

DashJumpMouse::DashJumpMouse(const ClipInit& init, DashJumpSpec numbers) : AttackClip(init), spec_(numbers) {
    script("1", &DashJumpMouse::frame1);
    script("2", &DashJumpMouse::frame2);
    script("4", &DashJumpMouse::frame4);
    script("6", &DashJumpMouse::frame6);
}

void DashJumpMouse::frame1() {
    stop();
    takeOwner();
    timeUp = 0;
    tween({.x = kDashX, .time = kDashTime, .delay = kDashDelay, .transition = Curve::Linear,
           .onComplete = cb(this, &DashJumpMouse::dashed)});
}

void DashJumpMouse::showPicture() {
    if (!spec_.pictureEndFrame) return;
    if (Clip* m = mouseMc()) m->gotoAndStop(spec_.pictureEndFrame);
}

void DashJumpMouse::dashed() {
    showPicture();
    gotoAndPlay("2");
}

void DashJumpMouse::frame2() {
    jumpSound = runtime().makeSound("JumpSound");
    jumpSound.play();
    dx = kJumpDx;
    dy = kJumpDy;
    addFrameHandler(this, &DashJumpMouse::jumpStep);
    // One second after take-off the clip leaves the loop of frames "3" and "4"; the jump handler
    // stays attached, so this does not cut the leap short.
    callLater(*this, 1, cb(this, [this] { gotoAndStop("5"); }));
}

// Moves first, then gravity.
void DashJumpMouse::jumpStep() {
    stepPositionFirst(kGravity);
    if (y <= spec_.landLine) return;
    y = spec_.landLine;
    // The handler must come off before the run off, or it would go on moving the clip against the
    // tween.
    removeFrameHandler(this, &DashJumpMouse::jumpStep);
    tween({.x = 800 + width(), .time = kDashTime, .transition = Curve::Linear, .onComplete = cb(this, &DashJumpMouse::ranOff)});
}

void DashJumpMouse::ranOff() {
    timeUp = 1;
    gotoAndStop("6");
}

void DashJumpMouse::frame4() {
    stop();
    if (timeUp == 0) gotoAndPlay("3");
}

void DashJumpMouse::frame6() {
    stop();
    showPicture();
    finish();
}

}  // namespace wb
