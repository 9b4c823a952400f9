// Cheer jump: two pompoms at the fifth step of every jump, in the thrower's look; flowers from
// the left cheerleader alone, on top of the play screen, until its exit; a walk cycle that steps
// on while hidden (the mouse that never turns: roaming_test.cpp).
#include <gtest/gtest.h>

#include "attack_fixture.h"
#include "attacks/cheer_jump/cheer_jump.h"

using namespace wbtest;
using namespace wb;

namespace {

struct Throw {
    const Clip* thrower;  // compared only: it is gone by the end
    bool fromLeft;
    int step;       // the thrower's jump step when the pompom appeared
    double dx, dy;  // from the thrower
    int muki;
    std::string look;
};

TEST(CheerJump, TwoPompomsAtTheFifthStepOfEveryJumpAndFlowersFromTheLeftOneAlone) {
    for (uint64_t seed : {2, 5}) {
        SCOPED_TRACE(seed);
        AttackParty p(27, seed);
        std::map<const Clip*, int> jumps;      // take-offs per cheerleader
        std::map<const Clip*, bool> airborne;
        std::vector<Throw> throws;
        std::set<const Clip*> seenPompoms, seenFlowers;
        std::vector<std::shared_ptr<Clip>> keep;  // so that no later clip takes an earlier one's place
        int flowersAfterExit = 0, flowersNotOnTop = 0, hiddenSteps = 0;
        bool leftLeaving = false;
        std::map<const Clip*, int> lastWalkFrame;
        p.rt->runUntil(
            [&] {
                auto left = p.onPlay("CheerJumpMcL"), right = p.onPlay("CheerJumpMcR");
                std::vector<CheerJumpCheerleader*> cheer;
                for (Clip* c : left) cheer.push_back(dynamic_cast<CheerJumpCheerleader*>(c));
                for (Clip* c : right) cheer.push_back(dynamic_cast<CheerJumpCheerleader*>(c));
                for (auto* c : cheer) {
                    bool up = c->moveTimer && c->moveTimer->hasTickHandlers();
                    if (up && !airborne[c]) ++jumps[c];
                    airborne[c] = up;
                    if (!up && c->started()) {
                        EXPECT_EQ(c->y, 468) << "on the ground line between jumps";
                    }
                    Clip* walk = c->miniCatMc()->childByName("miniCatMc");
                    if (!walk->visible && lastWalkFrame[c] && walk->currentFrame() != lastWalkFrame[c]) ++hiddenSteps;
                    lastWalkFrame[c] = walk->currentFrame();
                }
                if (!left.empty() && left.front()->currentFrameLabel() == "4") leftLeaving = true;
                for (Clip* f : p.onPlay("CheerJumpPomPomMc")) {
                    if (!seenPompoms.insert(f).second) continue;
                    keep.push_back(f->shared_from_this());
                    // The thrower is the cheerleader directly behind the pompom, or behind its twin.
                    int at = p.play->getChildIndex(f);
                    const Clip* thrower = nullptr;
                    for (int k = at - 1; k >= 0 && !thrower; --k)
                        if (dynamic_cast<CheerJumpCheerleader*>(p.play->childAt(k))) thrower = p.play->childAt(k);
                    EXPECT_NE(thrower, nullptr);
                    if (!thrower) continue;
                    auto* c = dynamic_cast<const CheerJumpCheerleader*>(thrower);
                    auto* piece = dynamic_cast<AttackClip*>(f);
                    throws.push_back({thrower, thrower->symbolName() == "CheerJumpMcL", c->i, f->x - thrower->x, f->y - thrower->y, piece->muki,
                                      f->childByName("pompomMc")->currentFrameLabel()});
                }
                for (Clip* f : p.onPlay("FlowerShowerMc")) {
                    if (!seenFlowers.insert(f).second) continue;
                    keep.push_back(f->shared_from_this());
                    flowersAfterExit += leftLeaving;
                    // Above every clip of the attack.
                    for (auto& k : p.play->children())
                        if (dynamic_cast<AttackClip*>(k.get()) && p.play->getChildIndex(k.get()) > p.play->getChildIndex(f))
                            ++flowersNotOnTop;
                }
                return p.now() - p.partyAt >= 14000;
            },
            20000);
        EXPECT_GT(seenFlowers.size(), 40u);
        EXPECT_EQ(flowersAfterExit, 0) << "the shower ends with the left cheerleader's exit";
        EXPECT_EQ(flowersNotOnTop, 0);
        EXPECT_GT(hiddenSteps, 0) << "the walk cycle steps on while the jump figure shows";
        int allJumps = 0;
        for (auto& [c, n] : jumps) allJumps += n;
        ASSERT_EQ(throws.size(), 2u * static_cast<size_t>(allJumps)) << "two pompoms a jump";
        for (size_t k = 0; k + 1 < throws.size(); k += 2) {
            const Throw &a = throws[k], &b = throws[k + 1];
            EXPECT_EQ(a.thrower, b.thrower);
            bool fromLeft = a.fromLeft;
            for (const Throw* t : {&a, &b}) {
                EXPECT_EQ(t->step, 5);
                EXPECT_EQ(t->dy, -75);
                EXPECT_EQ(t->dx, 36 * t->muki);
                EXPECT_EQ(t->look, fromLeft ? "1" : "2");
            }
            // Seen back to front: the right-hand pompom, thrown second, lies between the thrower and
            // the left-hand one.
            EXPECT_EQ(a.muki, 1);
            EXPECT_EQ(b.muki, -1);
        }
    }
}

}  // namespace
