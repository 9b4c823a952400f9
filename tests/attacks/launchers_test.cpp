// Star dust and toss cat: the counts of what their launchers send, and the paths of the tossed
// cat and the falling stars; bath time's bubbles outlive the tub and end by themselves.
#include <gtest/gtest.h>

#include <map>

#include "attack_fixture.h"

using namespace wbtest;

namespace {


// The table tosses nine cats; each follows the loop from (350.5, 363): the leftmost point 224.5
// after 6 steps, the top 165 after 11 and 12, and out past the right edge.
TEST(TossCat, NineTossesAlongTheLoop) {
    AttackParty p(39, 2);
    NewClips cats;
    int tosses = 0;
    wb::Clip* first = nullptr;
    std::vector<std::pair<double, double>> path;
    uint64_t frames = p.rt->frameEvents();
    p.rt->runUntil(
        [&] {
            for (auto* c : cats.fresh(*p.play, "TossCatMc")) {
                ++tosses;
                if (!first) first = c;
            }
            if (first && p.rt->frameEvents() != frames && path.size() < 14 && cats.seen.begin()->second.lock()) {
                frames = p.rt->frameEvents();
                path.push_back({first->x, first->y});
            }
            return p.now() > p.partyAt + 14000;
        },
        15000);
    EXPECT_EQ(tosses, 9);
    ASSERT_GE(path.size(), 14u);
    // path[0] is the frame of the toss, path[1] the set-up frame at the toss point; then one
    // step a frame.
    EXPECT_EQ(path[1], (std::pair<double, double>{350.5, 363}));
    EXPECT_EQ(path[2], (std::pair<double, double>{314.5, 330}));
    EXPECT_EQ(path[7], (std::pair<double, double>{224.5, 210}));
    EXPECT_EQ(path[8], (std::pair<double, double>{224.5, 195}));
    EXPECT_EQ(path[12].second, 165);
    EXPECT_EQ(path[13].second, 165);
}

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
