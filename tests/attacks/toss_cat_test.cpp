// Toss cat: the count of the tossed cats and their path along the loop.
#include <gtest/gtest.h>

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

}  // namespace
