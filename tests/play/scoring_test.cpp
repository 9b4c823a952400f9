#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "play/anger_meter.h"
#include "play/play_game_fixture.h"
#include "play/targets.h"

using namespace wb;
using wbtest::PlayGame;

namespace {

Target* target(PlayGame& g, const char* name) { return g.play->child<Target>(name); }

int frameOf(Clip& holder, const std::string& name) { return holder.childByName(name)->currentFrame(); }

}  // namespace

// A hit is heard and seen at once; its points, party points and combo step wait for its label,
// which arrives 0.7 s later. Two hits 0.15 s apart fly two labels that count one by one.
TEST(Scoring, EachHitFliesItsOwnLabelThatCountsOnArrival) {
    struct Case {
        const char* target;
        const char* label;
        int points;
    } cases[] = {{"targetMc", "Score1Mc", 1}, {"targetMc2", "Score2Mc", 2}};
    for (const Case& c : cases) {
        PlayGame g;
        g.runTo(1000);
        Target* t = target(g, c.target);
        t->hitShot();
        EXPECT_EQ(g.played("Kirari", 1), 1) << c.target;
        EXPECT_DOUBLE_EQ(t->alpha, 0.5) << "the blink";
        EXPECT_EQ(g.onPlay(c.label).size(), 1u);
        g.runTo(1150);
        t->hitShot();
        EXPECT_EQ(g.onPlay(c.label).size(), 2u) << "labels in flight never merge";
        g.runTo(1690);
        EXPECT_EQ(g.play->scoreNum, 0) << "nothing counts before the label arrives";
        g.runTo(1760);
        EXPECT_EQ(g.play->scoreNum, c.points) << c.target;
        EXPECT_EQ(g.play->partyTimeScore, c.points);
        EXPECT_EQ(g.play->comboNum, 1);
        EXPECT_DOUBLE_EQ(t->alpha, 1);
        g.runTo(1950);
        EXPECT_EQ(g.play->scoreNum, 2 * c.points);
        EXPECT_EQ(g.play->comboNum, 2);
        EXPECT_EQ(g.onPlay(c.label).size(), 0u) << "an arrived label leaves the play screen";
        EXPECT_EQ(frameOf(*g.play->scoreMc(), "scoreNum1"), 2 * c.points + 2) << "the digit strip";
    }
}

// Points that arrive less than 2 s apart build a combo; 2 s without one reset it.
TEST(Scoring, TheComboWindowIsTwoSecondsFromTheLatestArrival) {
    struct Case {
        double gapMs;
        int combo;
        int maxCombo;
        bool counterShown;
    } cases[] = {{1900, 2, 2, true}, {2100, 1, 0, false}};
    for (const Case& c : cases) {
        PlayGame g;
        Target* t = target(g, "targetMc");
        g.runTo(1000);
        t->hitShot();
        g.runTo(1000 + c.gapMs);
        t->hitShot();
        g.runTo(1000 + c.gapMs + 800);
        EXPECT_EQ(g.play->comboNum, c.combo) << c.gapMs;
        EXPECT_EQ(g.root->maxCombo, c.maxCombo) << c.gapMs;
        EXPECT_EQ(g.play->comboMc()->x < 800, c.counterShown) << c.gapMs;
        g.runTo(1000 + c.gapMs + 3000);
        EXPECT_EQ(g.play->comboNum, 0) << "the window ran out";
        EXPECT_EQ(g.play->comboTime, 1);
        EXPECT_GT(g.play->comboMc()->x, 800) << "the counter is parked again";
        EXPECT_EQ(g.root->maxCombo, c.maxCombo) << "the game's best combo stays";
    }
}

// Five chime steps, the fifth repeating, until the window runs out; one chime at a time.
TEST(Scoring, TheHitChimeStepsUpAndStartsOverWhenTheComboBreaks) {
    PlayGame g;
    Target* t = target(g, "targetMc");
    g.runTo(1000);
    for (int i = 0; i < 6; ++i) {
        t->hitShot();
        g.rt->runFor(150);
    }
    std::vector<std::string> six = {"KirariSound", "KirariSound2", "KirariSound3",
                                    "KirariSound4", "KirariSound5", "KirariSound5"};
    EXPECT_EQ(g.playedList("Kirari", 1), six);
    g.rt->runFor(3000);  // the last point arrived, then 2 s without one
    t->hitShot();
    EXPECT_EQ(g.playedList("Kirari").back(), "KirariSound");
}

