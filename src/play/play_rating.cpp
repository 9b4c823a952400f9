// The rating of a party, the coin rain and the fish shower.
#include <cmath>

#include "coins.h"
#include "engine/library.h"
#include "engine/runtime.h"
#include "play_screen.h"
#include "rating.h"

namespace wb {

Rating ratingFor(int partyScore) {
    struct Band {
        int from;
        int cardFrame;
        int coins;
    };
    static const Band bands[] = {{170, 6, 25}, {140, 5, 20}, {110, 4, 15}, {80, 3, 10}, {50, 2, 5}};
    for (const Band& b : bands)
        if (partyScore >= b.from) return {b.cardFrame, b.coins, true};
    return {1, 0, false};
}

namespace {

// A fresh counted 99 ms timer for this rating in place of the last one.
std::shared_ptr<Timer> replaceTimer(Play_67& play, std::shared_ptr<Timer>& timer, int ticks, void (Play_67::*tick)()) {
    play.remakeTimer(timer, kDropIntervalMs, ticks);
    timer->onTick(&play, tick);
    timer->start();
    return timer;
}

// The start x of a drop of width w: in the left half or the right half by the side switch.
double dropX(Runtime& rt, int side, double w) {
    double x = std::ceil(rt.r() * (400 - w));
    return side == 0 ? x + w : x + 400;
}

}  // namespace

// Rates the party by its party score, 12.2 s after the party event.
void Play_67::ratingEvent() {
    Runtime& rt = runtime();
    // The rating sound.
    tereUpSound.play();
    // The card shows its rating's frame (or stays on its first); a coin rain or a
    // fish shower starts.
    auto card = rt.create("RatingMc");
    Rating rating = ratingFor(partyTimeScore);
    card->gotoAndStop(rating.cardFrame);
    if (rating.coinRush) replaceTimer(*this, coinTimer, rating.coins, &Play_67::CoinTimer);
    else replaceTimer(*this, fishTimer, kShowerFish, &Play_67::FishTimer);
    // 2., 4. and 5. Directly above the clock; it rises by its own height, then the coin-rush
    // check; from 2.3 s it sinks and is removed, which empties `ratingMc`.
    ratingMc = card;
    Clip* clock = timerMc();
    int index = clock ? getChildIndex(clock) + 1 : -1;
    slideInCard(*this, card, index, SlideInCard{.sinkTime = 2.3, .atRiseEnd = cb(this, &Play_67::goldRush)});
}

// The coin-rush banner, when the party score is 50 or more at the moment the card has risen.
void Play_67::goldRush() {
    if (partyTimeScore < kCoinRushScore) return;
    popBanner(*this, "GoldRushMc", coinRushSound);
}

// One reward coin, directly below the clock and above the coins dropped before it.
void Play_67::CoinTimer() {
    Runtime& rt = runtime();
    coinSound2_channel.stop();
    coinSound2_channel = coinSound2.play(1, 1);
    auto coin = rt.create("CoinMc");
    coin->x = dropX(rt, coinSwitch, coin->width());
    coin->y = -coin->height() / 2;
    addAtAnchor(coin, timerMc(), 0);
    coinSwitch = coinSwitch == 0 ? 1 : 0;
}

// One fish of the fish shower: it falls turning, hops aside and drops out; it is worth nothing.
void Play_67::FishTimer() {
    Runtime& rt = runtime();
    fishUpSound_channel.stop();
    fishUpSound_channel = fishUpSound.play(1, 1);
    auto fish = rt.create("ItemDustMc");
    double w = fish->width();
    double startX = dropX(rt, fishSwitch, w);
    fish->x = startX;
    fish->y = -w / 2;
    fish->setRotation(45 * std::ceil(rt.r() * 8));
    size_t side = std::min<size_t>(1, static_cast<size_t>(std::floor(rt.r() * 2)));
    fish->scaleX = mukiList.size() == 2 ? mukiList[side] : (side == 0 ? -1 : 1);
    addAtAnchor(fish, timerMc(), 0);
    Clip* f = fish.get();
    double away = -f->scaleX;
    f->tween({.y = 423, .time = 0.6, .transition = Curve::EaseInCubic});
    f->tween({.rotation = 720 * away, .time = 0.9, .transition = Curve::Linear});
    f->tween({.x = startX + 120 * away, .time = 0.3, .delay = 0.6, .transition = Curve::Linear});
    f->tween({.y = 480 + f->width(), .time = 0.3, .delay = 0.6, .transition = Curve::EaseInBack,
              .onComplete = cb(f, [f] { f->removeFromParent(); })});
    fishSwitch = fishSwitch == 0 ? 1 : 0;
}

}  // namespace wb
