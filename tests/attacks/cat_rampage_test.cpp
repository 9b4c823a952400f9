// The big cat of cat rampage: it waits 0.3 s, slides in on the tween engine's default curve (not
// "linear"), and its shots fly level along y 264 from x 228, 800 across in 1 s.
#include <gtest/gtest.h>

#include "attack_fixture.h"
#include "attacks/cat_rampage/cat_rampage.h"

using namespace wbtest;
using namespace wb;

namespace {

TEST(CatRampage, TheBigCatSlidesInLateOnTheDefaultCurveAndShootsLevel) {
    PlayGame g(8);
    g.runTo(6000);
    auto cat = g.rt->create<CatRampageMc>("CatRampageMc");
    double w = cat->width();
    cat->x = -w;
    cat->y = 456;
    g.play->addAtAnchor(cat, g.play->groundMc(), 1);
    g.rt->runUntil([&] { return cat->started(); }, 100);
    double t0 = g.rt->nowMs();
    g.rt->runUntil([&] { return g.rt->nowMs() >= t0 + 280; }, 400);
    EXPECT_EQ(cat->x, -w) << "still waiting";
    g.rt->runUntil([&] { return g.rt->nowMs() >= t0 + 440; }, 400);
    EXPECT_GT(cat->x, -w / 2) << "past half way at half its time: not linear";
    EXPECT_LT(cat->x, 0);
    ASSERT_TRUE(g.rt->runUntil([&] { return cat->mc1.lock() != nullptr; }, 1500));
    EXPECT_EQ(cat->x, 0);
    EXPECT_EQ(g.played("ImpactSound"), 1);
    auto shot = std::dynamic_pointer_cast<AttackProjectile>(cat->mc1.lock());
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->x, 228);
    EXPECT_EQ(shot->y, 264);
    EXPECT_EQ(g.play->getChildIndex(shot.get()), g.play->getChildIndex(cat.get()) + 1);
    double launched = g.rt->nowMs();
    ASSERT_TRUE(g.rt->runUntil([&] { return shot->timeUp == 1; }, 1500));
    EXPECT_EQ(shot->x, 1028);
    EXPECT_EQ(shot->y, 264);
    EXPECT_NEAR(g.rt->nowMs() - launched, 1000, 62.5 + 1);
}

}  // namespace
