// Kitty bros: the death hop that ends each jumping cat.
#include <gtest/gtest.h>

#include "attack_fixture.h"
#include "attacks/kitty_bros/kitty_bros.h"

using namespace wbtest;
using namespace wb;

namespace {

// The death hop, step by step: dy from -36 by +3 every 33 ms, x unchanged whatever the facing;
// 198 up after 11 steps, back on the ground line after 23, and gone one frame after it has
// fallen below 480 + its height.
TEST(KittyBros, TheDeathHopRisesAndFallsStraightDown) {
    for (const char* symbol : {"KittyBrosMcL", "KittyBrosMcR"}) {
        SCOPED_TRACE(symbol);
        OnStage g;
        auto cat = g.put<KittyBrosJumper>(symbol, 400);
        ASSERT_TRUE(g.rt->runUntil([&] { return cat->currentFrameLabel() == "3"; }, 1000));
        cat->timeUp = 1;  // dies at the end of this walk
        ASSERT_TRUE(g.rt->runUntil([&] { return cat->currentFrameLabel() == "4"; }, 2000));
        EXPECT_EQ(cat->y, 468);
        EXPECT_EQ(g.played("DeadSound"), 1);
        EXPECT_EQ(cat->miniCatMc()->currentFrameLabel(), "3");
        const double x0 = cat->x, sx = cat->scaleX, h = cat->height();
        std::vector<double> ys{cat->y};
        std::weak_ptr<Clip> gone = cat;
        Clip* raw = cat.get();
        auto* timer = cat->moveTimer2.get();
        cat.reset();
        int count = 0;
        double outAt = -1;
        bool moved = false;
        g.rt->runUntil(
            [&] {
                if (gone.expired()) return true;
                if (timer->currentCount() != count) {
                    count = timer->currentCount();
                    ys.push_back(raw->y);
                    moved = moved || raw->x != x0 || raw->scaleX != sx;
                    if (outAt < 0 && raw->y > 480 + h) outAt = g.now();
                }
                return false;
            },
            3000);
        EXPECT_TRUE(gone.expired());
        EXPECT_FALSE(moved) << "the death hop moves only in y";
        ASSERT_GT(ys.size(), 24u);
        EXPECT_EQ(ys[11], 468 - 198);
        EXPECT_EQ(*std::min_element(ys.begin(), ys.end()), 468 - 198);
        EXPECT_EQ(ys[23], 468);
        EXPECT_GT(ys.back(), 480 + h);
        EXPECT_LE(ys[ys.size() - 2], 480 + h) << "the stepping stops at the first step below";
        EXPECT_GE(outAt, 0);
    }
}

}  // namespace
