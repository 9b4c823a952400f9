#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "play/fish_item.h"
#include "play/play_game_fixture.h"
#include "play/player_cat.h"
#include "play/targets.h"

using namespace wb;
using wbtest::PlayGame;

namespace {

// Counts accelerometer updates, so that a test can step one update at a time.
struct Updates : std::enable_shared_from_this<Updates> {
    int n = 0;
};

struct CatGame : PlayGame {
    NekoPlayMc_87* cat = nullptr;
    std::shared_ptr<Updates> updates = std::make_shared<Updates>();
    explicit CatGame(std::vector<std::pair<std::string, int>> store = {}) : PlayGame(5, true, std::move(store)) {
        cat = play->child<NekoPlayMc_87>("playerMc");
        Updates* u = updates.get();
        rt->accelerometer().onUpdate(u, [u](AccelReading) { ++u->n; });
    }
    // Delivers `r` as the next update and runs through it.
    void update(AccelReading r) {
        rt->accelerometer().setReading(r);
        int n = updates->n;
        rt->runUntil([&] { return updates->n > n; }, 100);
    }
    void steering() {
        runTo(4500);
        while (cat->moveSwitch == 0) update({0, 0, -1});
    }
    // The fist's place on the play screen.
    double fistX() const {
        Rect r = cat->punchLoop()->fist()->boundsIn(nullptr);
        return r.x + r.w / 2;
    }
    // The main target stops where it is and is moved under the cat.
    Clip* targetOnTheFist() {
        Clip* t = play->childByName("targetMc");
        t->cancelTweens();
        t->x = cat->x;
        return t;
    }
};

}  // namespace

// During the walk-in the cat moves right whatever the tilt, facing right; steering starts once
// it has passed x 168.
TEST(PlayerCat, TheWalkInMovesRightWhateverTheTilt) {
    CatGame g;
    g.runTo(4400);
    EXPECT_LT(g.cat->x, 0) << "parked off the left edge until the intro starts it";
    g.runTo(4500);
    double x = g.cat->x;
    while (g.cat->moveSwitch == 0) {
        g.update({0.8, 0, -0.6});  // a left tilt
        EXPECT_DOUBLE_EQ(g.cat->x, x + 22);
        EXPECT_EQ(g.cat->muki, 1);
        EXPECT_DOUBLE_EQ(g.cat->scaleX, 1);
        x = g.cat->x;
    }
    EXPECT_GT(x, 168);
    EXPECT_LE(x, 168 + 22);
}

// 22 points an update toward the sign of the x reading alone (negative: right), resting at the
// edges; a level reading, and a reading of no length at all, change nothing.
TEST(PlayerCat, SteeringFollowsTheSignOfTheTilt) {
    struct Case {
        double startX;
        int startMuki;
        std::vector<AccelReading> readings;
        std::vector<double> xs;
        int muki;
    } cases[] = {
        {790, -1, {{-0.5, 0, -0.8}}, {800}, 1},
        {782, -1, {{-0.5, 0, -0.8}, {-0.5, 0, -0.8}}, {804, 800}, 1},
        {10, 1, {{0.5, 0, -0.8}}, {0}, -1},
        {300, 1, {{0.001, 0.3, -0.9}}, {278}, -1},
        {300, -1, {{-9.8, 0, 0}}, {322}, 1},
        {300, -1, {{0, 0.4, -0.9}}, {300}, -1},
        {300, 1, {{0, 0, 0}}, {300}, 1},
    };
    CatGame g;
    g.steering();
    for (const Case& c : cases) {
        g.cat->x = c.startX;
        g.cat->muki = c.startMuki;
        g.cat->scaleX = c.startMuki;
        for (size_t i = 0; i < c.readings.size(); ++i) {
            g.update(c.readings[i]);
            EXPECT_DOUBLE_EQ(g.cat->x, c.xs[i]) << "from " << c.startX << ", update " << i;
        }
        EXPECT_EQ(g.cat->muki, c.muki) << "from " << c.startX;
        EXPECT_DOUBLE_EQ(g.cat->scaleX, c.muki) << "from " << c.startX;
    }
}

// Without an accelerometer the cat never enters the stage and its fist scores nothing.
TEST(PlayerCat, WithoutAnAccelerometerTheCatStaysOffTheStage) {
    PlayGame g(5, false);
    auto* cat = g.play->child<NekoPlayMc_87>("playerMc");
    g.runTo(20000);
    EXPECT_LT(cat->x + cat->width(), 1);
    EXPECT_EQ(g.played("Kirari", 1), 0);
}

