#include "play_screen.h"

#include <climits>
#include <cmath>

#include "engine/library.h"
#include "engine/runtime.h"
#include "anger_meter.h"
#include "fish_item.h"
#include "player_cat.h"
#include "root/clip_kinds.h"
#include "spawn_table.h"
#include "targets.h"

namespace wb {

// The 16 time-up riders in their fixed order.
static const char* const kRiders[16] = {
    "MiniCatStopCopterMc", "MiniCatStopSkateboardMc", "MiniCatStopBmxMc", "MiniCatStopBakeNekoMc",
    "MiniCatStopSegwayMc", "MiniCatStopChairMc",      "MiniCatStopZombieMc", "MiniCatStopNinjaMc",
    "MiniCatBeeMc",        "MiniCatJetSkateMc",       "MiniCatJetpackMc",    "MiniCatBagMc",
    "MiniCatSleepMc",      "MiniCatChefMc",           "MiniCatStopHotChickMc", "MiniCatOrangeMc"};

Play_67::Play_67(const ClipInit& init) : Clip(init) {
    script(1, &Play_67::setUp);
    script(2, &Play_67::cleanUpFrame);
}

// Sounds the play screen started end with it: the theme and the party jingle never outlive a game.
Play_67::~Play_67() {
    themeSongSound_channel.stop();
    stopPartyTimeSound();
}

TargetPlayMc_69* Play_67::targetMc() const { return dynamic_cast<TargetPlayMc_69*>(childByName("targetMc")); }
TargetPlayMc2_70* Play_67::targetMc2() const { return dynamic_cast<TargetPlayMc2_70*>(childByName("targetMc2")); }

// The one place where "target 1 or 2" is chosen.
Clip* Play_67::target(int which) const {
    return which == 2 ? static_cast<Clip*>(targetMc2()) : static_cast<Clip*>(targetMc());
}

Clip* Play_67::anchorClip(Anchor a) const { return childByName(anchorName(a)); }

void Play_67::hitTarget(int which) {
    if (auto* t = static_cast<Target*>(target(which))) t->hitShot();
}
NekoPlayMc_87* Play_67::playerMc() const { return dynamic_cast<NekoPlayMc_87*>(childByName("playerMc")); }
AngryMeterMc_96* Play_67::angryMeterMc() const { return dynamic_cast<AngryMeterMc_96*>(childByName("angryMeterMc")); }

void Play_67::addAtAnchor(const std::shared_ptr<Clip>& c, const Clip* anchor, int offset) {
    addChild(c);
    if (!anchor) return;
    int index = getChildIndex(anchor);
    if (index < 0) return;
    setChildIndex(c.get(), std::clamp(index + offset, 0, numChildren() - 1));
}

static void park(Clip* c, const char* how) {
    if (!c) return;
    std::string h = how;
    if (h == "above") c->y = -c->height();
    else if (h == "left") c->x = -c->width();
    else if (h == "right") c->x = 800 + c->width();
    else if (h == "rightHalf") c->x = 800 + c->width() / 2;
}

void Play_67::setUp() {
    Runtime& rt = runtime();
    // Stopped, with its owner and store.
    stop();
    parentObject = ownerLink<GameRoot>(*this);
    so = rt.store("MyData");
    // The clock shows 60.
    timerNum = 60;
    if (Clip* t = timerMc())
        if (Clip* tens = t->childByName("timerNum2")) tens->gotoAndStop("7");
    // Parts parked off the stage until the intro brings them in.
    park(childByName("playerMc"), "left");
    park(childByName("targetMc"), "above");
    park(timerMc(), "above");
    park(scoreMc(), "above");
    park(readyMc(), "above");
    park(bestTotalScoreMc(), "above");
    park(makeCrazyScoreMc(), "rightHalf");
    // The ready card, or the best panel when there is a best total.
    rank1 = so->get("highScore1");
    if (Clip* panel = rank1 == 0 ? readyMc() : bestTotalScoreMc()) {
        panel->tween({.y = 24, .time = 0.3, .delay = 0.5, .transition = Curve::EaseOutBounce});
        panel->tween({.y = -panel->height(), .time = 0.3, .delay = 3.7, .transition = Curve::EaseInBack});
    }
    // The crazy-score banner.
    if (Clip* m = makeCrazyScoreMc()) {
        m->tween({.x = 400, .time = 0.3, .delay = 0.5, .transition = Curve::EaseOutBack});
        m->tween({.x = -m->width() / 2, .time = 0.3, .delay = 3.7, .transition = Curve::EaseInBack});
    }
    // The clock and the score drop in.
    if (Clip* t = timerMc()) t->tween({.y = 24, .time = 0.3, .delay = 4.0, .transition = Curve::EaseOutBounce});
    if (Clip* s = scoreMc())
        s->tween({.y = 24, .time = 0.3, .delay = 4.0, .transition = Curve::EaseOutBounce, .onComplete = cb(this, &Play_67::endTween)});
    // The best panel has four places; a longer best total shows as 9999.
    if (Clip* panel = bestTotalScoreMc()) {
        showDigits(*panel, "bestTotalScore", rank1);
        int digits = static_cast<int>(std::to_string(std::max(0, rank1)).size());
        int m = std::max(0, 4 - digits);
        if (m > 0) {
            if (Clip* badge = panel->childByName("bestMc")) badge->x += 45 * m;
            panel->x -= 22.5 * m;
        }
    }
    // The intro cats, the player cat and the target.
    callLater(*this, 1.0, cb(this, &Play_67::endTween2));
    callLater(*this, 4.0, cb(this, &Play_67::endTween3));
    callLater(*this, 4.5, cb(this, &Play_67::endTween4));
    if (Clip* t = childByName("targetMc"))
        t->tween({.y = 0, .time = 0.3, .delay = 5.0, .transition = Curve::Linear, .onComplete = cb(this, &Play_67::endTween5)});
    // The flower shower.
    flowerShower.start(*this, *this);
    // The score and its chimes.
    scoreNum = 0;
    kirariList = {rt.makeSound("KirariSound"), rt.makeSound("KirariSound2"), rt.makeSound("KirariSound3"),
                  rt.makeSound("KirariSound4"), rt.makeSound("KirariSound5")};
    kirariNum = 0;
    kirariSound_channel = kirariList[0].play(0, 1);
    kirariSound_channel.stop();
    // The combo counter and the anger state.
    park(comboMc(), "right");
    if (GameRoot* r = root()) r->maxCombo = 0;
    comboTime = 0;
    comboNum = 0;
    comboSound = rt.makeSound("ComboSound");
    angryInSound = rt.makeSound("AngryInSound");
    angrySound = rt.makeSound("AngrySound");
    angrySwitch = 0;
    angrySwitch2 = 0;
    partyTimeScore = 0;
    // The coin rain.
    tereUpSound = rt.makeSound("TereUpSound");
    coinRushSound = rt.makeSound("CoinRushSound");
    coinSwitch = 0;
    coinSound2 = rt.makeSound("CoinSound2");
    coinSound2_channel = coinSound2.play(0, 1);
    coinSound2_channel.stop();
    remakeTimer(coinTimer, 99, 0);
    coinTimer->onTick(this, &Play_67::CoinTimer);
    // The fish shower.
    fishSwitch = 0;
    mukiList = {-1, 1};
    fishUpSound = rt.makeSound("FishUpSound");
    fishUpSound_channel = fishUpSound.play(0, 1);
    fishUpSound_channel.stop();
    remakeTimer(fishTimer, 99, 0);
    fishTimer->onTick(this, &Play_67::FishTimer);
    // The anger meter, empty and parked.
    if (Clip* meter = childByName("angryMeterMc")) {
        park(meter, "left");
        if (Clip* fill = meter->childByName("meterMc")) fill->scaleY = 0;
    }
    impactSound = rt.makeSound("ImpactSound");
    remakeTimer(angryTimer, 1000, 9);
    angryTimer->onTick(this, &Play_67::AngryTimer);
    angryTimer->onComplete(this, &Play_67::AngryTimerComp);
    // The game clock.
    remakeTimer(myTimer, 1000, 60);
    myTimer->onTick(this, &Play_67::MyTimer);
    // The costume bag for party-time costumes.
    NewCosplayUnlocked = so->get("NewCosplayUnlocked");
    if (NewCosplayUnlocked > 0) {
        int worn = root() ? root()->cosplayNum : 0;
        std::vector<int> all, start;
        for (int c = 0; c <= std::min(NewCosplayUnlocked, kCostumes - 1); ++c) {
            all.push_back(c);
            if (c != worn) start.push_back(c);
        }
        cosplayUnlockList = ShuffleBag<int>(all, ShuffleBag<int>::Refill::LessDrawn);
        cosplayUnlockList.setValues(start);
    } else {
        cosplayUnlockList = ShuffleBag<int>({}, ShuffleBag<int>::Refill::LessDrawn);
    }
    // The last seconds' ticking.
    timerSound = rt.makeSound("TimerSound");
    remakeTimer(myTimer3, 132, 21);
    myTimer3->onTick(this, &Play_67::MyTimer3);
    // The time-up riders.
    createRiders();
    // The theme song.
    themeSongSound = rt.makeSound("ThemeSongSound");
    themeSongSound_channel = themeSongSound.play(0, 0.8);
    themeSongSound_channel.stop();
    callLater(*this, 0.5, cb(this, &Play_67::endTween7));
}

void Play_67::createRiders() {
    Runtime& rt = runtime();
    miniCatStopMcList.clear();
    for (const char* name : kRiders) miniCatStopMcList.push_back(rt.library().has(name) ? rt.create(name) : nullptr);
    miniCatStopMcNum = std::min(15, static_cast<int>(std::floor(rt.r() * 16)));
}

// ---- intro

void Play_67::endTween() {
    if (Clip* r = readyMc()) r->gotoAndStop("4");
    if (Clip* panel = bestTotalScoreMc())
        if (Clip* badge = panel->childByName("bestMc")) badge->gotoAndStop("4");
    if (Clip* m = makeCrazyScoreMc()) m->gotoAndStop("7");
}

void Play_67::endTween2() {
    auto cat = runtime().create("MiniCat321Mc");
    cat->x = -cat->width() / 2;
    cat->y = 468;
    addAtAnchor(cat, groundMc(), 1);
}

void Play_67::endTween3() {
    auto cat = runtime().create("MiniCatGoMc");
    cat->x = 0;
    cat->y = 246;
    addAtAnchor(cat, groundMc(), 1);
}

void Play_67::endTween4() {
    if (Clip* p = childByName("playerMc")) p->gotoAndPlay("2");
}

void Play_67::endTween5() {
    flowerShower.stop();
    if (Clip* t = childByName("targetMc")) t->gotoAndPlay("2");
    myTimer->start();
}

void Play_67::endTween7() { themeSongSound_channel = themeSongSound.play(INT_MAX, 0.8); }

// ---- the game clock

void Play_67::MyTimer() {
    --timerNum;
    if (Clip* t = timerMc()) showClockDigits(*t, "timerNum", timerNum);
    if (timerNum == 56 || timerNum == 38 || timerNum == 20)
        if (Clip* fish = childByName("itemMc")) fish->gotoAndPlay("3");
    if (timerNum == 3) {
        myTimer3->start();
        auto banner = runtime().create("HurryUpMc");
        banner->x = 400;
        banner->y = 480 + banner->height();
        addChild(banner);
        Clip* b = banner.get();
        b->tween({.y = 240, .time = 0.5, .transition = Curve::EaseOutBack});
        b->tween({.y = -b->height(), .time = 0.5, .delay = 1.5, .transition = Curve::EaseInBack, .onComplete = cb(b, [b] {
                      if (auto* loop = dynamic_cast<TimelineLoop*>(b)) loop->finish();
                  })});
        auto mouse = runtime().create("MouseHurryMc");
        mouse->x = -mouse->width() / 2;
        mouse->y = 468;
        addAtAnchor(mouse, groundMc(), 1);
    }
    if (timerNum == 0) timeUp();
}

void Play_67::MyTimer3() { runtime().makeSound("TimerSound").play(0, 0.5); }

// ---- time-up and hand-over

void Play_67::timeUp() {
    if (timeUpCalled++) return;
    Runtime& rt = runtime();
    // No angry mode from now on.
    ++angrySwitch2;
    // The anger meter slides out.
    if (Clip* meter = childByName("angryMeterMc")) {
        meter->cancelTweens();  // a slide-in still running must not outlast the slide-out
        meter->tween({.x = -meter->width(), .time = 0.4, .transition = Curve::EaseInBack, .onComplete = cb(this, [this] {
                          if (auto* window = dynamic_cast<TimeUpHolder*>(childByName("comboTimeMc"))) ++window->timeUp;
                          if (auto* m = dynamic_cast<TimeUpHolder*>(childByName("angryMeterMc"))) m->timeUp = 2;
                      })});
    }
    // The player cat's angry face goes, and the angry volleys stop.
    if (Clip* cat = childByName("playerMc"))
        if (Clip* face = cat->childByName("angryFaceMc")) face->visible = false;
    angryTimer->removeTick(this, &Play_67::AngryTimer);
    angryTimer->removeComplete(this, &Play_67::AngryTimerComp);
    // The stop cat walks in.
    auto stopCat = rt.create("MiniCatStopMc");
    stopCat->x = 800 + stopCat->width() / 2;
    stopCat->y = 468;
    addAtAnchor(stopCat, groundMc(), 1);
    // A time-up rider, and the clock and score rising away.
    if (miniCatStopMcNum >= 0 && miniCatStopMcNum < static_cast<int>(miniCatStopMcList.size()))
        if (auto rider = miniCatStopMcList[static_cast<size_t>(miniCatStopMcNum)]) {
            rider->x = -rider->width() / 2;
            rider->y = 468;
            addAtAnchor(rider, groundMc(), 1);
            Clip* r = rider.get();
            int index = miniCatStopMcNum;
            r->tween({.x = 467, .time = 0.3, .transition = Curve::Linear});
            r->tween({.x = -r->width() / 2, .time = 0.3, .delay = 2.3, .transition = Curve::Linear, .onComplete = cb(this, [this, r, index] {
                          if (r->hasLabel("5")) r->gotoAndStop("5");
                          removeChild(r);
                          miniCatStopMcList[static_cast<size_t>(index)].reset();
                      })});
        }
    callLater(*this, 2.3, cb(this, [this] {
        for (Clip* c : {timerMc(), scoreMc()})
            if (c) c->tween({.y = -c->height(), .time = 0.3, .transition = Curve::EaseInBack});
        if (miniCatStopMcNum >= 0 && miniCatStopMcNum < static_cast<int>(miniCatStopMcList.size()))
            if (auto& rider = miniCatStopMcList[static_cast<size_t>(miniCatStopMcNum)]) rider->scaleX = -1;
    }));
    // The theme song stops.
    themeSongSound_channel.stop();
    // The player cat stops.
    if (Clip* cat = childByName("playerMc")) {
        if (auto* h = dynamic_cast<TimeUpHolder*>(cat)) h->timeUp = 1;
        cat->gotoAndStop("4");
    }
    // The target stops.
    if (Clip* target = childByName("targetMc")) {
        if (Clip* pic = target->childByName("targetMc")) pic->gotoAndStop("6");
        target->gotoAndStop("4");
    }
    // The clock and the coin rain stop.
    myTimer->removeTick(this, &Play_67::MyTimer);
    myTimer3->removeTick(this, &Play_67::MyTimer3);
    coinTimer->removeTick(this, &Play_67::CoinTimer);
    // The hand-over.
    callLater(*this, 2.6, cb(this, &Play_67::endTween6));
}

void Play_67::endTween6() {
    // The score the result screen shows.
    if (GameRoot* r = root()) r->resultScore = scoreNum;
    // The player cat's end pose.
    if (Clip* cat = childByName("playerMc")) {
        if (Clip* loop = cat->childByName("playerMc")) loop->gotoAndStop("5");
        cat->gotoAndStop("6");
    }
    // The target's end frame.
    if (Clip* t = childByName("targetMc")) t->gotoAndStop("5");
    // The party target and its toy end.
    if (Clip* t2 = childByName("targetMc2")) {
        if (Clip* holder = t2->childByName("catToyMc"))
            if (Clip* toy = holder->childByName("catToyMc")) toy->gotoAndStop("6");
        t2->gotoAndStop("6");
    }
    // The fish, the combo window and the backdrop end.
    if (Clip* fish = childByName("itemMc")) fish->gotoAndStop("8");
    if (Clip* w = childByName("comboTimeMc")) w->gotoAndStop("5");
    if (Clip* b = backMc()) b->gotoAndStop("4");
    // The screen's clean-up frame.
    gotoAndStop(2);
    // To the result screen directly, without the curtain. This screen is taken off the root
    // within this call.
    if (GameRoot* r = root()) r->gotoAndStop("result");
}

void Play_67::cleanUpFrame() {
    stopPartyTimeSound();
    addFrameHandlerOnce(this, &Play_67::myEnter);
}

void Play_67::myEnter() {
    parentObject.reset();
    so.reset();
    coinTimer.reset();
    fishTimer.reset();
    angryTimer.reset();
    myTimer.reset();
    myTimer3.reset();
    mc1.reset();
    mc2.reset();
    mc3.reset();
    mc4.reset();
    mc5.reset();
    miniCatStopMcList.clear();
    runtime().collectGarbage();
}

WB_REGISTER_CLIP(Play_67);

}  // namespace wb
