// Star dust: the count of what its launchers send and the paths of the falling stars.
#include <gtest/gtest.h>

#include "attack_fixture.h"

using namespace wbtest;

namespace {

// Stars come with an impact sound each, star-dust pieces without; both start in the left band
// and alternate; each falls 480 + its height down and across in 1.5 s.
TEST(StarDust, StarsAndDustFromAlternateBands) {
    AttackParty p(37, 3);
    NewClips dust, stars;
    std::vector<double> dustX, starX;
    p.rt->runUntil(
        [&] {
            for (auto* c : dust.fresh(*p.play, "StarDustMc")) dustX.push_back(c->x);
            for (auto* c : stars.fresh(*p.play, "StarDustStarMc")) starX.push_back(c->x);
            return p.now() > p.partyAt + 13000;
        },
        14000);
    EXPECT_GE(dustX.size(), 10u);
    EXPECT_LE(dustX.size(), 11u);
    EXPECT_GE(starX.size(), 21u);
    EXPECT_LE(starX.size(), 22u);
    EXPECT_EQ(p.played("ImpactSound", p.partyAt), static_cast<int>(starX.size()));
    for (auto* xs : {&dustX, &starX})
        for (size_t k = 0; k < xs->size(); ++k) {
            double x = (*xs)[k];
            if (k % 2 == 0) {
                EXPECT_TRUE(x >= -244 && x <= 146) << k << ": " << x;
            } else {
                EXPECT_TRUE(x >= 156 && x <= 546) << k << ": " << x;
            }
        }
}

TEST(StarDust, APieceFallsStraightDownAndAcross) {
    AttackParty p(37, 4);
    NewClips stars;
    wb::Clip* star = nullptr;
    p.rt->runUntil(
        [&] {
            auto f = stars.fresh(*p.play, "StarDustStarMc");
            if (!f.empty()) star = f.front();
            return star != nullptr;
        },
        2000);
    ASSERT_NE(star, nullptr);
    auto alive = star->weak_from_this();
    double h = star->height(), x0 = star->x, y0 = star->y;
    EXPECT_EQ(y0, -h / 2) << "just above the top edge";
    double lastX = x0, lastY = y0;
    p.rt->runUntil(
        [&] {
            if (alive.expired()) return true;
            lastX = star->x;
            lastY = star->y;
            return false;
        },
        2000);
    EXPECT_TRUE(alive.expired());
    EXPECT_EQ(lastX, x0 + 480 + h);
    EXPECT_EQ(lastY, 480 + h);
}

}  // namespace