// A fist resting on the main target scores about 8 a second, once a hit cycle; at the time-up
// it stops at once, and the cat walks to x 222 and faces right.
TEST(PlayerCat, TheFistScoresOnceACycleUntilTheTimeUp) {
    CatGame g;
    g.steering();
    g.runTo(6000);
    g.targetOnTheFist();
    double from = g.now();
    g.rt->runFor(1000);
    int n = g.played("Kirari", from);
    EXPECT_GE(n, 7);
    EXPECT_LE(n, 9);

    int listeners = g.rt->accelerometer().handlerCount();
    g.cat->x = 500;
    g.cat->timeUp = 1;
    g.cat->gotoAndStop("4");
    EXPECT_DOUBLE_EQ(g.cat->scaleX, -1) << "faces toward x 222";
    EXPECT_EQ(g.rt->accelerometer().handlerCount(), listeners - 1) << "steering ends";
    g.targetOnTheFist();
    from = g.now();
    g.rt->runFor(700);
    EXPECT_EQ(g.played("Kirari", from), 0);
    EXPECT_DOUBLE_EQ(g.cat->x, 222);
    EXPECT_DOUBLE_EQ(g.cat->scaleX, 1);
}

// In one test the fist scores on the main target, then on the party target, then catches the
// fish: party time starts, the cat flings a fish away, and the fish item rises away.
TEST(PlayerCat, OneTestScoresBothTargetsThenCatchesTheFish) {
    CatGame g;
    g.steering();
    g.runTo(6000);
    g.targetOnTheFist();
    Clip* target2 = g.play->childByName("targetMc2");
    target2->x = g.cat->x;
    target2->y = 234;
    auto* fish = g.play->child<ItemMc_85>("itemMc");
    fish->x = g.cat->x;
    fish->y = 42;
    auto earlier = g.onPlay("Score1Mc");  // the wandering target may have met the fist already
    auto fresh = [&](const char* symbol) {
        std::vector<Clip*> out;
        for (Clip* c : g.onPlay(symbol))
            if (std::find(earlier.begin(), earlier.end(), c) == earlier.end()) out.push_back(c);
        return out;
    };
    double from = g.now();
    g.rt->runUntil([&] { return g.played("Kirari", from) > 0; }, 200);
    auto label1 = fresh("Score1Mc"), label2 = fresh("Score2Mc"), banner = fresh("PartyTimeMc");
    ASSERT_EQ(label1.size(), 1u);
    ASSERT_EQ(label2.size(), 1u);
    ASSERT_EQ(banner.size(), 1u) << "the catch started party time";
    EXPECT_LT(g.play->getChildIndex(label1[0]), g.play->getChildIndex(label2[0]));
    EXPECT_LT(g.play->getChildIndex(label2[0]), g.play->getChildIndex(banner[0]));
    EXPECT_EQ(fish->currentFrame(), 7);
    EXPECT_EQ(g.cat->currentFrame(), 3) << "back to steering";
    EXPECT_EQ(g.played("JumpSound", from), 1);
    auto dust = g.onPlay("ItemDustMc");
    ASSERT_EQ(dust.size(), 1u);
    EXPECT_DOUBLE_EQ(dust[0]->scaleX, g.cat->muki);
    EXPECT_TRUE(g.cat->mc1);
    g.rt->runFor(900);
    EXPECT_TRUE(g.onPlay("ItemDustMc").empty()) << "the flung fish is gone after its fall";
    EXPECT_FALSE(g.cat->mc1);
}

// Every body shows the worn costume, read afresh at each pose.
TEST(PlayerCat, EveryBodyWearsTheWornCostume) {
    CatGame g({{"cosplayNum", 5}});
    EXPECT_EQ(g.cat->childByName("playerMc")->currentFrame(), 6) << "the standing body";
    g.runTo(4700);
    Clip* pose = g.cat->punchLoop()->childByName("playerMc");
    ASSERT_NE(pose, nullptr);
    auto body = [&] {
        Clip* b = pose->childByName(pose->currentFrame() == 3 ? "playerMc2" : "playerMc");
        return b ? b->currentFrame() : 0;
    };
    EXPECT_EQ(body(), 6);
    g.root->cosplayNum = 2;
    g.rt->runFor(250);
    EXPECT_EQ(body(), 3) << "a costume change shows at the next pose";
    g.cat->timeUp = 1;
    g.cat->gotoAndStop("4");
    EXPECT_EQ(g.cat->punchLoop()->childByName("playerMc3")->currentFrame(), 3) << "the end pose";
}
