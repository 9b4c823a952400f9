#include <gtest/gtest.h>

#include "engine/library.h"
#include "engine/runtime.h"
#include "play/coins.h"
#include "play/play_screen.h"
#include "play/rating.h"
#include "support/game_fixture.h"

using namespace wb;
using wbtest::Game;

namespace {

int played(Runtime& rt, const std::string& symbol, double sinceMs) {
    int n = 0;
    for (auto& s : rt.sound().played()) n += s.symbol == symbol && s.timeUs >= sinceMs * 1000;
    return n;
}

// The real play screen past its intro, with the player cat kept off the stage so that nothing but
// the test scores; t() is the time of the test's call, made between two frame events.
struct RatingGame : Game {
    Play_67* play = nullptr;
    double t = 0;
    explicit RatingGame(uint64_t seed = 17) : Game(seed, false) {
        rt->accelerometer().setSupported(false);
        startRoot("play");
        runStartUp();
        play = dynamic_cast<Play_67*>(root->screen());
        rt->runFor(6000);
        rt->runFor(10);
        t = rt->nowMs();
    }
    void runTo(double ms) { rt->advanceTo(static_cast<int64_t>((t + ms) * 1000)); }
    int countChildren(const std::string& symbol) const {
        int n = 0;
        for (auto& c : play->children()) n += c->symbolName() == symbol;
        return n;
    }
};

}  // namespace

TEST(Rating, BandsByPartyScore) {
    struct Case {
        int score, cardFrame, coins;
    } cases[] = {{0, 1, 0},    {49, 1, 0},   {50, 2, 5},   {79, 2, 5},   {80, 3, 10},  {109, 3, 10},
                 {110, 4, 15}, {139, 4, 15}, {140, 5, 20}, {169, 5, 20}, {170, 6, 25}, {400, 6, 25}};
    for (auto& c : cases) {
        RatingGame g;
        ASSERT_NE(g.play, nullptr);
        g.play->partyTimeScore = c.score;
        g.play->ratingEvent();
        Clip* card = g.play->ratingMc.get();
        ASSERT_NE(card, nullptr) << c.score;
        EXPECT_EQ(card->symbolName(), "RatingMc");
        EXPECT_EQ(card->currentFrame(), c.cardFrame) << c.score;
        EXPECT_FALSE(card->isPlaying()) << "the card rests on its frame";
        EXPECT_EQ(g.play->getChildIndex(card), g.play->getChildIndex(g.play->timerMc()) + 1) << "directly above the clock";
        EXPECT_EQ(card->y, 480);
        EXPECT_EQ(played(*g.rt, "TereUpSound", g.t), 1);
        g.runTo(250);
        EXPECT_EQ(g.countChildren("GoldRushMc"), 0) << "the banner waits for the card to rise";
        g.runTo(400);
        EXPECT_EQ(card->y, 480 - card->height());
        EXPECT_EQ(g.countChildren("GoldRushMc"), c.coins > 0 ? 1 : 0) << c.score;
        EXPECT_EQ(played(*g.rt, "CoinRushSound", g.t), c.coins > 0 ? 1 : 0);
        g.runTo(3000);
        EXPECT_EQ(played(*g.rt, "CoinSound2", g.t), c.coins) << c.score;
        EXPECT_EQ(played(*g.rt, "FishUpSound", g.t), c.coins > 0 ? 0 : 13) << c.score;
        EXPECT_FALSE(g.play->ratingMc) << "the card sank and was removed at 2.6 s";
        EXPECT_EQ(g.countChildren("RatingMc"), 0);
    }
}

// A point that lifts the party score to 50 while the card rises brings the banner over the fish.
TEST(Rating, ABannerForAScoreThatArrivesDuringTheRise) {
    RatingGame g;
    g.play->partyTimeScore = 49;
    g.play->ratingEvent();
    g.runTo(150);
    g.play->partyTimeScore = 50;
    g.runTo(2000);
    EXPECT_EQ(g.countChildren("GoldRushMc"), 1);
    EXPECT_EQ(played(*g.rt, "FishUpSound", g.t), 13);
    EXPECT_EQ(played(*g.rt, "CoinSound2", g.t), 0);
}

// Coins and fish fall alternately in the left and the right half, left first, each kind on its
// own; each new one lies directly below the clock, above those dropped before it.
TEST(Rating, DropsAlternateSidesBelowTheClock) {
    RatingGame g;
    // The newest drop after each tick: directly below the clock, at its start x.
    auto drops = [&](double from, int n, const char* symbol) {
        std::vector<double> xs;
        for (int i = 0; i < n; ++i) {
            g.rt->advanceTo(static_cast<int64_t>((from + 99 * (i + 1) + 1) * 1000));
            Clip* newest = g.play->childAt(g.play->getChildIndex(g.play->timerMc()) - 1);
            EXPECT_TRUE(newest && newest->symbolName() == symbol) << i;
            if (newest) xs.push_back(newest->x);
        }
        return xs;
    };
    auto alternate = [](const std::vector<double>& xs) {
        for (size_t i = 0; i < xs.size(); ++i) {
            if (i % 2 == 0) EXPECT_LE(xs[i], 400) << i;
            else EXPECT_GE(xs[i], 400) << i;
        }
    };
    g.play->partyTimeScore = 110;
    g.play->ratingEvent();
    auto coins = drops(g.t, 15, "CoinMc");
    alternate(coins);
    EXPECT_EQ(g.play->coinSwitch, 1) << "after 15 coins the next rain starts on the right";
    g.rt->runFor(3000);
    EXPECT_EQ(g.countChildren("CoinMc"), 0) << "coins nobody caught are gone";
    g.play->partyTimeScore = 10;
    double t2 = g.rt->nowMs();
    g.play->ratingEvent();
    alternate(drops(t2, 13, "ItemDustMc"));
    EXPECT_EQ(g.play->fishSwitch, 1) << "the next fish shower starts in the other half";
    g.rt->runFor(2000);
    EXPECT_EQ(g.countChildren("ItemDustMc"), 0) << "each fish lives 0.9 s";
    // The next coin rain goes on from the right.
    g.play->partyTimeScore = 50;
    double t3 = g.rt->nowMs();
    g.play->ratingEvent();
    auto more = drops(t3, 1, "CoinMc");
    ASSERT_EQ(more.size(), 1u);
    EXPECT_GE(more[0], 400);
}