// Each combo banner shows once when the count reaches it; the count goes on beyond what the
// counter's three places show, and beyond what the score's five places show, without harm.
TEST(Scoring, BannersAtTheHundredsAndLongNumbersShowAsNines) {
    PlayGame g;
    g.runTo(1000);
    g.arrive(600);
    for (const char* banner : {"HappyComboMc", "SuperComboMc", "UltraComboMc", "HyperComboMc", "CrazyComboMc"})
        EXPECT_EQ(g.onPlay(banner).size(), 1u) << banner;
    EXPECT_EQ(g.played("ComboSound"), 5);
    EXPECT_EQ(g.root->maxCombo, 600);
    g.arrive(405);
    EXPECT_EQ(g.play->comboNum, 1005);
    EXPECT_EQ(g.root->maxCombo, 1005);
    Clip& counter = *g.play->comboMc();
    for (const char* place : {"comboNum1", "comboNum2", "comboNum3"}) EXPECT_EQ(frameOf(counter, place), 11) << place;

    struct Case {
        int score;
        std::vector<int> frames;  // places 1 (ones) to 5
    } cases[] = {{7, {9, 1, 1, 1, 1}}, {12345, {7, 6, 5, 4, 3}}, {1234567, {11, 11, 11, 11, 11}}};
    for (const Case& c : cases) {
        PlayGame s;
        s.play->scoreNum = c.score;
        s.play->dispScore();
        for (int p = 1; p <= 5; ++p)
            EXPECT_EQ(frameOf(*s.play->scoreMc(), "scoreNum" + std::to_string(p)), c.frames[static_cast<size_t>(p - 1)])
                << c.score << " place " << p;
    }
}

// Once cleaned up, the combo window neither runs out nor drains the meter.
TEST(ComboWindow, NothingItStartedActsAfterItsCleanUp) {
    PlayGame g;
    g.runTo(1000);
    g.arrive(3);
    auto* meter = g.play->child<AngryMeterMc_96>("angryMeterMc");
    ASSERT_EQ(meter->steps(), 3);
    Clip* window = g.play->childByName("comboTimeMc");
    window->gotoAndStop("5");
    g.runTo(5000);
    EXPECT_EQ(g.play->comboTime, 0) << "the pending 2 s close was cancelled";
    EXPECT_EQ(g.play->comboNum, 3);
    EXPECT_EQ(meter->steps(), 3) << "no drain";
    EXPECT_EQ(window->currentFrame(), 5);
}

// The main target wanders along the top, 30 points plus half its width from each edge.
TEST(Targets, TheMainTargetWandersWithinItsMargins) {
    PlayGame g(17);
    g.runTo(5400);
    Clip* t = g.play->childByName("targetMc");
    double half = 30 + t->width() / 2, lo = 800, hi = 0;
    while (g.now() < 25000) {
        g.rt->runFor(62.5);
        lo = std::min(lo, t->x);
        hi = std::max(hi, t->x);
        ASSERT_DOUBLE_EQ(t->y, 0);
    }
    EXPECT_GE(lo, half - 1);
    EXPECT_LE(hi, 800 - half + 1);
    EXPECT_LT(lo, 300) << "it wanders across";
    EXPECT_GT(hi, 500);
}

// The party target's stay: in at y 234 for 11.5 s, then up to y 0 and hidden; each stay shows
// a toy other than the last one, also across the bag's refill, and traces the draw.
TEST(Targets, ThePartyTargetStaysAndNeverShowsTheSameToyTwiceInARow) {
    PlayGame g;
    g.runTo(1000);
    auto* t2 = g.play->child<TargetPlayMc2_70>("targetMc2");
    EXPECT_FALSE(t2->visible) << "hidden until a party";
    size_t from = g.rt->trace().lines().size();
    t2->gotoAndStop("2");
    g.rt->runFor(400);
    EXPECT_TRUE(t2->visible);
    EXPECT_DOUBLE_EQ(t2->y, 234);
    g.rt->runFor(11000);
    EXPECT_TRUE(t2->visible);
    g.rt->runFor(700);
    EXPECT_FALSE(t2->visible);
    EXPECT_DOUBLE_EQ(t2->y, 0);
    EXPECT_EQ(g.played("PyuSound"), 2);

    std::vector<int> toys = {t2->catToyMcNum};
    for (int i = 0; i < 29; ++i) {
        t2->gotoAndStop("2");
        g.rt->runFor(400);
        toys.push_back(t2->catToyMcNum);
        EXPECT_NE(toys[toys.size() - 1], toys[toys.size() - 2]) << "draw " << i;
        EXPECT_EQ(t2->catToyMc()->currentFrame(), toys.back());
    }
    std::vector<int> firstRound(toys.begin(), toys.begin() + 13);
    std::sort(firstRound.begin(), firstRound.end());
    EXPECT_EQ(firstRound, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));

    std::vector<std::string> lines(g.rt->trace().lines().begin() + static_cast<long>(from), g.rt->trace().lines().end());
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "CatToy" + std::to_string(toys[0]));
    EXPECT_EQ(lines[1].rfind("削除=", 0), 0u);
    EXPECT_EQ(std::count(lines[1].begin(), lines[1].end(), ','), 11) << lines[1] << ": twelve toys left";
    EXPECT_EQ(lines[2], "catToyMcNum=" + std::to_string(toys[0] + 1));
    auto refill = std::find_if(lines.begin(), lines.end(), [](auto& l) { return l.rfind("同じCatToy削除=", 0) == 0; });
    ASSERT_NE(refill, lines.end());
    EXPECT_EQ(*(refill - 2), "削除=") << "the bag was empty before its refill";
    EXPECT_EQ(std::count(refill->begin(), refill->end(), ','), 11) << *refill << ": refilled less the toy just drawn";
}
