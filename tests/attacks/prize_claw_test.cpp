// Prize claw: the claw scores only until about 10.2 s; the prize goes at the end of its own fall.
#include <gtest/gtest.h>

#include "attack_fixture.h"
#include "attacks/prize_claw/prize_claw.h"

using namespace wbtest;
using namespace wb;

namespace {

// The crane's lifetime is 10 s from its first frame; its claw's detector stops within one hit
// cycle of it, so nothing of the attack scores after about 10.2 s of party time.
TEST(PrizeClaw, NothingScoresAfterTheCranesLifetime) {
    for (uint64_t seed : {1, 2, 3}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        AttackParty p(8, seed);
        p.runParty(14000);
        for (auto& h : p.log.hits) {
            EXPECT_EQ(h.scorer, "PrizeClawMc");
            EXPECT_LE(h.ms - p.partyAt, 62.5 + 10000 + 157.5 + 1e-6);
        }
    }
}

// The claw holds the mini cat through the whole wander; at the drop the prize falls from
// (548, 156) to 360 directly behind the chute and goes at the end of its fall by itself, and the
// chute leaves after it, even when the crane has gone meanwhile.
TEST(PrizeClaw, ThePrizeFallsIntoTheChuteAndGoesByItself) {
    for (bool craneGone : {false, true}) {
        SCOPED_TRACE(craneGone ? "crane gone" : "crane there");
        AttackParty p(8, 4);
        std::shared_ptr<PrizeClawMc> crane;
        for (auto& c : p.play->children())
            if (auto k = std::dynamic_pointer_cast<PrizeClawMc>(c)) crane = k;
        ASSERT_TRUE(crane);
        p.runParty(2500);
        EXPECT_EQ(crane->ufoCatcherMc()->currentFrameLabel(), "3");
        EXPECT_TRUE(p.onPlay("PrizeClawMiniCatEatMc").empty());
        ASSERT_TRUE(p.rt->runUntil([&] { return crane->timeUp == 1; }, 9000));
        const int fishUps = p.played("FishUpSound");
        EXPECT_EQ(crane->ufoCatcherMc()->currentFrameLabel(), "3");
        ASSERT_TRUE(p.rt->runUntil([&] { return !p.onPlay("PrizeClawMiniCatMc").empty(); }, 2000));
        Clip* prize = p.onPlay("PrizeClawMiniCatMc")[0];
        Clip* chute = p.onPlay("PrizeClawHoleMc")[0];
        std::weak_ptr<Clip> prizeGone = prize->weak_from_this();
        EXPECT_EQ(prize->x, 548);
        EXPECT_EQ(prize->y, 156);
        EXPECT_EQ(p.play->getChildIndex(prize) + 1, p.play->getChildIndex(chute));
        EXPECT_EQ(p.played("FishUpSound"), fishUps + 1);
        const double appeared = p.now();
        EXPECT_EQ(crane->ufoCatcherMc()->currentFrameLabel(), "4");
        if (craneGone) {
            p.play->removeChild(crane.get());
            crane.reset();
        }
        double lastY = 0;
        p.rt->runUntil(
            [&] {
                if (auto c = prizeGone.lock()) lastY = c->y;
                return prizeGone.expired();
            },
            500);
        EXPECT_TRUE(prizeGone.expired());
        // It goes in the frame in which its 0.3 s fall reaches y 360.
        EXPECT_NEAR(p.now() - appeared, 300, 62.5);
        EXPECT_GT(lastY, 300);
        EXPECT_LT(lastY, 360);
        p.runParty(14000);
        EXPECT_TRUE(p.onPlay("PrizeClawHoleMc").empty()) << "the chute leaves after the prize";
    }
}

}  // namespace
