// Play chess: the cat's exit runs from where it stands, and its animator shows only its run.
#include <gtest/gtest.h>

#include "attack_fixture.h"

using namespace wbtest;
using namespace wb;

namespace {

// Samples the cat and its animator while the cat is on the play screen, then judges the recorded
// frames and last position after it has gone.
TEST(PlayChess, TheAnimatorShowsItsRunOnlyAndTheExitRunsFromWhereTheCatStands) {
    AttackParty p(24, 3);
    ASSERT_TRUE(p.rt->runUntil([&] { return !p.onPlay("PlayChessMc").empty(); }, 500));
    Clip* cat = p.onPlay("PlayChessMc").front();
    // Both raw pointers are usable only while the cat lives, so the sampling below checks this
    // weak pointer before touching either.
    std::weak_ptr<Clip> alive = cat->weak_from_this();
    Clip* ani = cat->childByName("miniCatMc");
    ASSERT_NE(ani, nullptr);
    std::set<int> shown;
    double width = 0, lastX = 0;
    std::vector<int> order;
    p.rt->runUntil(
        [&] {
            if (alive.expired()) return true;
            int f = ani->currentFrame();
            // A picture held over several checks is stored once, so neighbours in the list always
            // differ.
            if (order.empty() || order.back() != f) order.push_back(f);
            shown.insert(f);
            if (cat->currentFrameLabel() == "1") width = cat->width();
            lastX = cat->x;
            return false;
        },
        14000);
    EXPECT_TRUE(alive.expired()) << "the cat leaves by itself";
    EXPECT_FALSE(shown.count(10)) << "the step into frame 10 goes straight back to frame 2";
    for (int f = 2; f <= 9; ++f) EXPECT_TRUE(shown.count(f)) << f;
    // 2, 3, ... 9, 2, 3 ...: one picture after the other.
    for (size_t i = 0; i + 1 < order.size() && order[i + 1] != 11; ++i)
        if (order[i] != 1) {
            // Frame 1 may lead anywhere, and the step into 11 is exempt because it may interrupt
            // the run at any picture.
            EXPECT_EQ(order[i + 1], order[i] == 9 ? 2 : order[i] + 1) << i;
        }
    EXPECT_EQ(order.back(), 11) << "its clean-up frame at the end";
    // With a width of 100, for example, the last sampled x must be 1486.
    EXPECT_NEAR(lastX, 586 + 800 + width, 1e-6) << "the exit ends 800 + its width right of x 586";
}

}  // namespace
