#include "get_trophy.h"

#include "engine/library.h"

namespace wb {

namespace {
constexpr double kTrophyFloor = -210;  // where each of the trophy's hops ends, in the cat
}

GetTrophyMc::GetTrophyMc(const ClipInit& init)
    : AttackActor(init, ActorSpec{.opening = 0.5, .refill = attack::kLeftRefill, .turns = false}) {}

void GetTrophyMc::setUp() {
    trophyMcMoveY = -8;
    addFrameHandler(this, &GetTrophyMc::bob);
    if (Clip* s = screenClip()) flowerShower.start(*this, *s);
}

// A hop of 8 frames, 12 points high: the speed grows by 2 a frame and turns back at the floor.
void GetTrophyMc::bob() {
    Clip* t = trophyMc();
    if (!t) return;
    trophyMcMoveY += 2;
    t->y += trophyMcMoveY;
    if (t->y > kTrophyFloor) {
        t->y = kTrophyFloor;
        trophyMcMoveY = -trophyMcMoveY;
    }
}

// Flowers already falling finish their fall.
void GetTrophyMc::exitEnded() {
    flowerShower.stop();
    finish();
}

GetTrophyPoleMcL::GetTrophyPoleMcL(const ClipInit& init)
    : AttackProp(init, PropSlide{.axis = PropSlide::Axis::X, .in = 0}) {}
GetTrophyPoleMcR::GetTrophyPoleMcR(const ClipInit& init)
    : AttackProp(init, PropSlide{.axis = PropSlide::Axis::X, .in = 800}) {}
GetTrophyGroundMc::GetTrophyGroundMc(const ClipInit& init)
    : AttackProp(init, PropSlide{.axis = PropSlide::Axis::Y, .in = 480}) {}

WB_REGISTER_CLIP(GetTrophyMc);
WB_REGISTER_CLIP(GetTrophyPoleMcL);
WB_REGISTER_CLIP(GetTrophyPoleMcR);
WB_REGISTER_CLIP(GetTrophyGroundMc);

}  // namespace wb
