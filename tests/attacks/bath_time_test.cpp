// Bath time: the bubbles outlive the tub and end by themselves.
#include <gtest/gtest.h>

#include "attack_fixture.h"

using namespace wbtest;

namespace {

// The bubbles go on rising after the tub has gone and each removes itself above the top.
TEST(BathTime, TheBubblesOutliveTheTubAndEndByThemselves) {
    AttackParty p(38, 5);
    std::weak_ptr<wb::Clip> tub;
    for (auto& c : p.play->children())
        if (c->symbolName() == "BathTimeMc") tub = c;
    NewClips bubbles;
    std::vector<std::weak_ptr<wb::Clip>> blown;
    bool aliveAfterTub = false;
    p.rt->runUntil(
        [&] {
            for (auto* b : bubbles.fresh(*p.play, "BathTimeBubbleMc")) blown.push_back(b->weak_from_this());
            if (tub.expired())
                for (auto& b : blown) aliveAfterTub |= !b.expired();
            return p.now() > p.partyAt + 19000;
        },
        20000);
    EXPECT_TRUE(tub.expired());
    EXPECT_TRUE(aliveAfterTub);
    EXPECT_GE(blown.size(), 11u);
    for (auto& b : blown) EXPECT_TRUE(b.expired());
    EXPECT_TRUE(p.log.hits.empty()) << "bath time never scores";
}

}  // namespace
