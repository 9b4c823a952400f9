// The whole main road: splash, title, curtain, a game played by the steering helper, the result
// screen and back through the curtain to the title.
#include <gtest/gtest.h>

#include "play/autopilot.h"
#include "root/game_root.h"
#include "screens/result.h"
#include "screens/title.h"
#include "screens_fixture.h"

using namespace wb;
using wbtest::Game;

// Each record checked at the end comes from this single game. A score of 640 with a combo of 30
// would give BestScore 640, BestCombo 30, and 670 for both TotalScore and highScore1; being below
// 1000, it would announce no costume.
TEST(MainRoad, SplashTitleGameResultAndBackToTheTitle) {
    Game g(11);
    // The helper has to be in place before the game starts, since nothing else here steers it.
    AutoPilot::attach(*g.root);
    g.runStartUp();
    ASSERT_TRUE(g.rt->runUntil([&] { return g.label() == "title"; }, 6000));
    auto* title = dynamic_cast<Title_4*>(g.root->screen());
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->thanksForPlayingMc) << "a fresh store shows the first-launch badge";
    g.rt->runFor(1500);  // the entrance
    wbtest::pressOn(*g.rt, title->childByName("startBtn"));
    ASSERT_TRUE(g.rt->runUntil([&] { return g.label() == "play"; }, 1000));

    ASSERT_TRUE(g.rt->runUntil([&] { return g.label() == "result"; }, 75000)) << "a whole game";
    const int score = g.root->resultScore, combo = g.root->maxCombo, total = score + combo;
    EXPECT_GT(score, 0);
    auto* result = dynamic_cast<Result_106*>(g.root->screen());
    ASSERT_NE(result, nullptr);
    // The arrow is pressed only after it has reached its resting place at x 0.
    ASSERT_TRUE(g.rt->runUntil([&] { return result->childByName("iconArrowBtn")->x == 0; }, 15000));
    wbtest::pressOn(*g.rt, result->childByName("iconArrowBtn"));
    ASSERT_TRUE(g.rt->runUntil([&] { return g.label() == "title"; }, 1000));

    auto so = g.rt->store("MyData");
    EXPECT_EQ(so->get("BestScore"), score);
    EXPECT_EQ(so->get("BestCombo"), combo);
    EXPECT_EQ(so->get("TotalScore"), total);
    EXPECT_EQ(so->get("highScore1"), total);
    EXPECT_EQ(so->get("highScore2"), 0);
    EXPECT_EQ(so->get("ThanksForPlaying"), 1);
    // The first costume needs a running total of 1000, and one game announces one costume at the
    // most, however high the total.
    const int announced = total >= 1000 ? 1 : 0;
    EXPECT_EQ(so->get("NewCosplayUnlocked"), announced);
    EXPECT_EQ(so->get("cosplayNum"), announced);
    EXPECT_EQ(g.root->cosplayNum, announced);

    // The title again: no entrance, no badge, the curtain at rest.
    title = dynamic_cast<Title_4*>(g.root->screen());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(g.root->titleSwitch, 1);
    // The button is checked without running on first, so it must already stand in its final place.
    EXPECT_DOUBLE_EQ(title->childByName("startBtn")->x, 425);
    EXPECT_FALSE(title->thanksForPlayingMc);
    auto* curtain = wbtest::curtainOf(g);
    EXPECT_FALSE(curtain->away());
    EXPECT_DOUBLE_EQ(curtain->y, -curtain->height());
    EXPECT_EQ(curtain->currentFrame(), 1) << "the title look, dressed in the worn costume";
    // Frame 1 is the plain look, so costume n is shown on frame n + 1.
    EXPECT_EQ(curtain->childByName("playerMc")->currentFrame(), announced + 1);
}
