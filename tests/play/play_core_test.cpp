#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <set>

#include "play/autopilot.h"
#include "play/play_game_fixture.h"
#include "play/play_screen.h"
#include "play/player_cat.h"
#include "play/targets.h"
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
    // Labels of hits made just before the time-up may still arrive; the hand-over takes the
    // score as it then stands.
    int atHandOver = 123;
    ASSERT_TRUE(g.rt->runUntil(
        [&] {
            if (g.label() == "result") return true;
            atHandOver = g.play->scoreNum;
            return false;
        },
        4000));
    EXPECT_NEAR(g.rt->nowMs() - g.t0, 65300 + 2600, 70);
    EXPECT_GE(atHandOver, 123);
    EXPECT_EQ(g.root->resultScore, atHandOver);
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

// A player's hand overrides the autopilot while it is on the controls, and only then.
TEST(PlayAutopilot, AHandOnTheControlsOverridesItWhileHeld) {
    Game g(21, false);
    g.startRoot("play");
    g.runStartUp();
    bool hand = false;
    AutoPilot::attach(*g.root, [&] { return hand; });
    g.rt->runFor(6000);  // the player cat steers from 4.5 s on
    hand = true;
    g.rt->accelerometer().setReading({0.5, 0, -1});  // the key's reading
    g.rt->runFor(1000);
    EXPECT_DOUBLE_EQ(g.rt->accelerometer().reading().x, 0.5) << "the key's reading stands";
    g.rt->accelerometer().setReading({0.25, 0, -1});
    hand = false;
    g.rt->runFor(100);
    EXPECT_NE(g.rt->accelerometer().reading().x, 0.25) << "released, the autopilot steers again";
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

// The intro as it plays: the theme from 0.5 s, the countdown cat's three ticks, the GO cat, the
// player cat at 4.5 s, and no flower after the clock has started, while those falling finish.
TEST(PlayIntro, Timeline) {
    wbtest::PlayGame g;
    std::set<Clip*> flowers;
    size_t lateFlowers = 0;
    while (g.now() < 10000) {
        g.rt->runFor(62.5);
        for (Clip* f : g.onPlay("FlowerShowerMc"))
            if (flowers.insert(f).second && g.now() > 5300 + 62.5) ++lateFlowers;
        if (g.now() < 4450) {
            EXPECT_EQ(g.play->playerMc()->currentFrame(), 1) << "the cat waits until 4.5 s";
        }
    }
    EXPECT_GT(flowers.size(), 15u);
    EXPECT_EQ(lateFlowers, 0u) << "no intro flower once the clock runs";
    EXPECT_TRUE(g.onPlay("FlowerShowerMc").empty()) << "the last ones fell out";
    EXPECT_GE(g.play->playerMc()->currentFrame(), 2) << "the intro started the cat";

    auto times = [&](const std::string& symbol) {
        std::vector<double> out;
        for (auto& s : g.rt->sound().played())
            if (s.symbol == symbol) out.push_back(s.timeUs / 1000.0 - g.t0);
        return out;
    };
    auto theme = std::find_if(g.rt->sound().played().begin(), g.rt->sound().played().end(),
                              [](auto& s) { return s.symbol == "ThemeSongSound" && s.loops > 0; });
    ASSERT_NE(theme, g.rt->sound().played().end());
    EXPECT_NEAR(theme->timeUs / 1000.0 - g.t0, 500, 63);
    EXPECT_EQ(theme->loops, INT_MAX) << "looped without end";
    EXPECT_DOUBLE_EQ(theme->volume, 0.8);
    struct Cue {
        const char* sound;
        std::vector<double> at;  // nominal times; each comes up to a frame late
    } cues[] = {{"TereUpSound", {1863, 2663, 3463}}, {"RainbowSound", {4063}}};
    for (const Cue& c : cues) {
        auto got = times(c.sound);
        ASSERT_EQ(got.size(), c.at.size()) << c.sound;
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.at[i], 63) << c.sound << " " << i;
    }
}

