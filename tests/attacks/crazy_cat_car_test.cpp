// Crazy cat car: the cars' spring-up clips.
#include <gtest/gtest.h>

#include "attack_fixture.h"
#include "play/hit_detectors.h"
#include "attacks/crazy_cat_car/crazy_cat_car.h"

using namespace wbtest;
using namespace wb;

namespace {

// The spring-up clip pops and sinks; its detectors keep testing while its picture is hidden and
// while it rests low. At its own lifetime the pop in progress ends low and no new pop starts.
TEST(CrazyCatCar, TheSpringUpsDetectorsTestAlsoWhileHiddenAndLow) {
    OnStage g(21);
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
