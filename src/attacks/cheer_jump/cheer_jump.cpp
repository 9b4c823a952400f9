/*
 * Drives two jumping cheerleaders, their body clip, a running mouse and the pompoms thrown in the
 * air. The shared base counts the steps of a jump and throws on one of them, while the left
 * cheerleader also owns the flower shower and must end it.
 */
#include "cheer_jump.h"

#include "engine/library.h"

namespace wb {

namespace {

// Only the left twin replaces the refill list; the right one keeps what jumperTwinSpec gives.
ActorSpec cheerleader(bool left) {
    ActorSpec s = jumperTwinSpec(left);
    if (left) s.refill = {0.3, 0.6, 0.9};
    return s;
}

ActorSpec mouse() {
    ActorSpec s;
    s.opening = 0.6;
    s.refill = {0.7, 0.9, 1.1};
    s.turns = false;
    return s;
}

}  // namespace

CheerJumpCheerleader::CheerJumpCheerleader(const ClipInit& init, ActorSpec numbers, const char* pompomLook)
    : AttackActor(init, std::move(numbers)), look_(pompomLook) {}

// The count goes back to zero before the base starts the move. Without this it would run on past 5
// and only the first jump would throw.
void CheerJumpCheerleader::startMove() {
    i = 0;
    AttackActor::startMove();
}

void CheerJumpCheerleader::jumpStepped() {
    // Only the fifth step passes, so a jump throws one pair, and a jump of fewer than five steps
    // throws none.
    if (++i != 5) return;
    // A thrower at (300, 400) releases its pompoms at x 264 and 336, both at y 325.
    throwPompom(x - 36, y - 75, -1);
    throwPompom(x + 36, y - 75, 1);
    if (Clip* body = miniCatMc())
        if (Clip* figure = body->childByName("miniCatMc2")) figure->gotoAndStop("2");
}

// Each pompom goes directly in front of the thrower, so the second lies behind the first.
void CheerJumpCheerleader::throwPompom(double atX, double atY, int direction) {
    auto pompom = spawnAs<CheerJumpPomPomMc>("CheerJumpPomPomMc");
    pompom->x = atX;
    pompom->y = atY;
    // A pompom that could not be placed gets neither direction nor look.
    if (!placeNear(pompom, 1)) return;
    pompom->muki = direction;
    if (Clip* l = pompom->childByName("pompomMc")) l->gotoAndStop(look_);
}

CheerJumpMcL::CheerJumpMcL(const ClipInit& init) : CheerJumpCheerleader(init, cheerleader(true), "1") {}
CheerJumpMcR::CheerJumpMcR(const ClipInit& init) : CheerJumpCheerleader(init, cheerleader(false), "2") {}

// The flowers fall on top of the whole play screen.
void CheerJumpMcL::setUp() {
    if (Clip* s = screenClip()) flowerShower.start(*this, *s);
}

void CheerJumpMcL::startExit() {
    flowerShower.stop();
    CheerJumpCheerleader::startExit();
}

// Stops the shower again for a clip released without reaching its exit. After a normal exit this
// is the second call, so stop must tolerate repeats, and also a shower that never started.
void CheerJumpMcL::released() {
    flowerShower.stop();
    CheerJumpCheerleader::released();
}

CheerJumpMcLAni_315::CheerJumpMcLAni_315(const ClipInit& init) : InnerClip(init) {
    script("1", &CheerJumpMcLAni_315::walking);
    script("2", &CheerJumpMcLAni_315::jumping);
}

void CheerJumpMcLAni_315::showWalk(bool shown) {
    if (Clip* walk = childByName("miniCatMc")) walk->visible = shown;
}

void CheerJumpMcLAni_315::walking() {
    stop();
    showWalk(true);
}

void CheerJumpMcLAni_315::jumping() {
    stop();
    showWalk(false);
}

// The walk cycle is finished even while hidden, since it may still be stepping when the end comes
// in mid-jump.
void CheerJumpMcLAni_315::end() {
    if (auto* walk = child<LoopingAnimator>("miniCatMc")) walk->finish();
}

CheerJumpMouseMc::CheerJumpMouseMc(const ClipInit& init) : AttackActor(init, mouse()) {}

CheerJumpPomPomMc::CheerJumpPomPomMc(const ClipInit& init)
    : ThrownPiece(init, ThrowSpec{.stepX = 12, .startDy = -30, .spin = 30}) {}

WB_REGISTER_CLIP(CheerJumpMcL);
WB_REGISTER_CLIP(CheerJumpMcR);
WB_REGISTER_CLIP(CheerJumpMcLAni_315);
WB_REGISTER_CLIP(CheerJumpMcLAni2_316);
WB_REGISTER_CLIP(CheerJumpMouseMc);
WB_REGISTER_CLIP(CheerJumpMouseMcAni_323);
WB_REGISTER_CLIP(CheerJumpPomPomMc);

}  // namespace wb
