#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "play/anger_meter.h"
#include "play/play_game_fixture.h"
#include "play/player_cat.h"

using namespace wb;
using wbtest::PlayGame;

namespace {

struct AngerGame : PlayGame {
    AngryMeterMc_96* meter = nullptr;
    AngerGame() {
        meter = play->child<AngryMeterMc_96>("angryMeterMc");
        runTo(1000);
    }
    NekoPlayMc_87* cat() const { return play->child<NekoPlayMc_87>("playerMc"); }
    bool angryFace() const { return cat()->angryFaceMc()->visible; }
};

}  // namespace

// From empty, 150 combo steps fill the meter (1.005, the first level of 1 or more) and the
// 151st starts angry mode; the first step of the game slides the meter in and already rises.
TEST(AngerMeter, TheHundredAndFirstStepAfterFullStartsAngryMode) {
    struct Case {
        int arrivals;
        int steps;
        bool angry;
    } cases[] = {{1, 1, false}, {149, 149, false}, {150, 150, false}, {151, 150, true}, {160, 150, true}};
    for (const Case& c : cases) {
        AngerGame g;
        ASSERT_LT(g.meter->x, 0) << "parked";
        g.arrive(c.arrivals);
        EXPECT_EQ(g.meter->steps(), c.steps) << c.arrivals;
        EXPECT_DOUBLE_EQ(g.meter->meterMc()->scaleY, 0.0067 * c.steps) << c.arrivals;
        EXPECT_EQ(g.play->angrySwitch2 == 1, c.angry) << c.arrivals;
        EXPECT_EQ(g.played("AngrySound", 1), c.angry ? 1 : 0) << c.arrivals;
        EXPECT_EQ(g.angryFace(), c.angry) << c.arrivals;
        EXPECT_EQ(g.played("AngryInSound", 1), 1);
        g.rt->runFor(700);
        EXPECT_DOUBLE_EQ(g.meter->x, 24) << "slid in";
    }
    EXPECT_LT(0.0067 * 149, 1);
    EXPECT_GE(0.0067 * 150, 1);
}

// With no point for 2 s the meter falls one step every 198 ms and stops at empty.
TEST(AngerMeter, DrainsOneStepEvery198MsDownToEmptyAndNoFurther) {
    AngerGame g;
    g.arrive(5);
    double closes = 3000;  // 2 s after the last arrival
    g.runTo(closes - 10);
    EXPECT_EQ(g.meter->steps(), 5);
    for (int k = 1; k <= 5; ++k) {
        g.runTo(closes + 198 * k - 10);
        EXPECT_EQ(g.meter->steps(), 6 - k) << "before tick " << k;
        g.runTo(closes + 198 * k + 10);
        EXPECT_EQ(g.meter->steps(), 5 - k) << "after tick " << k;
    }
    g.runTo(closes + 3000);
    EXPECT_EQ(g.meter->steps(), 0);
    EXPECT_DOUBLE_EQ(g.meter->meterMc()->scaleY, 0);
}

// A meter that has slid out at the time-up never comes back: not when the game's first point
// arrives after the time-up, nor when the time-up comes during its slide-in.
TEST(AngerMeter, NoSlideInAfterTheTimeUp) {
    for (bool slidingIn : {false, true}) {
        AngerGame g;
        if (slidingIn) {
            g.arrive(1);
            g.rt->runFor(70);
            g.play->timeUp();
        } else {
            g.play->timeUp();
            g.arrive(1);
        }
        g.rt->runFor(1000);
        EXPECT_LE(g.meter->x, -g.meter->width() + 0.01) << (slidingIn ? "during the slide-in" : "first point after");
        EXPECT_EQ(g.played("AngryInSound", 1), slidingIn ? 1 : 0);
        EXPECT_EQ(g.meter->steps(), slidingIn ? 1 : 0) << "after the time-up the meter no longer rises";
    }
}

