// Burn rope: the walkers' lifetimes of 10 s and 10.3 s end their scoring well before the rope
// burns away; the rope burns from 11 s for 1.5 s and goes one frame after its burn.
#include <gtest/gtest.h>

#include "attack_fixture.h"
#include "attacks/burn_rope/burn_rope.h"

using namespace wbtest;
using namespace wb;

namespace {

template <class T>
std::shared_ptr<T> firstOf(const Play_67& play) {
    for (auto& c : play.children())
        if (auto k = std::dynamic_pointer_cast<T>(c)) return k;
    return nullptr;
}

TEST(BurnRope, TheWalkersLeaveTheRopeBeforeItBurnsAway) {
    constexpr double kFrame = 62.5, kHitCycle = 157.5;
    for (uint64_t seed : {1, 2, 3}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        AttackParty p(16, seed);
        auto rope = firstOf<BurnRopeRopeMc>(*p.play);
        auto second = firstOf<BurnRopeMc2>(*p.play);
        std::shared_ptr<BurnRopeMc> first;
        for (auto& c : p.play->children())
            if (auto k = std::dynamic_pointer_cast<BurnRopeMc>(c); k && !std::dynamic_pointer_cast<BurnRopeMc2>(c)) first = k;
        ASSERT_TRUE(rope && first && second);
        // The first frames run at the first frame event after the party event.
        const double start = p.partyAt;

        // Both walk on the line y 288; the second starts half a second after the first.
        p.runParty(800);
        EXPECT_GT(first->x, -first->width()) << "the first walker sets off at 0.5 s";
        EXPECT_EQ(second->x, -second->width()) << "the second one waits until 1 s";
        p.runParty(1300);
        EXPECT_GT(second->x, -second->width());
        EXPECT_EQ(first->y, 288);
        EXPECT_EQ(second->y, 288);

        for (auto& [walker, ms] : {std::pair<AttackActor*, double>{first.get(), 10000}, {second.get(), 10300}}) {
            ASSERT_TRUE(p.rt->runUntil([&, w = walker] { return w->timeUp == 1; }, 12000));
            EXPECT_GE(p.now() - start, ms);
            EXPECT_LE(p.now() - start, ms + kFrame + 1e-6);
        }
        Clip* mask = rope->maskMc();
        ASSERT_TRUE(mask);
        const double maskAt = mask->x;

        // Until 11 s the rope lies in place across the stage, without its fire.
        p.runParty(11000);
        EXPECT_EQ(rope->x, 400);
        EXPECT_EQ(mask->x, maskAt);
        EXPECT_FALSE(rope->fireMc());

        // The burn: the mask wipes the rope away and the fire runs along it in 1.5 s; the rope
        // goes one frame after the burn's end, when party time is over.
        std::weak_ptr<Clip> ropeGone = rope;
        rope.reset();
        double lastMask = maskAt, lastFire = 0;
        ASSERT_TRUE(p.rt->runUntil(
            [&] {
                if (auto r = ropeGone.lock()) {
                    lastMask = r->childByName("maskMc")->x;
                    if (Clip* f = r->childByName("fireMc")) lastFire = f->x;
                }
                return ropeGone.expired();
            },
            3000));
        EXPECT_EQ(lastMask, BurnRopeRopeMc::kMaskTo);
        EXPECT_EQ(lastFire, BurnRopeRopeMc::kFireTo);
        EXPECT_GE(p.now() - start, 11000 + 1500);
        EXPECT_LE(p.now() - start, 11000 + 1500 + 3 * kFrame);

        // No walker scored after its lifetime and one hit cycle, so nothing after about 10.5 s.
        for (auto& h : p.log.hits) {
            double limit = (h.scorer == "BurnRopeMc" ? 10000 : 10300) + kFrame + kHitCycle;
            EXPECT_LE(h.ms - start, limit + 1e-6) << h.scorer;
        }
    }
}

}  // namespace
