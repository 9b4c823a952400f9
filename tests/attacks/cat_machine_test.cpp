// Cat machine: its bursts and its break-up.
#include <gtest/gtest.h>

#include <map>

#include "attack_fixture.h"
#include "attacks/families/families.h"

using namespace wbtest;

namespace {

// Twenty bursts, one every 100 ms, ExplosionSound with the odd ones; the head and the feet
// take the machine's last facing.
TEST(CatMachine, TwentyBurstsThenTheBreakUp) {
    AttackParty p(43, 4);
    auto* machine = dynamic_cast<wb::AttackActor*>(p.firstOnPlay("CatMachineMc"));
    ASSERT_NE(machine, nullptr);
    ASSERT_TRUE(p.rt->runUntil([&] { return machine->currentFrameLabel() == "4"; }, 12000));
    double at = p.now();
    // Copied before the run, so the later checks don't need the machine itself, which breaks up
    // meanwhile.
    int muki = machine->muki;
    // Keyed by address, with a weak pointer to tell a burst still alive from a new one at a reused
    // address: an expired entry counts as a new burst and is replaced.
    std::map<const wb::Clip*, std::weak_ptr<wb::Clip>> live;
    int bursts = 0;
    double headScale = 0, feetX = 0;
    wb::Clip* feet = nullptr;
    p.rt->runUntil(
        [&] {
            for (auto& c : p.play->children()) {
                if (c->symbolName() == "PowMc") {
                    auto it = live.find(c.get());
                    if (it == live.end() || it->second.expired()) {
                        ++bursts;
                        live[c.get()] = c;
                    }
                }
                if (c->symbolName() == "CatMachineHeadMc") headScale = c->scaleX;
                if (c->symbolName() == "CatMachineFootMc" && !feet) {
                    feet = c.get();
                    feetX = c->x;
                }
            }
            // Twenty bursts at 100 ms take about 2000 ms, so 2500 leaves room for a surplus one to
            // show up.
            return p.now() > at + 2500;
        },
        3000);
    EXPECT_EQ(bursts, 20);
    EXPECT_EQ(p.played("ExplosionSound", at), 10);
    EXPECT_EQ(headScale, muki) << "the head is mirrored with the machine's last facing";
    ASSERT_NE(feet, nullptr);
    // Multiplying by the facing makes a step forward positive either way: a move of -30 with muki
    // -1 gives 30. Feet that stay put give 0 and fail.
    EXPECT_EQ((feet->x - feetX) * muki > 0, true) << "the feet walk off the way the machine faced";
}

}  // namespace
