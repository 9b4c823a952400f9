#include "star_dust.h"

#include <cmath>

#include "engine/library.h"

namespace wb {

StarDustAddChildMc::StarDustAddChildMc(const ClipInit& init) : AttackClip(init) {
    script("1", &StarDustAddChildMc::frame1);
    script("2", &StarDustAddChildMc::frame2);
}

void StarDustAddChildMc::frame1() {
    stop();
    takeOwner();
    startLifetime(11000, &StarDustAddChildMc::leave);
    impactSound = runtime().makeSound("ImpactSound");
    i = 0;
    remakeTimer(dustTimer, 1000, 0);
    dustTimer->onTick(this, &StarDustAddChildMc::dustTick);
    dustTimer->start();
    n = 0;
    remakeTimer(starTimer, 500, 0);
    starTimer->onTick(this, &StarDustAddChildMc::starTick);
    starTimer->start();
}

void StarDustAddChildMc::leave() { gotoAndStop("2"); }

void StarDustAddChildMc::dustTick() { drop("StarDustMc", i); }

void StarDustAddChildMc::starTick() {
    impactSound.play();
    drop("StarDustStarMc", n);
}

// From the left band first, then the right, in turn; just above the top edge; directly in front
// of the launcher, behind every piece still falling.
void StarDustAddChildMc::drop(const char* symbol, int& band) {
    auto piece = spawn(symbol);
    double grid = 6 * std::ceil(runtime().r() * 66);
    piece->x = band == 0 ? grid - 250 : grid + 150;
    band = band == 0 ? 1 : 0;
    piece->y = -piece->height() / 2;
    placeNear(piece, 1);
}

// At 11 s: spawn ticks until the next frame still spawn; then the launcher goes.
void StarDustAddChildMc::frame2() {
    stop();
    onNextFrame(this, &StarDustAddChildMc::leaveNow);
}

void StarDustAddChildMc::leaveNow() { finishNow(); }

void StarDustAddChildMc::released() { impactSound = Sound(); }

// ---- falling piece

StarDustPiece::StarDustPiece(const ClipInit& init) : AttackClip(init) {
    script("1", &StarDustPiece::frame1);
    script("3", &StarDustPiece::frame3);
    script("4", &StarDustPiece::frame4);
}

void StarDustPiece::frame1() {
    startTimeUp(this, 1500, &StarDustPiece::fallEnded);
    double h = height();
    tween({.x = x + 480 + h, .y = 480 + h, .time = 1.5, .transition = Curve::Linear});
}

void StarDustPiece::fallEnded() {
    timeUp = 1;
    gotoAndStop("4");
}

void StarDustPiece::frame4() {
    stop();
    finish();
}

WB_REGISTER_CLIP(StarDustAddChildMc);
WB_REGISTER_CLIP(StarDustMc);
WB_REGISTER_CLIP(StarDustStarMc);

}  // namespace wb