// Angry mode: ten volleys in 9 s, two shots each, one each way from the cat, both pulsing alike;
// a combo that breaks meanwhile drains the bar but cannot restart angry mode; at the end the
// face goes and the meter breaks into two falling pieces.
TEST(AngryMode, TenVolleysThenTheMeterBreaksUp) {
    AngerGame g;
    NekoPlayMc_87* cat = g.cat();
    cat->x = 300;
    cat->muki = -1;
    g.arrive(151);
    auto shots = g.onPlay("AngryShotMc");
    ASSERT_EQ(shots.size(), 2u);
    int catIndex = g.play->getChildIndex(cat);
    EXPECT_EQ(g.play->getChildIndex(shots[0]), catIndex + 1) << "B lies between the cat and A";
    auto* b = dynamic_cast<AngryShotMc*>(shots[0]);
    auto* a = dynamic_cast<AngryShotMc*>(shots[1]);
    EXPECT_DOUBLE_EQ(a->x, 300 - 36);
    EXPECT_EQ(a->moveX, 300 - 36 - 800);
    EXPECT_DOUBLE_EQ(a->scaleX, -1) << "A flies the way the cat faces";
    EXPECT_DOUBLE_EQ(b->x, 300 + 36);
    EXPECT_EQ(b->moveX, 300 + 36 + 800);
    for (int f = 0; f < 12; ++f) {
        g.nextFrameEvent();
        EXPECT_DOUBLE_EQ(-a->scaleX, b->scaleX) << "both pulse alike, the mirrored one too";
        EXPECT_DOUBLE_EQ(a->scaleY, b->scaleY);
        EXPECT_DOUBLE_EQ(std::abs(a->scaleX), a->scaleY);
        EXPECT_GT(a->scaleY, 0.95);
        EXPECT_LT(a->scaleY, 1.25);
    }
    EXPECT_EQ(g.onPlay("AngryCatMc").size(), 1u);
    EXPECT_EQ(g.onPlay("AngryFlameMc").size(), 2u);
    EXPECT_EQ(g.onPlay("MaxAngryMeterMc").size(), 1u);

    g.runTo(4000);  // no point since the start: the window ran out at 3 s
    EXPECT_LT(g.meter->steps(), 150) << "the bar drains during angry mode";
    g.arrive(1);
    EXPECT_EQ(g.played("AngrySound", 1), 1) << "angry mode happens once a game";
    EXPECT_TRUE(g.onPlay("AngryCatMc").empty()) << "the card sank and was taken off";

    g.runTo(1000 + 9000 + 50);
    EXPECT_EQ(g.played("ImpactSound", 1), 10);
    EXPECT_FALSE(g.angryFace());
    EXPECT_EQ(g.meter->timeUp, 1);
    g.runTo(1000 + 9000 + 800);
    EXPECT_EQ(g.meter->currentFrame(), 4);
    EXPECT_FALSE(g.meter->visible);
    EXPECT_EQ(g.played("DeadSound", 1), 1);
    auto upper = g.onPlay("AngryMeterMc2"), lower = g.onPlay("AngryMeterMc3");
    ASSERT_EQ(upper.size(), 1u);
    ASSERT_EQ(lower.size(), 1u);
    int meterIndex = g.play->getChildIndex(g.meter);
    EXPECT_EQ(g.play->getChildIndex(lower[0]), meterIndex + 1);
    EXPECT_EQ(g.play->getChildIndex(upper[0]), meterIndex + 2);
    g.rt->runFor(3000);
    EXPECT_GT(upper[0]->y, 600);
    EXPECT_EQ(upper[0]->currentFrame(), 2) << "at rest below the stage";
    EXPECT_EQ(lower[0]->currentFrame(), 2);
    g.rt->runFor(2000);
    EXPECT_EQ(g.played("ImpactSound", 1), 10) << "no volley after the tenth";
}

// Angry mode that starts less than 9 s before the time-up ends there: fewer volleys, no
// break-up; the meter slides out and ends.
TEST(AngryMode, TheTimeUpEndsItWithFewerVolleys) {
    AngerGame g;
    g.arrive(151);
    g.runTo(4500);  // volleys at 1, 2, 3 and 4 s
    g.play->timeUp();
    g.runTo(6500);
    EXPECT_EQ(g.played("ImpactSound", 1), 4);
    EXPECT_FALSE(g.angryFace());
    EXPECT_EQ(g.meter->timeUp, 2);
    EXPECT_EQ(g.meter->currentFrame(), 5) << "ended without breaking up";
    EXPECT_EQ(g.played("DeadSound", 1), 0);
    g.runTo(15000);  // past the hand-over: the play screen is gone
    EXPECT_EQ(g.label(), "result");
    EXPECT_EQ(g.played("ImpactSound", 1), 4);
}
