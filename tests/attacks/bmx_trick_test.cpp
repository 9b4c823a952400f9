// The BMX riders' pedalling: it stops at every take-off and pedals again after every landing.
#include <gtest/gtest.h>

#include "attack_fixture.h"
#include "attacks/bmx_trick/bmx_trick.h"

using namespace wbtest;
using namespace wb;

namespace {

// Null when the rider has no figure or the figure has no such child. The lookup is repeated at
// each check, so nothing relies on an animator found in an earlier phase.
LoopingAnimator* pedals(AttackActor& rider) {
    Clip* r = rider.miniCatMc();
    return r ? r->child<LoopingAnimator>("miniCatMc") : nullptr;
}

TEST(BmxTrick, ThePedalsStopAtEveryTakeOffAndTurnAgainAfterEveryLanding) {
    PlayGame g(4);
    g.runTo(6000);
    auto rider = g.rt->create<AttackActor>("BmxTrickMcR");
    rider->x = 800 + rider->width();
    rider->y = 468 - rider->height() / 2;
    g.play->addAtAnchor(rider, g.play->groundMc(), 1);
    for (int jump = 0; jump < 3; ++jump) {
        SCOPED_TRACE("jump " + std::to_string(jump + 1));
        ASSERT_TRUE(g.rt->runUntil([&] { return rider->currentFrameLabel() == "3"; }, 2000));
        g.rt->runFor(100);
        ASSERT_TRUE(pedals(*rider));
        EXPECT_TRUE(pedals(*rider)->ticking()) << "pedalling on the ride";
        // Tick handlers on moveTimer mark the flight: present from take-off, gone at landing. The
        // null test comes first because the timer may not be set yet; once this wait succeeds, the
        // landing wait can use it directly.
        ASSERT_TRUE(g.rt->runUntil([&] { return rider->moveTimer && rider->moveTimer->hasTickHandlers(); }, 2000));
        EXPECT_EQ(rider->miniCatMc()->currentFrameLabel(), "2");
        // In the air a missing animator passes as well as a stopped one.
        EXPECT_FALSE(pedals(*rider) && pedals(*rider)->ticking()) << "no pedalling in the air";
        ASSERT_TRUE(g.rt->runUntil([&] { return !rider->moveTimer->hasTickHandlers(); }, 2000));
        EXPECT_EQ(rider->miniCatMc()->currentFrameLabel(), "1");
        EXPECT_EQ(rider->y, 396);
    }
}

}  // namespace
