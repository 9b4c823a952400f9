#include "fruit_slash.h"

#include <cmath>
#include <string>

#include "engine/library.h"

namespace wb {

namespace {

ActorSpec cat(bool apple) {
    ActorSpec s = jumperTwinSpec(apple);
    s.turns = false;
    s.posesFigure = false;
    if (apple) s.endFrames = {{"miniCatMc", "5"}};
    return s;
}

constexpr int kThrowMs = 750;
constexpr int kThrows = 14;

// The kinds shown by a fruit's picture: frame k for kind k.
void showKind(Clip& piece, int kind) {
    if (Clip* f = piece.childByName("fruitMc")) f->gotoAndStop(std::to_string(kind));
}

}  // namespace

FruitSlashCat::FruitSlashCat(const ClipInit& init, ActorSpec numbers) : AttackActor(init, std::move(numbers)) {}

void FruitSlashCat::tookOff() {
    if (Clip* f = miniCatMc()) f->gotoAndStop("2");
}

// ---- the apple cat and its fruit

FruitSlashAppleMc::FruitSlashAppleMc(const ClipInit& init) : FruitSlashCat(init, cat(true)) {}

void FruitSlashAppleMc::setUp() {
    fruitList = ShuffleBag<int>({1, 2, 3, 4}, ShuffleBag<int>::Refill::Whole);
    i = 0;
    remakeTimer(myTimer2, kThrowMs, kThrows);
    myTimer2->onTick(this, &FruitSlashAppleMc::throwOne);
    myTimer2->onComplete(this, &FruitSlashAppleMc::volley);
    myTimer2->start();
}

void FruitSlashAppleMc::throwOne() {
    int kind = fruitList.draw(runtime().random());
    double step = 6 * std::ceil(runtime().random().next() * 50);
    if (i == 0) {
        throwFruit(step + 100, 1, kind);
        i = 1;
    } else {
        throwFruit(step + 400, -1, kind);
        i = 0;
    }
}

void FruitSlashAppleMc::volley() {
    throwFruit(100, 1, 1);
    throwFruit(350, -1, 2);
    throwFruit(450, 1, 3);
    throwFruit(700, -1, 4);
}

// From just below the stage; each later fruit lies behind the earlier ones, in front of the cat.
void FruitSlashAppleMc::throwFruit(double atX, int facing, int kind) {
    auto fruit = spawnAs<FruitSlashFruitMc>("FruitSlashFruitMc");
    fruit->x = atX;
    fruit->y = 480 + fruit->height();
    fruit->muki = facing;
    fruit->fruitNum = kind;
    showKind(*fruit, kind);
    placeNear(fruit, 1);
}

void FruitSlashAppleMc::startExit() {
    if (myTimer2) myTimer2->removeTick(this, &FruitSlashAppleMc::throwOne);
    FruitSlashCat::startExit();
}

void FruitSlashAppleMc::released() {
    FruitSlashCat::released();
    myTimer2.reset();
}

FruitSlashOrangeMc::FruitSlashOrangeMc(const ClipInit& init) : FruitSlashCat(init, cat(false)) {}

// Its figure holds the picture whose end frame ends it.
void FruitSlashOrangeMc::endInnerClips() {
    FruitSlashCat::endInnerClips();
    if (Clip* f = miniCatMc())
        if (Clip* pic = f->childByName("miniCatMc")) pic->gotoAndStop("5");
}

// ---- pieces

FruitSlashFruitMc::FruitSlashFruitMc(const ClipInit& init)
    : FruitSlashPiece(init, ThrowSpec{.stepX = 18, .startDy = -68, .spin = 30, .gravity = 6, .mirrors = true}) {}

void FruitSlashFruitMc::struck(int) {
    cut();
    gotoAndStop("2");
}

// One half flies back, the other on; the one flying on lies directly in front of the fruit.
void FruitSlashFruitMc::cut() {
    auto back = spawnAs<FruitSlashFruitMc2>("FruitSlashFruitMc2");
    back->x = x - 24 * muki;
    back->y = y + 6;
    back->muki = -muki;
    back->scaleX = muki;
    showKind(*back, fruitNum);
    placeNear(back, 1);
    auto on = spawnAs<FruitSlashFruitMc2>("FruitSlashFruitMc3");
    on->x = x + 18 * muki;
    on->y = y;
    on->muki = muki;
    on->scaleX = muki;
    showKind(*on, fruitNum);
    placeNear(on, 1);
}

FruitSlashFruitMc2::FruitSlashFruitMc2(const ClipInit& init)
    : FruitSlashPiece(init, ThrowSpec{.stepX = 12, .startDy = -24, .spin = 15, .gravity = 10}) {}

WB_REGISTER_CLIP(FruitSlashAppleMc);
WB_REGISTER_CLIP(FruitSlashOrangeMc);
WB_REGISTER_CLIP(FruitSlashFruitMc);
WB_REGISTER_CLIP(FruitSlashFruitMc2);
WB_REGISTER_CLIP(FruitSlashFruitMc3);

}  // namespace wb
