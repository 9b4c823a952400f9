#include "fish_item.h"

#include <cmath>

#include "engine/library.h"
#include "engine/runtime.h"
#include "placed_look.h"
#include "play_screen.h"
#include "root/mechanisms.h"

namespace wb {

ItemMc_85::ItemMc_85(const ClipInit& init) : Clip(init) {
    script("1", &ItemMc_85::frame1);
    script("2", &ItemMc_85::frame2);
    script("3", &ItemMc_85::frame3);
    script("4", &ItemMc_85::frame4);
    script("5", &ItemMc_85::frame5);
    script("6", &ItemMc_85::frame6);
    script("7", &ItemMc_85::frame7);
    script("8", &ItemMc_85::frame8);
}

// Hidden until the clock sends the first visit.
void ItemMc_85::frame1() {
    stop();
    if (parent()) parentObject = ownerLink<Play_67>(*this);
    visible = false;
    Runtime& rt = runtime();
    timerSound = rt.makeSound("TimerSound");
    fishDownSound = rt.makeSound("FishDownSound");
    fishUpSound = rt.makeSound("FishUpSound");
}

// Hidden again after a drop or a catch; the hit area is back in the fish for the next visit.
void ItemMc_85::frame2() {
    stop();
    visible = false;
    if (Clip* h = hitMc()) h->y = kHitRestY;
}

// A visit: in at the top, a 2-second stay, the shines turning from their placed look.
void ItemMc_85::frame3() {
    Runtime& rt = runtime();
    visible = true;
    x = std::ceil(rt.r() * 506) + 147;
    moveTimeList = {0.25, 0.5};
    timerSound.play();
    tween({.y = 42, .time = 0.2, .transition = Curve::Linear});
    cancelStay();
    remakeTimer(myTimer, 2000, 1);
    myTimer->onTick(this, &ItemMc_85::stayEnd);
    myTimer->start();
    if (Clip* s = restorePlacedLook(*this, "fishShineMc")) s->tween({.rotation = 120, .time = 6, .transition = Curve::Linear});
    if (Clip* s = restorePlacedLook(*this, "fishShineMc2")) s->tween({.rotation = -120, .time = 6, .transition = Curve::Linear});
}

// The next wander leg: a goal and one of the two leg times.
void ItemMc_85::frame4() {
    Runtime& rt = runtime();
    moveX = static_cast<int>(std::ceil(rt.r() * 506) + 147);
    moveTime = static_cast<int>(std::floor(rt.r() * 2));
    if (moveTime > 1) moveTime = 1;
}

void ItemMc_85::frame5() {
    stop();
    double t = moveTimeList.empty() ? 0.25 : moveTimeList[static_cast<size_t>(moveTime)];
    tween({.x = static_cast<double>(moveX), .time = t, .onComplete = cb(this, &ItemMc_85::legEnd)});
}

void ItemMc_85::legEnd() { gotoAndPlay("4"); }

void ItemMc_85::stayEnd() { gotoAndStop("6"); }

// The drop: the wander stops where it is; down to the middle, a rest, then up and away.
void ItemMc_85::frame6() {
    stop();
    pauseTweens();
    cancelStay();
    fishDownSound.play();
    tween({.y = 228, .time = 0.5, .transition = Curve::EaseOutBounce});
    callLater(*this, 2.0, cb(this, &ItemMc_85::dropEnd));
}

void ItemMc_85::dropEnd() {
    fishUpSound.play();
    tween({.y = 0, .time = 0.5, .transition = Curve::EaseInBack, .onComplete = cb(this, &ItemMc_85::catchRiseEnd)});
}

// Caught: whatever the visit still had to do is dropped; the fish rises away and hides.
void ItemMc_85::frame7() {
    stop();
    pauseTweens();
    cancelStay();
    if (Clip* h = hitMc()) h->y = kHitAwayY;
    tween({.y = 0, .time = 0.5, .delay = 0.2, .transition = Curve::EaseInBack, .onComplete = cb(this, &ItemMc_85::catchRiseEnd)});
    makeBurst();
}

void ItemMc_85::catchRiseEnd() { gotoAndStop("2"); }

// The hand-over comes long after the last visit; should one still run, it ends here too.
void ItemMc_85::frame8() {
    stop();
    pauseTweens();
    cancelStay();
    addFrameHandlerOnce(this, &ItemMc_85::dropRefs);
}

void ItemMc_85::dropRefs() {
    myTimer.reset();
    parentObject.reset();
    timerSound = Sound();
    fishDownSound = Sound();
    fishUpSound = Sound();
    fishImpactMc.reset();
    runtime().collectGarbage();
}

void ItemMc_85::cancelStay() {
    if (!myTimer) return;
    myTimer->removeTick(this, &ItemMc_85::stayEnd);
    myTimer->stop();
}

// The catch burst, directly above the party backdrop: it grows and turns, fades, and is removed.
void ItemMc_85::makeBurst() {
    Clip* screen = parent();
    if (!screen || !runtime().library().has("FishImpactMc")) return;
    auto burst = runtime().create("FishImpactMc");
    burst->x = x;
    burst->y = y - 57;
    burst->alpha = 0.9;
    burst->scaleX = 0;
    burst->scaleY = 0;
    screen->addChild(burst);
    if (Clip* back = screen->childByName("backMc"))
        screen->setChildIndex(burst.get(), std::min(screen->getChildIndex(back) + 1, screen->numChildren() - 1));
    fishImpactMc = burst;
    Ref<Clip> made = burst;
    burst->tween({.scaleX = 5, .scaleY = 5, .rotation = 90, .time = 0.8, .transition = Curve::Linear,
                  .onComplete = cb(this, [this, made] {
                      if (auto b = made.lock()) b->removeFromParent();
                      if (fishImpactMc == made.get()) fishImpactMc.reset();
                  })});
    burst->tween({.alpha = 0, .time = 0.3, .delay = 0.5, .transition = Curve::Linear});
}

WB_REGISTER_CLIP(ItemMc_85);

}  // namespace wb
