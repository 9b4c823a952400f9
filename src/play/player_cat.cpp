/*
 * Runs the player's cat as three nested clips: the cat steers by tilt, the punch loop inside it
 * tests the fist against the targets and the fish, and the pose animation inside that alternates
 * two punch poses. Each finds its owner through parentObject, and the costume and timeUp are read
 * up that chain. The play screen drives the cat by frame label: "2" starts it, "4" is time-up and
 * "6" the end. A fish catch travels back up, from the loop to the cat's frame "5" and on to the
 * play screen's catPartyEvent().
 */
#include "player_cat.h"

#include "engine/library.h"
#include "fish_item.h"
#include "root/game_root.h"
#include "root/mechanisms.h"
#include "targets.h"

namespace wb {

// ---- the player cat

NekoPlayMc_87::NekoPlayMc_87(const ClipInit& init) : Clip(init) {
    script(1, &NekoPlayMc_87::frame1);
    script("2", &NekoPlayMc_87::frame2);
    script(3, &NekoPlayMc_87::frame3);
    script("4", &NekoPlayMc_87::frame4);
    script("5", &NekoPlayMc_87::frame5);
    script("6", &NekoPlayMc_87::frame6);
}

NekoPlayMc2_89* NekoPlayMc_87::punchLoop() const { return child<NekoPlayMc2_89>("playerMc"); }

// The play screen links its root only in its own set-up, which runs after its children's.
int NekoPlayMc_87::costume() const {
    Play_67* play = parentObject.get();
    if (!play) return 0;
    GameRoot* root = play->root();
    if (!root) root = dynamic_cast<GameRoot*>(play->parent());
    return root ? root->cosplayNum : 0;
}

void NekoPlayMc_87::frame1() {
    stop();
    // The link comes before the costume: costume() reads it and falls back to 0 without it.
    parentObject = ownerLink<Play_67>(*this);
    if (Clip* body = childByName("playerMc")) wearCostume(*body, costume());
    timeUp = 0;
    jumpSound = runtime().makeSound("JumpSound");
    moveSwitch = 0;
    muki = 1;
    if (Clip* face = angryFaceMc()) face->visible = false;
}

void NekoPlayMc_87::frame2() {
    Accelerometer& acc = runtime().accelerometer();
    if (acc.isSupported()) {
        // The old handler goes first, so that running this frame again does not leave two and
        // double every step. frame4() and frame6() take the handler off.
        acc.removeUpdate(this);
        acc.setRequestedUpdateInterval(kUpdateMs);
        acc.onUpdate(this, [this](AccelReading r) { tilt(r); });
    }
    play();
}

// Walk-in: right whatever the tilt. Steering: 22 points toward the sign of the x reading alone
// (negative: right), resting at the edges; a level reading changes nothing.
void NekoPlayMc_87::tilt(AccelReading r) {
    if (moveSwitch == 0) {
        x += kStep;
        // The reading that passes kWalkInEnd only flips the switch; steering begins with the next
        // one.
        if (x > kWalkInEnd) moveSwitch = 1;
        return;
    }
    if (r.x < 0) {
        // The limit is tested before the step, so from exactly kRightLimit the cat still takes a
        // full step; the next reading to the right then sets it to kRightEdge.
        x = x <= kRightLimit ? x + kStep : kRightEdge;
        muki = 1;
        scaleX = muki;
    } else if (r.x > 0) {
        x = x >= kLeftLimit ? x - kStep : kLeftEdge;
        muki = -1;
        scaleX = muki;
    }
}

// Time-up: the fist stops at once, steering ends, and the cat walks to its closing place.
void NekoPlayMc_87::frame4() {
    if (Clip* face = angryFaceMc()) face->visible = false;
    if (Clip* loop = childByName("playerMc"); loop && loop->hasLabel("4")) loop->gotoAndStop("4");
    // Steering must end before the tween starts, or tilt() would go on changing x while the tween
    // moves it.
    runtime().accelerometer().removeUpdate(this);
    scaleX = x > kClosingX ? -1 : 1;
    tween({.x = kClosingX, .time = 0.5, .onComplete = cb(this, [this] { scaleX = 1; })});
}

// The fish catch: party time starts, and the caught fish is flung away.
void NekoPlayMc_87::frame5() {
    if (Play_67* play = parentObject.get()) play->catPartyEvent();
    jumpSound.play();
    flingFish();
    gotoAndStop(3);
}

void NekoPlayMc_87::flingFish() {
    Play_67* play = parentObject.get();
    if (!play) return;
    auto fish = runtime().create("ItemDustMc");
    // The fish starts in front of the cat and flies back past it. Facing right at x = 300 it goes
    // from 375 to 135; facing left, from 225 to 465.
    fish->x = x + 75 * muki;
    fish->y = y + 159;
    fish->scaleX = muki;
    play->addChild(fish);
    Clip* f = fish.get();
    f->tween({.x = f->x - 240 * muki, .rotation = -720.0 * muki, .time = 0.8, .transition = Curve::Linear});
    // Runs alongside the x tween for the same 0.8 s. EaseInBack first pulls away from its goal, so
    // the fish rises a little before it falls below the stage, where it is removed.
    f->tween({.y = 480 + f->width(), .time = 0.8, .transition = Curve::EaseInBack, .onComplete = cb(f, [f] { f->removeFromParent(); })});
    mc1 = fish;
}

void NekoPlayMc_87::frame6() {
    runtime().accelerometer().removeUpdate(this);
    addFrameHandlerOnce(this, &NekoPlayMc_87::dropRefs);
}

void NekoPlayMc_87::dropRefs() {
    parentObject.reset();
    mc1.reset();
    jumpSound = Sound();
    runtime().collectGarbage();
}

// ---- the punch loop

NekoPlayMc2_89::NekoPlayMc2_89(const ClipInit& init) : HitCycle(init, kTestMs) { script("5", &NekoPlayMc2_89::frame5); }

// The name playerMc recurs at each depth: in the cat it is this loop, here it is the pose, and in
// the pose it is a body. Null when the current frame has no pose, and testTick() then tests
// nothing.
Clip* NekoPlayMc2_89::fist() const {
    Clip* pose = childByName("playerMc");
    return pose ? pose->childByName("hitMc") : nullptr;
}

void NekoPlayMc2_89::setOwner() { parentObject = ownerLink<NekoPlayMc_87>(*this); }

// Until the flags are cleared, each of the three can be struck only once, however many ticks the
// fist overlaps it.
void NekoPlayMc2_89::clearHits() {
    hit = false;
    hit2 = false;
    hit3 = false;
}

// The main target, then the party target, then the fish; a catch runs the whole party start
// before the fish is sent to its caught frame.
void NekoPlayMc2_89::testTick() {
    NekoPlayMc_87* cat = parentObject.get();
    Play_67* play = cat ? cat->parentObject.get() : nullptr;
    Clip* hand = fist();
    if (!play || !hand) return;
    if (!hit) {
        auto* target = play->child<TargetPlayMc_69>("targetMc");
        hit = overlapsHitArea(hand, target);
        if (hit) target->hitShot();
    }
    if (!hit2) {
        auto* target2 = play->child<TargetPlayMc2_70>("targetMc2");
        hit2 = overlapsHitArea(hand, target2);
        if (hit2) target2->hitShot();
    }
    if (!hit3) {
        auto* fish = play->child<ItemMc_85>("itemMc");
        Clip* area = fish ? fish->hitMc() : nullptr;
        hit3 = area && hand->hitTestObject(*area);
        if (hit3) {
            cat->gotoAndStop("5");
            fish->gotoAndStop("7");
        }
    }
}

// A lost owner ends the cycle just as time-up does.
bool NekoPlayMc2_89::cycleGoesOn() {
    NekoPlayMc_87* cat = parentObject.get();
    return cat && cat->timeUp == 0;
}

void NekoPlayMc2_89::stopCycle() {
    // The fist is moved while this frame's pose can still be found; after the frame change fist()
    // may return null.
    if (Clip* hand = fist()) hand->y = kFistAwayY;
    gotoAndStop("4");
}

void NekoPlayMc2_89::ended() {
    NekoPlayMc_87* cat = parentObject.get();
    if (Clip* body = childByName("playerMc3")) wearCostume(*body, cat ? cat->costume() : 0);
}

void NekoPlayMc2_89::frame5() { addFrameHandlerOnce(this, &NekoPlayMc2_89::dropRefs); }

void NekoPlayMc2_89::dropRefs() {
    parentObject.reset();
    hitTimer.reset();
    myTimer.reset();
    runtime().collectGarbage();
}

// ---- the pose animation

PlayerPlayMcAni_90::PlayerPlayMcAni_90(const ClipInit& init) : Clip(init) {
    script(1, &PlayerPlayMcAni_90::frame1);
    script(2, &PlayerPlayMcAni_90::frame2);
    script(3, &PlayerPlayMcAni_90::frame3);
    script(4, &PlayerPlayMcAni_90::frame4);
    script("5", &PlayerPlayMcAni_90::frame5);
}

void PlayerPlayMcAni_90::wear(const char* body) {
    NekoPlayMc2_89* loop = parentObject.get();
    NekoPlayMc_87* cat = loop ? loop->parentObject.get() : nullptr;
    if (Clip* b = childByName(body)) wearCostume(*b, cat ? cat->costume() : 0);
}

// The sound is made ready before the first pose, so that every pose sounds alike.
void PlayerPlayMcAni_90::frame1() {
    stop();
    parentObject = ownerLink<NekoPlayMc2_89>(*this);
    wear("playerMc");
    // Two ticks make one round: frame 2 to 3, then 3 to 4, where frame4() goes back to 2 or ends
    // the animation.
    remakeTimer(myTimer, kPoseMs, 2);
    myTimer->onTick(this, &PlayerPlayMcAni_90::nextFrame);
    nyaSound = runtime().makeSound("NyaSound");
    nyaSound_channel = nyaSound.play();
    nyaSound_channel.stop();
    gotoAndStop(2);
}

// Stopping the last cry first keeps quick punches from sounding over each other.
void PlayerPlayMcAni_90::nya() {
    nyaSound_channel.stop();
    nyaSound_channel = nyaSound.play(0, 1);
}

void PlayerPlayMcAni_90::frame2() {
    parentObject = ownerLink<NekoPlayMc2_89>(*this);
    wear("playerMc");
    if (Clip* hand = childByName("hitMc")) hand->x = kFistX1;
    nya();
    if (myTimer) {
        // The previous round used up both ticks, so the count is cleared before the timer starts
        // again.
        myTimer->reset();
        myTimer->start();
    }
}

void PlayerPlayMcAni_90::frame3() {
    wear("playerMc2");
    if (Clip* hand = childByName("hitMc")) hand->x = kFistX2;
    nya();
}

// Holds no pose of its own: it either begins the next round or, at time-up or without an owner,
// goes to the end frame.
void PlayerPlayMcAni_90::frame4() {
    NekoPlayMc2_89* loop = parentObject.get();
    NekoPlayMc_87* cat = loop ? loop->parentObject.get() : nullptr;
    if (cat && cat->timeUp == 0) gotoAndStop(2);
    else gotoAndStop("5");
}

void PlayerPlayMcAni_90::frame5() {
    if (myTimer) {
        // With the tick removed, a late nextFrame() cannot move the clip off its end frame before
        // the links are dropped.
        myTimer->removeTick(this, &PlayerPlayMcAni_90::nextFrame);
        myTimer->stop();
    }
    addFrameHandlerOnce(this, &PlayerPlayMcAni_90::dropRefs);
}

void PlayerPlayMcAni_90::dropRefs() {
    parentObject.reset();
    myTimer.reset();
    nyaSound = Sound();
    runtime().collectGarbage();
}

WB_REGISTER_CLIP(NekoPlayMc_87);
WB_REGISTER_CLIP(NekoPlayMc2_89);
WB_REGISTER_CLIP(PlayerPlayMcAni_90);

}  // namespace wb