// Time-up: the music stops, the stop cat and the picked rider come in against the ground, the
// clock and the score display fly up at 2.3 s while the rider turns back, and a label still in
// flight counts in the score handed over at 2.6 s.
TEST(PlayTimeUp, StopCatRiderAndTheLastPoints) {
    wbtest::PlayGame g;
    g.runTo(65300 - 200);
    g.play->targetMc()->hitShot();  // its label arrives 0.7 s later, after the time-up
    int before = g.play->scoreNum;
    ASSERT_TRUE(g.rt->runUntil([&] { return g.play->timerNum == 0; }, 1000));
    double t = g.now();
    EXPECT_EQ(g.play->scoreNum, before) << "the label is still on its way";
    auto riderRef = g.play->miniCatStopMcList.at(static_cast<size_t>(g.play->miniCatStopMcNum));
    ASSERT_NE(riderRef, nullptr);
    Clip* rider = riderRef.get();
    auto stopCats = g.onPlay("MiniCatStopMc");
    ASSERT_EQ(stopCats.size(), 1u);
    int ground = g.play->getChildIndex(g.play->groundMc());
    EXPECT_EQ(g.play->getChildIndex(rider), ground + 1) << "directly above the ground";
    EXPECT_EQ(g.play->getChildIndex(stopCats[0]), ground + 2) << "the stop cat in front of the rider";
    int riders = 0;
    for (auto& r : g.play->miniCatStopMcList) riders += r && r->parent() == g.play;
    EXPECT_EQ(riders, 1) << "only the picked rider is shown";
    EXPECT_FALSE(g.play->themeSongSound_channel.playing()) << "the music stops";

    g.runTo(t + 450);
    EXPECT_DOUBLE_EQ(rider->x, 467);
    EXPECT_DOUBLE_EQ(stopCats[0]->x, 641);
    g.runTo(t + 700);
    EXPECT_EQ(g.play->scoreNum, before + 1) << "the last label arrived after the time-up";
    g.runTo(t + 2250);
    EXPECT_DOUBLE_EQ(g.play->timerMc()->y, 24);
    EXPECT_DOUBLE_EQ(rider->scaleX, 1);
    g.runTo(t + 2560);  // "easeInBack": first a small dip, then up; the hand-over cuts it short
    EXPECT_NE(g.play->timerMc()->y, 24) << "the clock flies up from 2.3 s";
    EXPECT_NE(g.play->scoreMc()->y, 24);
    EXPECT_DOUBLE_EQ(rider->scaleX, -1) << "the rider turns";
    EXPECT_LT(rider->x, 467) << "and rides back";
    EXPECT_EQ(g.label(), "play");
    ASSERT_TRUE(g.rt->runUntil([&] { return g.label() == "result"; }, 300));
    EXPECT_EQ(g.root->resultScore, before + 1);
}

// A whole game with parties, coins and angry mode: once it is handed over, every clip of the
// play screen is gone, so nothing any of them started (timer, tween, frame handler, callback)
// can run any more.
TEST(PlayHandOver, AfterAWholeGameNothingOfThePlayScreenIsLeft) {
    Game g(21, false);
    g.startRoot("play");
    g.runStartUp();
    AutoPilot::attach(*g.root);
    auto* play = dynamic_cast<Play_67*>(g.root->screen());
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(g.rt->runUntil([&] { return play->timerNum == 0; }, 70000));
    g.rt->runFor(2500);  // just before the hand-over
    std::vector<std::weak_ptr<Clip>> clips;
    std::function<void(Clip&)> collect = [&](Clip& c) {
        clips.push_back(c.weak_from_this());
        for (auto& child : c.children()) collect(*child);
    };
    collect(*play);
    for (auto& r : play->miniCatStopMcList)
        if (r) collect(*r);
    EXPECT_GT(clips.size(), 50u);
    EXPECT_GT(g.root->maxCombo, 1);
    ASSERT_TRUE(g.rt->runUntil([&] { return g.label() == "result"; }, 300));
    g.rt->runFor(200);
    size_t alive = 0;
    for (auto& c : clips) alive += !c.expired();
    EXPECT_EQ(alive, 0u) << "clips of the play screen outlived it";
}
