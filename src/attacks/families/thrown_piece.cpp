/*
 * Moves thrown pieces on a per-frame handler, with a ThrowSpec giving the launch and the test for
 * the end. Both kinds launch from muki and step alike; a projectile reports the end of its flight
 * to its base class, while a self-testing piece goes to its own end frame.
 */
#include "thrown_piece.h"

namespace wb {

ThrownPiece::ThrownPiece(const ClipInit& init, ThrowSpec numbers, ProjectileSpec projectile)
    : AttackProjectile(init, projectile), throw_(numbers) {}

void ThrowSpec::launch(AttackClip& piece) const {
    if (mirrors) piece.scaleX = piece.muki;
    piece.dx = stepX * piece.muki;
    piece.dy = startDy;
    piece.rot = spin * piece.muki;
}

void ThrownPiece::startFlight() {
    throw_.launch(*this);
    addFrameHandler(this, &ThrownPiece::fly);
}

void ThrownPiece::fly() {
    stepPositionFirst(throw_.gravity);
    // The check follows the step, so dy already includes this frame's gravity: with gravity 6, a
    // piece past the bound at dy -6 goes on at dy 0 and ends one frame later at dy 6.
    if (throw_.fallenOut(*this)) flightEnded();
}

SelfTestingPiece::SelfTestingPiece(const ClipInit& init, ThrowSpec numbers) : AttackClip(init), throw_(numbers) {
    script("1", &SelfTestingPiece::frame1);
    script("2", &SelfTestingPiece::frame2);
}

void SelfTestingPiece::frame1() {
    stop();
    takeOwner();
    setUp();
    throw_.launch(*this);
    addFrameHandler(this, &SelfTestingPiece::fly);
    test.start(this, &SelfTestingPiece::testTick);
}

void SelfTestingPiece::fly() {
    stepPositionFirst(throw_.gravity);
    if (throw_.fallenOut(*this)) gotoAndStop("2");
}

// The main target first, then, in the same test, the party target: a piece over both scores on
// both.
void SelfTestingPiece::testTick() {
    test.eachTargetOnce([this](int which) { return hitIfOverlapping(hitMc(), which); },
                        [this](int which) { struck(which); });
}

void SelfTestingPiece::frame2() {
    stop();
    test.stop();
    finish();
}

}  // namespace wb
