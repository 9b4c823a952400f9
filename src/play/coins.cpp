#include "coins.h"

#include <cmath>

#include "engine/library.h"
#include "engine/runtime.h"

namespace wb {

CoinMc::CoinMc(const ClipInit& init) : Clip(init) {
    script(1, &CoinMc::frame1);
    script(3, &CoinMc::frame3);
    script("4", &CoinMc::frame4);
}

Clip* CoinMc::fistOf(Clip& play) {
    Clip* c = play.childByName("playerMc");
    // Down two holders to the pose that holds the fist; some poses place no such holder.
    for (int depth = 0; c && depth < 2; ++depth) c = c->childIfAny("playerMc");
    return c ? c->childByName("hitMc") : nullptr;
}

// Set-up at the first frame event after the drop: the fall, the exit that follows it whatever
// happens meanwhile, the magnet and the catch test; then the poll loop.
void CoinMc::frame1() {
    Runtime& rt = runtime();
    if (parent()) parentObject = ownerLink<Play_67>(*this);
    timeUp = 0;
    mukiList = {-1, 1};
    tween({.y = kFallEndY, .time = 0.6, .transition = Curve::EaseInCubic, .onComplete = cb(this, &CoinMc::stopMagnet)});
    size_t side = std::min<size_t>(1, static_cast<size_t>(std::floor(rt.r() * 2)));
    double exitX = x + 120 * mukiList[side];
    tween({.x = exitX, .time = 0.3, .delay = 0.6, .transition = Curve::Linear});
    tween({.y = 480 + height(), .time = 0.3, .delay = 0.6, .transition = Curve::EaseInBack, .onComplete = cb(this, &CoinMc::exitEnd)});
    addFrameHandler(this, &CoinMc::magnet);
    coinSound = rt.makeSound("CoinSound");
    hit = false;
    remakeTimer(hitTimer, 66, 0);
    hitTimer->onTick(this, &CoinMc::catchTest);
    hitTimer->start();
}

// The poll loop: frames 2 and 3 repeat while the coin is in play.
void CoinMc::frame3() {
    stop();
    if (timeUp == 0) gotoAndPlay(2);
    else gotoAndStop("4");
}

void CoinMc::exitEnd() { timeUp = 1; }

// While it falls, a coin near the fist (within 150 to either side and up to 150 above it) moves
// a fifth of the way toward the fist's x.
void CoinMc::magnet() {
    Play_67* play = parentObject.get();
    Clip* fist = play ? fistOf(*play) : nullptr;
    if (!fist) return;
    Point f = play->stageToLocal(fist->localToStage({0, 0}));
    if (x > f.x - 150 && x < f.x + 150 && y > f.y - 150 && y < f.y) x += (f.x - x) / 5;
}

void CoinMc::stopMagnet() { removeFrameHandler(this, &CoinMc::magnet); }

// Only a coin still in play can be caught: once its exit or its flight has ended it is out.
void CoinMc::catchTest() {
    if (hit || timeUp != 0) return;
    Play_67* play = parentObject.get();
    Clip* fist = play ? fistOf(*play) : nullptr;
    Clip* area = hitMc();
    if (!fist || !area || !area->hitTestObject(*fist)) return;
    hit = true;
    stopMagnet();
    hitTimer->removeTick(this, &CoinMc::catchTest);
    hitTimer->stop();
    coinSound.play();
    pauseTweens();  // the fall and the exit never resume
    tween({.y = kCaughtRiseY, .time = 0.3, .transition = Curve::Linear});
    tween({.x = kScoreX, .y = kScoreY, .alpha = 0.5, .time = 0.2, .delay = 0.3, .transition = Curve::Linear,
           .onComplete = cb(this, &CoinMc::arrive)});
}

// At the score display: 5 points to the score (the party score is left alone) and the combo step
// of an arriving point.
void CoinMc::arrive() {
    if (Play_67* play = parentObject.get()) {
        play->scoreNum += kPoints;
        play->dispScore();
        if (Clip* window = play->childByName("comboTimeMc")) window->gotoAndStop("4");
        play->dispCombo();
    }
    timeUp = 1;
}

void CoinMc::frame4() {
    stop();
    if (Clip* spin = coinMc()) spin->gotoAndStop("7");
    if (hitTimer) {
        hitTimer->removeTick(this, &CoinMc::catchTest);
        hitTimer->stop();
    }
    addFrameHandlerOnce(this, &CoinMc::leave);
}

void CoinMc::leave() {
    stopMagnet();
    removeFromParent();
    parentObject.reset();
    hitTimer.reset();
    coinSound = Sound();
}

WB_REGISTER_CLIP(CoinMc);

}  // namespace wb
