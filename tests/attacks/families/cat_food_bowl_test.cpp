// The cat-food bowls of hungry rush and prize claw: each drops onto the ground line, and at its
// lifetime tick is flung up and off to its side, turning, and leaves once it has fallen below the
// stage by its own width (the bowls are far wider than tall).
#include <gtest/gtest.h>

#include "attacks/attack_fixture.h"

using namespace wbtest;
using namespace wb;

namespace {

struct Bowl {
    const char* symbol;
    double x;
    double lifetimeMs;
    int side;
};

TEST(CatFoodBowl, DropsThenIsFlungOffAndLeavesBelowTheStageByItsWidth) {
    for (const Bowl& b : {Bowl{"HungryRushCatFoodMc", 400, 12000, 1}, Bowl{"PrizeClawCatFoodMc", 351, 2000, -1}}) {
        SCOPED_TRACE(b.symbol);
        OnStage g;
        auto bowl = g.put(b.symbol, b.x, 0);
        ASSERT_GT(bowl->width(), bowl->height() + 20) << "the test tells width from height";
        Clip* raw = bowl.get();
        std::weak_ptr<Clip> gone = bowl;
        bowl.reset();
        g.nextFrameEvent();  // its first frame
        const double start = g.now();
        g.runTo(start + 700);
        EXPECT_EQ(raw->x, b.x);
        EXPECT_EQ(raw->y, 468) << "on the ground line after its 0.6 s drop";
        g.runTo(start + b.lifetimeMs - 100);
        EXPECT_EQ(raw->y, 468) << "it stays until its lifetime tick";

        // The fling: a position-first mover from 24 up with 10 of gravity a frame.
        g.runTo(start + b.lifetimeMs + 1);
        g.nextFrameEvent();
        std::vector<double> xs, ys, rs, ws;
        while (!gone.expired() && ys.size() < 40) {
            xs.push_back(raw->x);
            ys.push_back(raw->y);
            rs.push_back(raw->rotation());
            ws.push_back(raw->width());
            g.nextFrameEvent();
        }
        ASSERT_TRUE(gone.expired());
        const std::vector<double> hop{444, 430, 426, 432, 448, 474};
        ASSERT_GE(ys.size(), hop.size());
        for (size_t k = 0; k < hop.size(); ++k) {
            EXPECT_EQ(ys[k], hop[k]) << "frame " << k;
            EXPECT_EQ(xs[k], b.x + 12.0 * b.side * static_cast<double>(k + 1)) << "frame " << k;
        }
        EXPECT_EQ(rs[0], 15 * b.side);
        EXPECT_EQ(rs[1], 30 * b.side);
        // It goes one frame after the first frame below 480 + its width (as it is turned then),
        // not 480 + its height.
        const size_t n = ys.size();
        EXPECT_GT(ys[n - 1], 480 + ws[n - 1]);
        EXPECT_LE(ys[n - 2], 480 + ws[n - 2]);
    }
}

}  // namespace
