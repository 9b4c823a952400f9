// Power smash: the ball's bounce and the cat's swings.
#include <gtest/gtest.h>

#include "attack_fixture.h"
#include "attacks/power_smash/power_smash.h"

using namespace wbtest;
using namespace wb;

namespace {

// From the smash at y 411 (dy -54, +4 a 35 ms step): the first arc tops out at y 73 and lands on
// the line y 339 on its 25th step; every later arc starts with dy -46, tops out at y 97 and lands
// 23 steps after the one before; each landing and the smash play HitSound.
TEST(PowerSmash, TheBallBouncesOnItsLine) {
    OnStage g;
    auto ball = g.put<PowerSmashBallMc>("PowerSmashBallMc", -72, 411);
    ASSERT_TRUE(g.rt->runUntil([&] { return ball->currentFrameLabel() == "2"; }, 1500));
    const double smashAt = g.now();
    EXPECT_EQ(g.played("HitSound", smashAt - 1), 1);
    std::vector<double> ys{ball->y};
    std::vector<int> dys{ball->dy};
    int count = 0;
    g.rt->runUntil(
        [&] {
            if (ball->moveTimer->currentCount() != count) {
                count = ball->moveTimer->currentCount();
                ys.push_back(ball->y);
                dys.push_back(ball->dy);
            }
            return count >= 25 + 23 + 23;
        },
        4000);
    ASSERT_EQ(ys.size(), 72u);
    std::vector<int> landings;
    for (size_t k = 1; k < ys.size(); ++k)
        if (ys[k] == 339 && dys[k] < 0) landings.push_back(static_cast<int>(k));
    EXPECT_EQ(landings, (std::vector<int>{25, 48, 71}));
    EXPECT_EQ(*std::min_element(ys.begin(), ys.begin() + 26), 73);
    EXPECT_EQ(*std::min_element(ys.begin() + 26, ys.begin() + 49), 97);
    EXPECT_EQ(*std::min_element(ys.begin() + 49, ys.end()), 97);
    EXPECT_EQ(dys[48], -46);
    EXPECT_EQ(dys[71], -46);
    EXPECT_EQ(g.played("HitSound", smashAt - 1), 4);
}

// The swing starts only on frames at which the ball is down (y 339 or more), and none before
// the cat follows the ball; once locked the cat stands at the ball's x every frame.
TEST(PowerSmash, TheCatSwingsOnlyWhenTheBallIsDown) {
    AttackParty p(5, 2);
    PowerSmashMiniCatMc* cat = nullptr;
    for (auto& c : p.play->children())
        if (auto* k = dynamic_cast<PowerSmashMiniCatMc*>(c.get())) cat = k;
    ASSERT_TRUE(cat);
    std::shared_ptr<Clip> keep = cat->shared_from_this();
    uint64_t frames = p.rt->frameEvents();
    int swings = 0, downFrames = 0, lockedFrames = 0;
    double ballX = 0;  // the ball's x as the cat's follow step read it: the sweep moves after it
    p.rt->runUntil(
        [&] {
            if (p.rt->frameEvents() == frames) return false;
            frames = p.rt->frameEvents();
            auto ball = cat->mc1.lock();
            if (!ball || cat->currentFrameLabel() == "5") return cat->currentFrameLabel() == "5";
            bool swinging = cat->minicatMc()->currentFrame() == 2;
            if (cat->currentFrameLabel() != "4") {
                EXPECT_EQ(cat->minicatMc()->currentFrame(), 1) << "no swing before the follow";
                ballX = ball->x;
                return false;
            }
            bool down = ball->y >= 339;
            EXPECT_EQ(swinging, down) << "at " << p.now() - p.partyAt << " ms, ball y " << ball->y;
            swings += swinging;
            downFrames += down;
            if (cat->rate >= 0.7 - 1e-9) {
                ++lockedFrames;
                EXPECT_EQ(cat->x, ballX);
            }
            ballX = ball->x;
            return false;
        },
        13000);
    EXPECT_EQ(cat->currentFrameLabel(), "5");
    EXPECT_GT(swings, 0);
    EXPECT_GT(lockedFrames, 100);
}

}  // namespace
