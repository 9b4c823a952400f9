// Flappy cat: the frame-based flap with its bounce on the floor line, the time-based crossing,
// and the end once both the crossing and the cat's waits are over.
#include <gtest/gtest.h>

#include "attack_fixture.h"
#include "attacks/flappy_cat/flappy_cat.h"

using namespace wbtest;

namespace {

TEST(FlappyCat, FlapsInATwelveFrameCycleAndEndsAfterItsCrossing) {
    AttackParty p(46, 3);
    wb::Clip* cat = nullptr;
    for (auto& c : p.play->children())
        if (c->symbolName() == "FlappyCatMc") cat = c.get();
    ASSERT_NE(cat, nullptr);
    std::weak_ptr<wb::Clip> alive = cat->weak_from_this();
    std::vector<double> ys;
    uint64_t frames = p.rt->frameEvents();
    p.rt->runUntil(
        [&] {
            if (p.rt->frameEvents() != frames) {
                frames = p.rt->frameEvents();
                ys.push_back(cat->y);
            }
            return ys.size() >= 36;
        },
        5000);
    // The first frame event runs its set-up at y 240; the flap starts at the next one: the
    // opening hop to 210 and back, the first bounce at the 12th, then 12-frame cycles.
    ASSERT_EQ(ys.size(), 36u);
    std::vector<double> opening(ys.begin() + 1, ys.begin() + 13);
    EXPECT_EQ(opening, (std::vector<double>{230, 222, 216, 212, 210, 210, 212, 216, 222, 230, 240, 246}));
    std::vector<double> cycle(ys.begin() + 13, ys.begin() + 25);
    EXPECT_EQ(cycle, (std::vector<double>{236, 228, 222, 218, 216, 216, 218, 222, 228, 236, 246, 246}));
    std::vector<double> next(ys.begin() + 25, ys.begin() + 36);
    EXPECT_EQ(next, std::vector<double>(cycle.begin(), cycle.begin() + 11));
    // Gone after its 12 s crossing (and its last wait), before about 12.2 s.
    p.runParty(11900);
    EXPECT_FALSE(alive.expired());
    p.runParty(12300);
    EXPECT_TRUE(alive.expired());
}

}  // namespace
