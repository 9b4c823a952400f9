// TV show: the flyers come out of the TV at 4 s and outlive the TV, which leaves without them
// (their box in the upper middle of the stage: roaming_test.cpp).
#include <gtest/gtest.h>

#include "attack_fixture.h"
#include "attacks/tv_show/tv_show.h"

using namespace wbtest;
using namespace wb;

namespace {

TEST(TvShow, TheFlyersComeOutBesideTheTvAtFourSecondsAndOutliveIt) {
    for (uint64_t seed : {1, 4}) {
        SCOPED_TRACE(seed);
        AttackParty p(34, seed);
        ASSERT_TRUE(p.rt->runUntil([&] { return !p.onPlay("TvShowMc").empty() && !p.onPlay("TvShowMiniCatMcL").empty(); },
                                   5000));
        double out = p.now() - p.partyAt;
        EXPECT_GE(out, 4000);
        EXPECT_LE(out, 4130);
        Clip* tv = p.onPlay("TvShowMc").front();
        Clip* left = p.onPlay("TvShowMiniCatMcL").front();
        ASSERT_EQ(p.onPlay("TvShowMiniCatMcR").size(), 1u);
        Clip* right = p.onPlay("TvShowMiniCatMcR").front();
        EXPECT_EQ(tv->x, 586);
        EXPECT_EQ(std::make_pair(left->x, left->y), std::make_pair(499.0, 423.0));
        EXPECT_EQ(std::make_pair(right->x, right->y), std::make_pair(673.0, 423.0));
        EXPECT_EQ(left->scaleX, 1);
        EXPECT_EQ(right->scaleX, -1);
        // Both just in front of the TV, the right one behind the left one.
        int tvAt = p.play->getChildIndex(tv);
        EXPECT_EQ(p.play->getChildIndex(right), tvAt + 1);
        EXPECT_EQ(p.play->getChildIndex(left), tvAt + 2);

        std::weak_ptr<Clip> tvAlive = tv->weak_from_this();
        std::weak_ptr<Clip> flyers[] = {left->weak_from_this(), right->weak_from_this()};
        double tvGoneAt = -1;
        p.rt->runUntil(
            [&] {
                if (tvGoneAt < 0 && tvAlive.expired()) tvGoneAt = p.now() - p.partyAt;
                bool any = false;
                for (auto& f : flyers) any = any || !f.expired();
                if (tvGoneAt >= 0 && any) {
                    // The TV has gone at its own time, and the flyers are still about.
                    EXPECT_GE(tvGoneAt, 11500);
                    EXPECT_LE(tvGoneAt, 12400);
                }
                return !any;
            },
            16000);
        EXPECT_GE(tvGoneAt, 0) << "the TV leaves";
        double flyersGoneAt = p.now() - p.partyAt;
        EXPECT_GT(flyersGoneAt, tvGoneAt);
        EXPECT_LE(flyersGoneAt, 13300);
    }
}

}  // namespace
