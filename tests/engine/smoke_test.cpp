/*
 * Runs a three-frame clip through two exact 62.5 ms frame periods.
 */
#include <gtest/gtest.h>

#include "test_support.h"

TEST(Smoke, FrameEventsComeAtExactMultiples) {
    wbtest::Fixture f(R"({"symbols":{"A":{"frames":3}}})");
    auto c = f.rt->create("A");
    f.rt->stage().addChild(c);
    f.rt->runFor(62.5);
    EXPECT_EQ(f.rt->frameEvents(), 1u);
    // The first frame event still shows frame 1; the second advances it.
    EXPECT_EQ(c->currentFrame(), 1);
    f.rt->runFor(62.5);
    EXPECT_EQ(c->currentFrame(), 2);
}
