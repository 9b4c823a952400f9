// The god power set, which no party draws: created directly on the play screen (the cat from
// the left edge on the ground line in front of the ground, the waves at their edges), it runs
// its course and leaves nothing behind.
#include <gtest/gtest.h>

#include "attack_fixture.h"
#include "attacks/god_power/god_power.h"

using namespace wbtest;

namespace {

TEST(GodPower, TheSetRunsItsCourseAndEnds) {
    PlayGame g(21);
    g.runTo(6000);
    HitLog log(*g.rt);
    auto put = [&](const std::string& symbol, double x) {
        auto c = g.rt->create(symbol);
        if (x < 0) x = -c->width();
        if (x > 800) x = 800 + c->width();
        c->x = x;
        c->y = 468;
        g.play->addAtAnchor(c, g.play->groundMc(), 1);
        return std::weak_ptr<wb::Clip>(c);
    };
    auto waveL = put("GodPowerWaveMcL", -1);
    auto waveR = put("GodPowerWaveMcR", 801);
    auto cat = put("GodPowerMc", -1);
    std::vector<double> stoneXs;
    std::set<const wb::Clip*> stones;
    std::vector<std::weak_ptr<wb::Clip>> made;
    bool flyer = false;
    g.rt->runUntil(
        [&] {
            for (auto& c : g.play->children()) {
                if (c->symbolName() == "GodPowerStoneMc" && stones.insert(c.get()).second) {
                    stoneXs.push_back(c->x);
                    made.push_back(c);
                }
                if (c->symbolName() == "GodPowerMiniCatMc" && !flyer) {
                    flyer = true;
                    made.push_back(c);
                    EXPECT_EQ(c->x, 394);
                }
            }
            return false;
        },
        16000);
    EXPECT_TRUE(flyer);
    ASSERT_EQ(stoneXs.size(), 22u);
    for (size_t k = 0; k < stoneXs.size(); ++k) {
        bool leftHalf = k % 2 == 0;  // the first stone rises on the left
        EXPECT_EQ(stoneXs[k] >= 106 && stoneXs[k] <= 400, leftHalf) << k << ": " << stoneXs[k];
    }
    EXPECT_TRUE(cat.expired());
    EXPECT_TRUE(waveL.expired());
    EXPECT_TRUE(waveR.expired());
    for (auto& m : made) EXPECT_TRUE(m.expired());
    for (auto& s : log.scorers()) EXPECT_TRUE(s == "GodPowerMiniCatMc" || s == "GodPowerStoneMc") << s;
}

}  // namespace
