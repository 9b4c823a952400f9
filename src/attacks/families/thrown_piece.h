#pragma once
#include "families.h"

namespace wb {

// A thrown piece: a projectile on a per-frame mover, position first (x += dx, y += dy, turn by
// rot, then dy += gravity), thrown toward `muki`, which its thrower sets before its first frame.
// Its path ends once it falls below its bound while moving down: the end of its flight (timeUp 1),
// after which its poll loop takes it to "4", or a piece without hit areas goes to its end frame at
// once (`ProjectileSpec::endsAtFlight`); it leaves one frame later.
struct ThrowSpec {
    int stepX = 0;     // dx = stepX x muki
    int startDy = 0;
    int spin = 0;      // rot = spin x muki
    int gravity = 6;
    double bound = 500;
    bool mirrors = false;  // scaleX := muki
};

class ThrownPiece : public AttackProjectile {
protected:
    ThrownPiece(const ClipInit& init, ThrowSpec numbers, ProjectileSpec projectile = {});
    void startFlight() override;

private:
    void fly();
    ThrowSpec throw_;
};

}  // namespace wb
