// Toro sushi, spear punch, hurdle jump and cat machine: the numbers of their movers and the
// edge cases that the attack table does not see.
#include <gtest/gtest.h>

#include "attack_fixture.h"
#include "attacks/hurdle_jump/hurdle_jump.h"
#include "attacks/spear_punch/spear_punch.h"

using namespace wbtest;

namespace {


// A leap: 12 rising steps (192 up, highest 200 after the 10th), a 240-point dash at constant
// height, then 9 falling steps; 366 points forward in all. Each cat throws one mask, on its
// first dash, and the masks never score.
TEST(SpearPunch, TheLeapDashesAtItsTopAndTheFirstDashThrowsTheMask) {
    AttackParty p(41, 2);
    auto* cat = dynamic_cast<wb::SpearPunchCat*>(firstOnPlay(*p.play, "SpearPunchMcL"));
    ASSERT_NE(cat, nullptr);
    // The step timer runs from the first take-off on.
    ASSERT_TRUE(p.rt->runUntil([&] { return cat->moveTimer && cat->moveTimer->running(); }, 3000));
    double x0 = cat->x, top = cat->y, dashY = 0;
    bool dashed = false;
    p.rt->runUntil(
        [&] {
            top = std::min(top, cat->y);
            if (cat->shotMc()->visible) {
                dashed = true;
                dashY = cat->y;
            }
            return dashed && cat->currentFrameLabel() == "2";
        },
        3000);
    EXPECT_EQ(468 - top, 200);
    EXPECT_EQ(468 - dashY, 192);
    EXPECT_EQ(cat->x - x0, 366);
    EXPECT_EQ(cat->y, 468);
    EXPECT_EQ(cat->maskSwitch, 1);
    EXPECT_EQ(cat->miniCatMc()->currentFrameLabel(), "2");
    p.runParty(16000);
    int masks = 0;
    for (auto& s : p.seen) masks += s.rfind("SpearPunchMaskMc", 0) == 0;
    EXPECT_EQ(masks, 2) << "one mask each";
    EXPECT_EQ(p.log.count("SpearPunchMaskMcL") + p.log.count("SpearPunchMaskMcR"), 0);
}

// The exit hop: 198 up in 12 steps, drifting 72 points the way the cat last ran, then the dash
// off to its exit side.
TEST(SpearPunch, TheExitHopDriftsTheWayTheCatLastRan) {
    AttackParty p(41, 3);
    auto* cat = dynamic_cast<wb::SpearPunchCat*>(firstOnPlay(*p.play, "SpearPunchMcR"));
    ASSERT_NE(cat, nullptr);
    ASSERT_TRUE(p.rt->runUntil([&] { return cat->currentFrameLabel() == "4"; }, 16000));
    double x0 = cat->x, y0 = cat->y;
    int muki = cat->muki;
    ASSERT_TRUE(p.rt->runUntil([&] { return cat->i == 12; }, 1000));
    EXPECT_EQ(y0 - cat->y, 198);
    EXPECT_EQ(cat->x - x0, 72 * muki);
    EXPECT_EQ(cat->scaleX, -1) << "the right cat leaves to the left";
}

// The mouse leaps at most once a run: 24 steps, 198 up, 144 to the right whichever way it ran,
// two somersaults.
TEST(HurdleJump, TheMouseLeapsOnceARunOverTheHurdle) {
    AttackParty p(42, 1);
    auto* mouse = dynamic_cast<wb::HurdleJumpMouseMc*>(firstOnPlay(*p.play, "HurdleJumpMouseMc"));
    ASSERT_NE(mouse, nullptr);
    struct Leap {
        double fromX, fromY, top, turned = 0, lastRot = 0;
        double toX = 0;
    };
    std::vector<Leap> leaps;
    int leapsThisRun = 0;
    bool inLeap = false;
    std::string last;
    p.rt->runUntil(
        [&] {
            std::string f = mouse->currentFrameLabel();
            if (f == "3" && last != "3") leapsThisRun = 0;
            last = f;
            bool leaping = mouse->mouseMc()->currentFrameLabel() == "2";
            if (leaping && !inLeap) {
                EXPECT_EQ(++leapsThisRun, 1) << "one leap a run";
                leaps.push_back({mouse->x, mouse->y, mouse->y});
            }
            if (leaping) {
                Leap& l = leaps.back();
                l.top = std::min(l.top, mouse->y);
                double r = mouse->rotation();
                l.turned += std::fmod(r - l.lastRot + 360, 360);
                l.lastRot = r;
                l.toX = mouse->x;
            }
            if (!leaping && inLeap) leaps.back().toX = mouse->x;
            inLeap = leaping;
            return p.now() > p.partyAt + 11000;
        },
        12000);
    ASSERT_GE(leaps.size(), 2u);
    // Every leap from the landing line (the first starts from the spawn height, the last may be
    // cut by the end of the watch).
    for (size_t k = 0; k + 1 < leaps.size(); ++k) {
        if (leaps[k].fromY != wb::HurdleJumpMouseMc::kLandingY) continue;
        SCOPED_TRACE("leap " + std::to_string(k + 1));
        const Leap& l = leaps[k];
        EXPECT_EQ(l.toX - l.fromX, 144);
        EXPECT_EQ(l.fromY - l.top, 198);
        EXPECT_EQ(l.turned, 690) << "23 steps of 30 degrees seen turning; the 24th lands upright";
    }
}

// Twenty bursts, one every 100 ms, ExplosionSound with the odd ones; the head and the feet
// take the machine's last facing.
TEST(CatMachine, TwentyBurstsThenTheBreakUp) {
    AttackParty p(43, 4);
    auto* machine = dynamic_cast<wb::AttackActor*>(firstOnPlay(*p.play, "CatMachineMc"));
    ASSERT_NE(machine, nullptr);
    ASSERT_TRUE(p.rt->runUntil([&] { return machine->currentFrameLabel() == "4"; }, 12000));
    double at = p.now();
    int muki = machine->muki;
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
            return p.now() > at + 2500;
        },
        3000);
    EXPECT_EQ(bursts, 20);
    EXPECT_EQ(p.played("ExplosionSound", at), 10);
    EXPECT_EQ(headScale, muki) << "the head is mirrored with the machine's last facing";
    ASSERT_NE(feet, nullptr);
    EXPECT_EQ((feet->x - feetX) * muki > 0, true) << "the feet walk off the way the machine faced";
}

}  // namespace
