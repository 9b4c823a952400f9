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

    // Sets `piece` on its way toward its `muki`.
    void launch(AttackClip& piece) const;
    // Whether `piece` has fallen below the bound while moving down.
    bool fallenOut(const AttackClip& piece) const { return piece.y > bound && piece.dy > 0; }
};

class ThrownPiece : public AttackProjectile {
protected:
    ThrownPiece(const ClipInit& init, ThrowSpec numbers, ProjectileSpec projectile = {});
    void startFlight() override;

private:
    void fly();
    ThrowSpec throw_;
};

// A self-testing thrown piece: moves as a thrown piece does and tests its plain hit area `hitMc`
// against both targets itself, each at most once while it lives (`SelfTest`).
//   "1" stops, takes its owner link, sets itself on its way and starts its test;
//   "2" (below its bound while moving down, or sent by `struck`) stops the test and `finish`es.
class SelfTestingPiece : public AttackClip {
public:
    SelfTest test;
    Clip* hitMc() const { return childByName("hitMc"); }

protected:
    SelfTestingPiece(const ClipInit& init, ThrowSpec numbers);
    virtual void setUp() {}  // frame "1", before the flight starts
    // A hit on target `which` (1 main, 2 party) has scored.
    virtual void struck(int which) { (void)which; }

private:
    void frame1();
    void frame2();
    void fly();
    void testTick();
    ThrowSpec throw_;
};

}  // namespace wb
