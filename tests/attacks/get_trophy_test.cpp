// Get trophy: the trophy's hop and the trophy cat that never turns.
#include <gtest/gtest.h>

#include "attack_fixture.h"
#include "attacks/get_trophy/get_trophy.h"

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

}  // namespace
