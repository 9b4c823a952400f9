// Nyan tower: its moves draw 0.3, 0.5 and 0.7 s once in every three; a lifetime that ends in a
// move lets that move reach its goal before the landing glide, which always ends on the stack at
// (472, 276), however far the tower wandered.
#include <gtest/gtest.h>

#include <algorithm>

#include "attack_fixture.h"
#include "attacks/nyan_tower/nyan_tower.h"

using namespace wbtest;

namespace {

TEST(NyanTower, MovesDrawEachTimeOnceInThreeAndTheLastEndsAtItsGoalBeforeTheLanding) {
    for (uint64_t seed : {1, 2, 3}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        AttackParty p(33, seed);
        wb::NyanTowerMc* tower = nullptr;
        for (auto& c : p.play->children())
            if (auto* t = dynamic_cast<wb::NyanTowerMc*>(c.get())) tower = t;
        ASSERT_NE(tower, nullptr);
        std::vector<double> times;
        std::string last = "1";
        ASSERT_TRUE(p.rt->runUntil(
            [&] {
                std::string f = tower->currentFrameLabel();
                if (f == "3" && last != "3") times.push_back(tower->moveTime);
                last = f;
                return tower->timeUp != 0;
            },
            12000));
        ASSERT_GE(times.size(), 9u);
        for (size_t k = 0; k + 3 <= times.size(); k += 3) {
            std::vector<double> group(times.begin() + k, times.begin() + k + 3);
            std::sort(group.begin(), group.end());
            EXPECT_EQ(group, (std::vector<double>{0.3, 0.5, 0.7})) << "moves " << k + 1 << " to " << k + 3;
        }
        bool inMove = tower->currentFrameLabel() == "3";
        int goal = tower->moveX;
        ASSERT_TRUE(p.rt->runUntil([&] { return tower->currentFrameLabel() == "4"; }, 2000));
        if (inMove) {
            EXPECT_EQ(tower->x, goal) << "the move in progress reached its goal";
        }
        EXPECT_EQ(tower->moveX, goal) << "no new goal after the lifetime";
        for (auto* piece : {tower->mc1.get(), tower->mc2.get()}) {
            ASSERT_NE(piece, nullptr);
            EXPECT_EQ(piece->x, piece == tower->mc1.get() ? 472 : 475);
        }
        ASSERT_TRUE(p.rt->runUntil([&] { return tower->currentFrameLabel() == "5"; }, 2000));
        EXPECT_EQ(tower->x, 472);
        EXPECT_EQ(tower->y, 276);
        EXPECT_EQ(tower->hitMc()->currentFrame(), 4);
    }
}

}  // namespace
