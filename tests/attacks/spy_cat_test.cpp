// Spy cat: the trap's snap with its burst in front of the mouse.
#include <gtest/gtest.h>

#include "attack_fixture.h"
#include "attacks/spy_cat/spy_cat.h"

using namespace wbtest;
using namespace wb;

namespace {

int indexOf(const Clip& parent, const Clip* c) {
    const auto& k = parent.children();
    for (size_t i = 0; i < k.size(); ++i)
        if (k[i].get() == c) return static_cast<int>(i);
    return -1;
}

// At 7 s, in one frame event, the trap snaps with HitSound and a POW burst at (621, 405)
// directly in front of the mouse, and the mouse is pulled up.
TEST(SpyCat, TheTrapSnapsAsTheMouseIsPulledUp) {
    AttackParty p(6, 2);
    p.nextFrameEvent();
    double first = p.now();
    auto* mouse = p.onPlay("SpyCatMouseMc").at(0);
    auto* trap = p.onPlay("SpyCatCheeseMc").at(0);
    int hits = p.played("HitSound");
    ASSERT_TRUE(p.rt->runUntil([&] { return !p.onPlay("PowMc").empty(); }, 8000));
    EXPECT_NEAR(p.now() - first, 7000, 62.5);
    EXPECT_EQ(p.played("HitSound"), hits + 1);
    EXPECT_EQ(trap->currentFrameLabel(), "2");
    EXPECT_EQ(mouse->currentFrameLabel(), "2");
    EXPECT_EQ(mouse->y, 444) << "it hung on the trap";
    auto* pow = p.onPlay("PowMc").at(0);
    EXPECT_EQ(pow->x, 621);
    EXPECT_EQ(pow->y, 405);
    EXPECT_EQ(indexOf(*p.play, pow), indexOf(*p.play, mouse) + 1);
}

}  // namespace
