#include "thrown_piece.h"

namespace wb {

ThrownPiece::ThrownPiece(const ClipInit& init, ThrowSpec numbers, ProjectileSpec projectile)
    : AttackProjectile(init, projectile), throw_(numbers) {}

void ThrownPiece::startFlight() {
    if (throw_.mirrors) scaleX = muki;
    dx = throw_.stepX * muki;
    dy = throw_.startDy;
    rot = throw_.spin * muki;
    addFrameHandler(this, &ThrownPiece::fly);
}

void ThrownPiece::fly() {
    stepPositionFirst(throw_.gravity);
    if (y > throw_.bound && dy > 0) flightEnded();
}

}  // namespace wb
