// Jet booster: the boosters leave with a flicker of the jet while they shoot 800 points to the
// right (their box and facing: roaming_test.cpp).
#include <gtest/gtest.h>

#include "attack_fixture.h"
#include "attacks/jet_booster/jet_booster.h"

using namespace wbtest;
using namespace wb;

namespace {

struct Watched {
    std::weak_ptr<Clip> clip;
    double exitFromX = 0, exitAt = -1, goneAt = -1, lastX = 0;
    std::vector<std::pair<double, double>> jet;  // (ms into the exit, the jet's alpha)
};

TEST(JetBooster, TheBoostersKeepToTheirBoxAndLeaveWithAFlickerOfTheJet) {
    for (uint64_t seed : {1, 2, 3}) {
        SCOPED_TRACE(seed);
        AttackParty p(35, seed);
        ASSERT_TRUE(p.rt->runUntil([&] { return p.onPlay("JetBoosterMc2").size() == 1; }, 500));
        Watched w[2];
        w[0].clip = p.onPlay("JetBoosterMc").front()->weak_from_this();
        w[1].clip = p.onPlay("JetBoosterMc2").front()->weak_from_this();
        p.rt->runUntil(
            [&] {
                bool any = false;
                for (auto& b : w) {
                    auto c = b.clip.lock();
                    if (!c) {
                        if (b.goneAt < 0) b.goneAt = p.now();
                        continue;
                    }
                    any = true;
                    if (c->currentFrameLabel() == "4" && b.exitAt < 0) {
                        b.exitAt = p.now();
                        b.exitFromX = c->x;
                    }
                    if (b.exitAt >= 0) {
                        if (Clip* jet = c->childByName("jetMc")) b.jet.push_back({p.now() - b.exitAt, jet->alpha});
                        b.lastX = c->x;
                    }
                }
                return !any;
            },
            16000);
        for (auto& b : w) {
            ASSERT_GE(b.exitAt, 0);
            EXPECT_GE(b.exitAt - p.partyAt, 11500);
            EXPECT_NEAR(b.lastX, b.exitFromX + 800, 1e-6) << "800 points to the right";
            // The exit lasts 0.9 s, and the clip leaves one frame after it.
            EXPECT_GE(b.goneAt - b.exitAt, 900);
            EXPECT_LE(b.goneAt - b.exitAt, 900 + 2 * 62.5);
            // The jet: out within 0.1 s, back at 0.4 s, out again by the end.
            bool outEarly = false, backAgain = false;
            for (auto& [t, a] : b.jet) {
                if (t >= 100 && t < 200) outEarly = outEarly || a == 0;
                if (t >= 400 && t < 600) backAgain = backAgain || a == 1;
            }
            EXPECT_TRUE(outEarly);
            EXPECT_TRUE(backAgain);
            ASSERT_FALSE(b.jet.empty());
            EXPECT_EQ(b.jet.back().second, 0);
        }
    }
}

}  // namespace
