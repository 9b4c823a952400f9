/*
 * Keeps a clip on one target: after a dash it repeats timed turns, each reading the target,
 * placing the clip and testing for a hit, until timeUp is set and it exits. One timer, made in
 * frame "1", serves the turns; they only attach and detach its tick handler, so frame "1" must run
 * before frame "3".
 */
#include "target_lock.h"

#include <cmath>


namespace wb {

TargetLock::TargetLock(const ClipInit& init, TargetLockSpec numbers) : AttackClip(init), spec_(numbers) {
    script("1", &TargetLock::frame1);
    script("2", &TargetLock::aim);
    script("3", &TargetLock::frame3);
    script("4", &TargetLock::frame4);
}

Clip* TargetLock::target() const {
    AttackStage* p = stage();
    return p ? p->target(spec_.target) : nullptr;
}

double TargetLock::targetX() const {
    Clip* t = target();
    return t ? t->x : x;
}

void TargetLock::frame1() {
    stop();
    startTimeUp(this, spec_.lifetimeMs);
    tween({.x = targetX() + spec_.dashDx, .y = spec_.dashY, .time = 0.1, .transition = Curve::Linear,
           .onComplete = cb(this, [this] { gotoAndPlay("2"); })});
    turnHit() = false;
    remakeTimer(hitTimer, kTestMs, 0);
    hitTimer->onTick(this, &TargetLock::test);
    hitTimer->start();
}

// At most one hit a turn, through the target's own hit area.
void TargetLock::test() {
    follow();
    if (turnHit()) return;
    if (!hitIfOverlapping(childByName("hitMc"), spec_.target)) return;
    mc1 = dropHitsSpark(targetX());
    turnHit() = true;
}

std::shared_ptr<Clip> TargetLock::dropHitsSpark(double targetX) {
    Random& r = runtime().random();
    // Gives -1, 0 or 1: a draw of 0.5 becomes floor(1.5) - 1 = 0, a draw of 0.9 becomes floor(2.7)
    // - 1 = 1.
    auto grid = [&r] { return static_cast<int>(std::floor(r.next() * 3)) - 1; };
    auto spark = spawn("ComboRushHitsMc");
    int k = grid();
    int m = grid();
    spark->x = targetX + 6 * k;
    spark->y = 277 + 6 * m;
    if (!placeNear(spark, 1)) return nullptr;
    return spark;
}

void TargetLock::frame3() {
    stop();
    takePlace();
    // Clears a hit scored during the dash or the previous turn, which would otherwise block this
    // turn's test.
    turnHit() = false;
    hitTimer->onTick(this, &TargetLock::test);
    callLater(*this, kTurn, cb(this, &TargetLock::turnEnded));
}

// Between two turns (one frame) the clip neither follows nor tests.
void TargetLock::turnEnded() {
    if (timeUp == 0) {
        hitTimer->removeTick(this, &TargetLock::test);
        gotoAndPlay("2");
        return;
    }
    lastTurnEnded();
    gotoAndStop("4");
}

void TargetLock::frame4() {
    stop();
    // The last turn leaves its handler attached, so it comes off here, before the exit tween
    // starts.
    if (hitTimer) hitTimer->removeTick(this, &TargetLock::test);
    startExit();
}

void TargetLock::startExit() {
    tween({.x = x + spec_.exitSide * (800 + width()), .time = attack::kExitTime, .transition = attack::kExitCurve,
           .onComplete = cb(this, [this] { finish(); })});
}

}  // namespace wb
