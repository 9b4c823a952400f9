#pragma once
#include <memory>

#include "attacks/families/families.h"
#include "attacks/shared/shared_clips.h"

namespace wb {

// A kitty-bros jumper: walks and makes big jumps; when its lifetime is over it dies where it
// stands, with a hop straight up and a fall out through the bottom of the stage.
class KittyBrosJumper : public AttackActor {
public:
    std::shared_ptr<Timer> moveTimer2;  // steps the death hop
    Sound deadSound;

protected:
    KittyBrosJumper(const ClipInit& init, bool left);
    void setUp() override;
    void startExit() override;
    void released() override;

private:
    void deathStep();
};

class KittyBrosMcL : public KittyBrosJumper {
public:
    explicit KittyBrosMcL(const ClipInit& init) : KittyBrosJumper(init, true) {}
};
class KittyBrosMcR : public KittyBrosJumper {
public:
    explicit KittyBrosMcR(const ClipInit& init) : KittyBrosJumper(init, false) {}
};

// The mouse: walks about close to the edges from half a second on, and runs off to the right.
class KittyBrosMouseMc : public AttackActor {
public:
    explicit KittyBrosMouseMc(const ClipInit& init);
};

// The ground strip and the backdrop: the shared strip's and backdrop's motions with their own
// pictures.
class KittyBrosGroundMc : public HurdleJumpGroundMc {
public:
    using HurdleJumpGroundMc::HurdleJumpGroundMc;
};
class KittyBrosBackMc : public KittyCannonBackMc {
public:
    using KittyCannonBackMc::KittyCannonBackMc;
};

}  // namespace wb
