// Spear punch: the leap with its dash and mask, and the exit hop.
#include <gtest/gtest.h>

#include "attack_fixture.h"
#include "attacks/spear_punch/spear_punch.h"

using namespace wbtest;

namespace {

// A leap: 12 rising steps (192 up, highest 200 after the 10th), a 240-point dash at constant
// height, then 9 falling steps; 366 points forward in all. Each cat throws one mask, on its
// first dash, and the masks never score.
TEST(SpearPunch, TheLeapDashesAtItsTopAndTheFirstDashThrowsTheMask) {
    AttackParty p(41, 2);
    auto* cat = dynamic_cast<wb::SpearPunchCat*>(p.firstOnPlay("SpearPunchMcL"));
    ASSERT_NE(cat, nullptr);
    // The step timer runs from the first take-off on.
    ASSERT_TRUE(p.rt->runUntil([&] { return cat->moveTimer && cat->moveTimer->running(); }, 3000));
    double x0 = cat->x, top = cat->y, dashY = 0;
    bool dashed = false;
    p.rt->runUntil(
        [&] {
            top = std::min(top, cat->y);
            if (cat->shotMc()->visible) {
                dashed = true;
                dashY = cat->y;
            }
            return dashed && cat->currentFrameLabel() == "2";
        },
        3000);
    EXPECT_EQ(468 - top, 200);
    EXPECT_EQ(468 - dashY, 192);
    EXPECT_EQ(cat->x - x0, 366);
    EXPECT_EQ(cat->y, 468);
    EXPECT_EQ(cat->maskSwitch, 1);
    EXPECT_EQ(cat->miniCatMc()->currentFrameLabel(), "2");
    p.runParty(16000);
    int masks = 0;
    for (auto& s : p.seen) masks += s.rfind("SpearPunchMaskMc", 0) == 0;
    EXPECT_EQ(masks, 2) << "one mask each";
    EXPECT_EQ(p.log.count("SpearPunchMaskMcL") + p.log.count("SpearPunchMaskMcR"), 0);
}

// The exit hop: 198 up in 12 steps, drifting 72 points the way the cat last ran, then the dash
// off to its exit side.
TEST(SpearPunch, TheExitHopDriftsTheWayTheCatLastRan) {
    AttackParty p(41, 3);
    auto* cat = dynamic_cast<wb::SpearPunchCat*>(p.firstOnPlay("SpearPunchMcR"));
    ASSERT_NE(cat, nullptr);
    ASSERT_TRUE(p.rt->runUntil([&] { return cat->currentFrameLabel() == "4"; }, 16000));
    double x0 = cat->x, y0 = cat->y;
    int muki = cat->muki;
    ASSERT_TRUE(p.rt->runUntil([&] { return cat->i == 12; }, 1000));
    EXPECT_EQ(y0 - cat->y, 198);
    EXPECT_EQ(cat->x - x0, 72 * muki);
    EXPECT_EQ(cat->scaleX, -1) << "the right cat leaves to the left";
}

}  // namespace
