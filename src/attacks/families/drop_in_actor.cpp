/*
 * Gives an AttackActor a vertical entrance and exit around the usual walk.
 */
#include "drop_in_actor.h"

namespace wb {

DropInActor::DropInActor(const ClipInit& init, ActorSpec numbers, DropSpec drop)
    : AttackActor(init, std::move(numbers)), drop_(drop) {}

// AttackActor makes this sound for jumpers only; the drop and the hoist need it for any actor.
void DropInActor::setUp() { jumpSound = runtime().makeSound("JumpSound"); }

bool DropInActor::entrance() {
    jumpSound.play();
    tween({.y = drop_.dropY, .time = drop_.dropTime, .transition = Curve::EaseOutBack});
    droppingIn();
    // With the default times the walk starts 0.2 s after the drop ends.
    callLater(*this, drop_.walkAfter, cb(this, [this] { beginCycle(); }));
    return true;
}

void DropInActor::startExit() {
    jumpSound.play();
    tween({.y = drop_.hoistY, .time = drop_.hoistTime, .transition = Curve::EaseInBack,
           .onComplete = cb(this, [this] { exitEnded(); })});
}

}  // namespace wb
