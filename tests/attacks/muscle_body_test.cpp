// The muscle cat's punch test: a missile is punched at most once, stops where it was hit and
// goes one frame later with the POW burst directly in front of it; a missile that ends unpunched,
// or leaves the play screen, ends the test until the next launch.
#include <gtest/gtest.h>

#include "attack_fixture.h"
#include "attacks/muscle_body/muscle_body.h"

using namespace wbtest;
using namespace wb;

namespace {

struct MusclePlay : PlayGame {
    std::shared_ptr<MuscleBodyMc> cat;
    MusclePlay() : PlayGame(7) {
        runTo(6000);
        cat = rt->create<MuscleBodyMc>("MuscleBodyMc");
        cat->x = 400;
        cat->y = 468;
        play->addAtAnchor(cat, play->groundMc(), 1);
    }
    // Runs to the next launch and returns the new missile.
    std::shared_ptr<MuscleBodyMissileMc> nextMissile() {
        auto before = cat->mc1.lock();
        rt->runUntil([&] { return cat->mc1.lock() && cat->mc1.lock() != before; }, 2000);
        return std::dynamic_pointer_cast<MuscleBodyMissileMc>(cat->mc1.lock());
    }
};

TEST(MuscleBody, APunchedMissileStopsAndGoesWithItsBurstInFrontOfIt) {
    MusclePlay g;
    // Keep the cat in place and put the first missile on the line of its punching area.
    g.cat->cancelTweens();
    g.cat->stop();
    auto missile = g.nextMissile();
    ASSERT_TRUE(missile);
    EXPECT_EQ(missile->scaleX, 1) << "the first missile comes from the right";
    Clip* area = g.cat->hitMc4();
    ASSERT_TRUE(area);
    Rect box = area->boundsIn(nullptr);
    ASSERT_TRUE(g.rt->runUntil([&] { return missile->started(); }, 200));
    missile->wobble.base = static_cast<int>(box.y + box.h / 2);
    missile->wobble.amplitude = 0;
    int booms = g.played("ExplosionSound");
    ASSERT_TRUE(g.rt->runUntil([&] { return missile->currentFrameLabel() == "2"; }, 1500));
    EXPECT_EQ(g.played("ExplosionSound"), booms + 1);
    EXPECT_FALSE(g.cat->punchTestAttached());
    auto pow = g.cat->mc2.lock();
    ASSERT_TRUE(pow);
    EXPECT_EQ(pow->symbolName(), "PowMc2");
    EXPECT_EQ(g.play->getChildIndex(pow.get()), g.play->getChildIndex(missile.get()) + 1);
    EXPECT_EQ(pow->x, missile->x);
    double stoppedAt = missile->x;
    std::weak_ptr<Clip> gone = missile;
    g.rt->runFor(20);
    EXPECT_EQ(missile->x, stoppedAt) << "it stops where it was hit";
    missile.reset();
    g.rt->runFor(70);
    EXPECT_TRUE(gone.expired());
    g.rt->runFor(1000);
    EXPECT_EQ(g.played("ExplosionSound"), booms + 1) << "punched at most once";
}

TEST(MuscleBody, TheTestEndsWithAMissileThatEndsUnpunchedOrIsGone) {
    for (bool removed : {false, true}) {
        SCOPED_TRACE(removed ? "taken off the play screen" : "flight ended");
        MusclePlay g;
        // Out of every missile's reach.
        g.cat->cancelTweens();
        g.cat->stop();
        g.cat->y = 2000;
        auto missile = g.nextMissile();
        ASSERT_TRUE(missile);
        EXPECT_TRUE(g.cat->punchTestAttached());
        if (removed) {
            missile->removeFromParent();
            g.rt->runFor(40);
        } else {
            ASSERT_TRUE(g.rt->runUntil([&] { return missile->currentFrameLabel() == "2"; }, 1500));
            g.rt->runFor(40);
        }
        EXPECT_FALSE(g.cat->punchTestAttached());
        // The next launch, from the left and mirrored, starts it again.
        auto second = g.nextMissile();
        ASSERT_TRUE(second);
        EXPECT_EQ(second->scaleX, -1);
        EXPECT_TRUE(g.cat->punchTestAttached());
        EXPECT_EQ(g.played("ExplosionSound"), 0);
    }
}

}  // namespace
