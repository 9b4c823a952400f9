// Crazy cat car and get trophy: the trophy's hop, the trophy cat that never turns, and the cars'
// spring-up clips.
#include <gtest/gtest.h>

#include "attack_fixture.h"
#include "play/hit_detectors.h"
#include "attacks/crazy_cat_car_get_trophy/crazy_cat_car_get_trophy.h"

using namespace wbtest;
using namespace wb;

namespace {

// A clip put on the play screen at (x, y), as a party would.
struct Stage : OnStage {
    Stage() : OnStage(21) {}
    // Calls `each` once after every frame event, `frames` times.
    void everyFrame(int frames, const std::function<void()>& each) {
        for (int i = 0; i < frames; ++i) {
            nextFrameEvent();
            each();
        }
    }
};

// The trophy hops 12 points in 8 frames, over and over, and the cat never turns.
TEST(GetTrophy, TheTrophyHopsAndTheCatNeverTurns) {
    Stage g;
    auto cat = g.put<GetTrophyMc>("GetTrophyMc", 200);
    g.nextFrameEvent();  // frame "1": the hop starts
    ASSERT_NE(cat->trophyMc(), nullptr);
    std::vector<double> ys;
    std::set<double> scales;
    g.everyFrame(96, [&] {
        ys.push_back(cat->trophyMc()->y);
        scales.insert(cat->scaleX);
    });
    // The hop's eight heights, starting from wherever the first frames left it.
    const std::vector<double> hop{-216, -220, -222, -222, -220, -216, -210, -210};
    auto start = std::find(ys.begin(), ys.end(), -216.0);
    ASSERT_NE(start, ys.end());
    size_t k = start - ys.begin();
    for (size_t i = k; i < ys.size(); ++i) EXPECT_EQ(ys[i], hop[(i - k) % 8]) << "frame " << i;
    EXPECT_EQ(scales, std::set<double>{1}) << "it walks both ways without turning";
    EXPECT_TRUE(cat->flowerShower.running());
    // The exit: to 800 + half its width + its x, and the shower stops with it.
    cat->timeUp = 1;
    ASSERT_TRUE(g.rt->runUntil([&] { return cat->currentFrameLabel() == "4"; }, 1500));
    double goal = cat->x + 800 + cat->width() / 2;
    ASSERT_TRUE(g.rt->runUntil([&] { return cat->finished(); }, 1500));
    EXPECT_EQ(cat->x, goal);
    EXPECT_FALSE(cat->flowerShower.running());
}

// The spring-up clip pops and sinks; its detectors keep testing while its picture is hidden and
// while it rests low. At its own lifetime the pop in progress ends low and no new pop starts.
TEST(CrazyCatCar, TheSpringUpsDetectorsTestAlsoWhileHiddenAndLow) {
    Stage g;
    auto car = g.put<CrazyCatCarMcL>("CrazyCatCarMcL", 300);
    g.nextFrameEvent();
    car->myTimer->stop();  // the car drives on: only the spring-up's own lifetime ends
    auto* up = dynamic_cast<CrazyCatCarSpringUp*>(car->childByName("shotMc"));
    ASSERT_NE(up, nullptr);
    auto* pic = up->shotMc();
    ASSERT_NE(pic, nullptr);
    auto testing = [&](const char* name) {
        auto* d = dynamic_cast<HitDetector*>(up->childByName(name));
        return d && d->currentFrame() != 4 && d->hitTimer && d->hitTimer->hasTickHandlers();
    };
    // Resting low with the picture hidden, between two pops.
    ASSERT_TRUE(g.rt->runUntil([&] { return up->y == CrazyCatCarSpringUp::kRestY && !pic->visible; }, 3000));
    EXPECT_TRUE(testing("hitMc"));
    EXPECT_TRUE(testing("hitMc2"));
    // Popped up with the picture shown.
    ASSERT_TRUE(g.rt->runUntil([&] { return up->y == CrazyCatCarSpringUp::kUpY; }, 3000));
    EXPECT_TRUE(pic->visible);
    // Its own lifetime: the last pop ends low and it stays in "3".
    ASSERT_TRUE(g.rt->runUntil([&] { return up->timeUp != 0; }, 12000));
    g.rt->runFor(1100);
    EXPECT_EQ(up->y, CrazyCatCarSpringUp::kRestY);
    EXPECT_EQ(up->currentFrameLabel(), "3");
    double y = up->y;
    g.rt->runFor(1000);
    EXPECT_EQ(up->y, y) << "no pop after its lifetime";
}

}  // namespace
