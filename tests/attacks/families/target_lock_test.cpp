// The self-testing twins of combo rush and the crosshairs of fish gun: at most one hit a turn,
// only on their own target, each hit with a hits spark at y 271, 277 or 283 within 6 points of
// the target's x, directly in front of its creator.
#include <gtest/gtest.h>

#include "attacks/attack_fixture.h"
#include "attacks/families/target_lock.h"

using namespace wbtest;

namespace {

struct LockCase {
    int attack;
    const char* main;   // scores on the main target only
    const char* party;  // scores on the party target only
};

class TargetLocks : public ::testing::TestWithParam<LockCase> {};

TEST_P(TargetLocks, HitOnlyTheirOwnTargetAtMostOnceATurnWithASparkInFrontOfThem) {
    const LockCase& c = GetParam();
    int hits = 0, sparks = 0;
    for (uint64_t seed : {1, 2, 3}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        AttackParty p(c.attack, seed);
        std::vector<wb::TargetLock*> locks;
        for (auto& k : p.play->children())
            if (auto* l = dynamic_cast<wb::TargetLock*>(k.get())) locks.push_back(l);
        ASSERT_EQ(locks.size(), 2u);
        std::vector<std::weak_ptr<wb::Clip>> alive;
        for (auto* l : locks) alive.push_back(l->weak_from_this());
        std::vector<int> turnHits(2, 0);
        std::vector<std::string> frames(2, "1");
        std::set<std::weak_ptr<wb::Clip>, std::owner_less<>> seenSparks;
        size_t checked = 0;
        p.rt->runUntil(
            [&] {
                for (size_t i = 0; i < 2; ++i) {
                    if (alive[i].expired()) continue;
                    std::string f = locks[i]->currentFrameLabel();
                    if (f == "3" && frames[i] != "3") turnHits[i] = 0;  // a new turn
                    frames[i] = f;
                }
                for (; checked < p.log.hits.size(); ++checked) {
                    auto& h = p.log.hits[checked];
                    ++hits;
                    EXPECT_EQ(h.target, h.scorer == c.main ? 1 : 2) << h.scorer;
                    for (size_t i = 0; i < 2; ++i)
                        if (h.clip.lock().get() == locks[i]) {
                            EXPECT_LE(++turnHits[i], 1) << h.scorer << " at " << h.ms;
                        }
                }
                auto& kids = p.play->children();
                for (size_t i = 0; i < kids.size(); ++i) {
                    if (kids[i]->symbolName() != "ComboRushHitsMc" || !seenSparks.insert(kids[i]).second) continue;
                    ++sparks;
                    double y = kids[i]->y;
                    EXPECT_TRUE(y == 271 || y == 277 || y == 283) << y;
                    // Directly in front of the clip that made it, whose hit came in this event.
                    auto* maker = i > 0 ? dynamic_cast<wb::TargetLock*>(kids[i - 1].get()) : nullptr;
                    EXPECT_NE(maker, nullptr) << "a spark not in front of its maker";
                    if (maker) {
                        EXPECT_LE(std::abs(kids[i]->x - maker->target()->x), 6 + 1e-9);
                    }
                }
                return p.now() >= p.partyAt + 13000;
            },
            14000);
    }
    EXPECT_GT(hits, 20);
    EXPECT_EQ(sparks, hits);
}

INSTANTIATE_TEST_SUITE_P(Both, TargetLocks,
                         ::testing::Values(LockCase{32, "ComboRushMcL", "ComboRushMcR"},
                                           LockCase{45, "FishGunTargetMc", "FishGunTargetMc2"}),
                         [](const auto& info) { return "Attack" + std::to_string(info.param.attack); });

}  // namespace
