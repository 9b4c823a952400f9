#include <gtest/gtest.h>

#include "play/autopilot.h"
#include "play/play_screen.h"
#include "support/game_fixture.h"

using namespace wb;
using wbtest::Game;

namespace {

// A game that goes straight to the play screen once the start-up has run; t = 0 is the set-up.
struct PlayGame : Game {
    Play_67* play = nullptr;
    double t0 = 0;
    explicit PlayGame(uint64_t seed = 11) : Game(seed, false) {
        startRoot("play");
        runStartUp();
        play = dynamic_cast<Play_67*>(root->screen());
        t0 = rt->nowMs();
    }
    void runTo(double ms) { rt->advanceTo(static_cast<int64_t>((t0 + ms) * 1000)); }
    int count(const std::string& symbol) const {
        int n = 0;
        for (auto& s : rt->sound().played()) n += s.symbol == symbol;
        return n;
    }
};

int clockShown(Play_67& p) {
    Clip* t = p.timerMc();
    return (t->childByName("timerNum2")->currentFrame() - 1) * 10 + t->childByName("timerNum1")->currentFrame() - 1;
}

}  // namespace

TEST(PlayClock, IntroThenSixtySecondsThenTimeUp) {
    PlayGame g;
    ASSERT_NE(g.play, nullptr);
    EXPECT_TRUE(g.play->started());
    EXPECT_EQ(clockShown(*g.play), 60);
    g.runTo(6250);
    EXPECT_EQ(g.play->timerNum, 60) << "the clock reads 60 during the whole intro";
    EXPECT_EQ(clockShown(*g.play), 60);
    g.runTo(6300 + 62.5);  // callbacks and tweens come at frame events: up to a frame late
    EXPECT_EQ(g.play->timerNum, 59);
    EXPECT_EQ(clockShown(*g.play), 59);
    // The fish is sent in with 56, 38 and 20 seconds left, once each.
    std::vector<int> fishAt;
    Clip* fish = g.play->childByName("itemMc");
    bool shown = fish->visible;
    while (g.play->timerNum > 0 && g.rt->nowMs() - g.t0 < 70000) {
        g.rt->runFor(62.5);
        if (fish->visible && !shown) fishAt.push_back(g.play->timerNum);
        shown = fish->visible;
    }
    EXPECT_EQ(fishAt, (std::vector<int>{56, 38, 20}));
    double timeUpAt = g.rt->nowMs() - g.t0;
    EXPECT_NEAR(timeUpAt, 65300, 70) << "time-up 65.3 s after the set-up";
    int hurry = 0;
    for (auto& s : g.rt->sound().played())
        if (s.symbol == "TimerSound" && s.volume == 0.5 && s.timeUs >= (g.t0 + 62000) * 1000) {
            ++hurry;
            EXPECT_LT(s.timeUs, (g.t0 + timeUpAt) * 1000) << "the hurry tick has ended before the clock reads 0";
        }
    EXPECT_EQ(hurry, 21);
}

TEST(PlayHandOver, TheResultScreenComesTwoPointSixSecondsAfterTimeUp) {
    PlayGame g;
    g.runTo(65300 + 10);
    EXPECT_EQ(g.label(), "play");
    g.play->scoreNum = 123;  // a point that arrives before the hand-over still counts
    std::weak_ptr<Clip> play = g.play->shared_from_this();
    ASSERT_TRUE(g.rt->runUntil([&] { return g.label() == "result"; }, 4000));
    EXPECT_NEAR(g.rt->nowMs() - g.t0, 65300 + 2600, 70);
    EXPECT_EQ(g.root->resultScore, 123);
    g.rt->runFor(500);
    EXPECT_TRUE(play.expired()) << "the play screen is gone with the label change";
}

TEST(PlayHandOver, NothingOfThePlayScreenRunsAfterwards) {
    PlayGame g;
    g.root->gotoAndStop("title");  // leave at once, mid-intro, with every timer and tween pending
    int handlers = g.rt->frameHandlerCount();
    int tweens = g.rt->tweens().activeCount();
    g.rt->runFor(70000);
    EXPECT_LE(g.rt->frameHandlerCount(), handlers);
    EXPECT_LE(g.rt->tweens().activeCount(), tweens);
    bool themeAfter = false;
    for (auto& s : g.rt->sound().played()) themeAfter |= s.symbol == "ThemeSongSound" && s.timeUs > 1000000;
    EXPECT_FALSE(themeAfter) << "the theme does not start after the play screen has gone";
}

TEST(PlayIntro, FirstGameShowsTheReadyPanelLaterGamesTheBestPanel) {
    for (int best : {0, 7, 1234}) {
        Game g(3, false);
        g.rt->store("MyData")->set("highScore1", best);
        g.startRoot("play");
        g.runStartUp();
        auto* play = dynamic_cast<Play_67*>(g.root->screen());
        ASSERT_NE(play, nullptr);
        double baseX = play->bestTotalScoreMc()->x;
        g.rt->runFor(1200);
        Clip* shown = best == 0 ? play->readyMc() : play->bestTotalScoreMc();
        Clip* hidden = best == 0 ? play->bestTotalScoreMc() : play->readyMc();
        EXPECT_NEAR(shown->y, 24, 0.5) << best;
        EXPECT_LT(hidden->y, 0) << best;
        if (best == 7) {
            EXPECT_DOUBLE_EQ(baseX, play->bestTotalScoreMc()->x) << "moved once, at the set-up";
        }
    }
}

TEST(PlayAutopilot, TiltFollowsTheGoal) {
    EXPECT_LT(AutoPilot::tiltToward(100, 300), 0) << "right tilt is a negative x reading";
    EXPECT_GT(AutoPilot::tiltToward(300, 100), 0);
    EXPECT_EQ(AutoPilot::tiltToward(200, 205), 0);
}

TEST(PlayAutopilot, AWholeGameScoresAndEndsAtTheResult) {
    Game g(21, false);
    g.startRoot("play");
    g.runStartUp();
    AutoPilot::attach(*g.root);
    auto* play = dynamic_cast<Play_67*>(g.root->screen());
    ASSERT_NE(play, nullptr);
    int parties = 0;
    Clip* lastBanner = nullptr;
    ASSERT_TRUE(g.rt->runUntil(
        [&] {
            if (g.label() != "play") return true;
            if (Clip* b = play->partyTimeMc.get(); b && b != lastBanner) {
                lastBanner = b;
                ++parties;
            }
            return false;
        },
        75000));
    EXPECT_EQ(g.label(), "result");
    EXPECT_GT(g.root->resultScore, 0);
    EXPECT_GE(parties, 1);
}