namespace {

// A coin dropped where the fist is, between two frame events.
CoinMc* dropOnFist(RatingGame& g) {
    Clip* fist = CoinMc::fistOf(*g.play);
    if (!fist) return nullptr;
    auto coin = g.rt->create<CoinMc>("CoinMc");
    Rect f = fist->boundsIn(g.play);
    Rect h = coin->hitMc()->boundsIn(coin.get());
    coin->x = f.x + f.w / 2 - (h.x + h.w / 2);
    coin->y = f.y + f.h / 2 - (h.y + h.h / 2);
    g.play->addChild(coin);
    return coin.get();
}

}  // namespace

// A caught coin adds 5 to the score and nothing to the party score, with the combo step of a point.
TEST(Coin, ACaughtCoinScoresFiveOutsideTheParty) {
    RatingGame g;
    g.play->scoreNum = 30;
    g.play->partyTimeScore = 12;
    int combo = g.play->comboNum;
    CoinMc* coin = dropOnFist(g);
    ASSERT_NE(coin, nullptr);
    Ref<Clip> kept = coin->ref();
    ASSERT_TRUE(g.rt->runUntil([&] { return coin->caught(); }, 500)) << "the fist touches it at once";
    double caughtAt = g.rt->nowMs();
    EXPECT_EQ(played(*g.rt, "CoinSound", g.t), 1);
    g.rt->advanceTo(static_cast<int64_t>((caughtAt + 450) * 1000));
    EXPECT_EQ(g.play->scoreNum, 30) << "the points wait for the arrival";
    g.rt->advanceTo(static_cast<int64_t>((caughtAt + 560) * 1000));
    EXPECT_EQ(g.play->scoreNum, 35);
    EXPECT_EQ(g.play->partyTimeScore, 12);
    EXPECT_EQ(g.play->comboNum, combo + 1) << "one combo step";
    EXPECT_EQ(played(*g.rt, "KirariSound", g.t), 0) << "no hit chime";
    g.rt->runFor(300);
    EXPECT_FALSE(kept) << "removed after its flight";
}

// Only a coin still in play can be caught: one whose exit has ended is out, even on the fist.
TEST(Coin, AnEndedCoinCannotBeCaught) {
    RatingGame g;
    g.play->scoreNum = 30;
    CoinMc* coin = dropOnFist(g);
    ASSERT_NE(coin, nullptr);
    Ref<Clip> kept = coin->ref();
    g.rt->runFor(62.5);  // its first frame: the catch test starts, 66 ms to the first test
    ASSERT_TRUE(coin->started());
    coin->timeUp = 1;
    g.rt->runFor(1000);
    EXPECT_FALSE(kept) << "it went at its clean-up frame";
    EXPECT_EQ(played(*g.rt, "CoinSound", g.t), 0);
    EXPECT_EQ(g.play->scoreNum, 30);
}

// After time-up no coin drops; the coins already falling finish their way.
TEST(Coin, NoCoinDropsAfterTimeUp) {
    RatingGame g;
    g.play->partyTimeScore = 170;
    g.play->ratingEvent();
    g.runTo(500);
    int before = played(*g.rt, "CoinSound2", g.t);
    EXPECT_GT(before, 0);
    g.play->timeUp();
    g.runTo(3000);
    EXPECT_EQ(played(*g.rt, "CoinSound2", g.t), before);
}

// The magnet pulls a falling coin near the fist toward it; the exit hop still goes from the start x.
TEST(Coin, APulledCoinHopsFromItsStartX) {
    RatingGame g;
    Clip* fist = CoinMc::fistOf(*g.play);
    ASSERT_NE(fist, nullptr);
    Point f = g.play->stageToLocal(fist->localToStage({0, 0}));
    auto coin = g.rt->create<CoinMc>("CoinMc");
    double startX = f.x + 110;
    coin->x = startX;
    coin->y = -coin->height() / 2;
    g.play->addChild(coin);
    double least = startX;
    while (coin->timeUp == 0 && g.rt->nowMs() < g.t + 1500) {
        g.rt->runFor(62.5);
        if (coin->y < 411) least = std::min(least, coin->x);
    }
    EXPECT_FALSE(coin->caught());
    EXPECT_LT(least, startX - 10) << "pulled toward the fist while it fell near it";
    EXPECT_TRUE(coin->x == startX - 120 || coin->x == startX + 120) << coin->x;
    EXPECT_EQ(coin->y, 480 + coin->height());
}
