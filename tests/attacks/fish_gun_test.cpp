// Fish gun: the gunner sits in the bottom-left corner and bangs every 0.2 s until it slides back
// out at 12 s; the onlooker stands at the right edge meanwhile (the crosshairs' lock is tested
// with the punching twins in combo_rush_test.cpp).
#include <gtest/gtest.h>

#include "attack_fixture.h"

using namespace wbtest;
using namespace wb;

namespace {

TEST(FishGun, TheGunnerBangsFromTheCornerUntilItLeavesAndTheOnlookerWatches) {
    AttackParty p(45, 2);
    ASSERT_TRUE(p.rt->runUntil([&] { return !p.onPlay("FishGunMc").empty(); }, 500));
    std::weak_ptr<Clip> gunner = p.onPlay("FishGunMc").front()->weak_from_this();
    std::weak_ptr<Clip> onlooker = p.onPlay("FishGunMinicatMc").front()->weak_from_this();
    p.runTo(p.partyAt + 1000);
    ASSERT_FALSE(gunner.expired());
    EXPECT_EQ(std::make_pair(gunner.lock()->x, gunner.lock()->y), std::make_pair(0.0, 480.0));
    EXPECT_EQ(onlooker.lock()->x, 701);
    int before = p.played("BangSound");
    p.runTo(p.partyAt + 3000);
    EXPECT_NEAR(p.played("BangSound") - before, 10, 1) << "a bang every 0.2 s";
    double gunnerGone = -1, onlookerGone = -1;
    p.rt->runUntil(
        [&] {
            if (gunnerGone < 0 && gunner.expired()) gunnerGone = p.now() - p.partyAt;
            if (onlookerGone < 0 && onlooker.expired()) onlookerGone = p.now() - p.partyAt;
            return gunnerGone >= 0 && onlookerGone >= 0;
        },
        14000);
    // Both leave at their 12 s ticks, in 0.3 s, one frame after the slide out.
    for (double gone : {gunnerGone, onlookerGone}) {
        EXPECT_GE(gone, 12300);
        EXPECT_LE(gone, 12550);
    }
    int bangs = p.played("BangSound");
    p.runTo(p.now() + 1000);
    EXPECT_EQ(p.played("BangSound"), bangs) << "the gun stops with the gunner";
}

}  // namespace
