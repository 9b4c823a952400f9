// Spy cat and balloon cat: the trap's snap with its burst in front of the mouse, and the
// floating cat's rise and sway.
#include <gtest/gtest.h>

#include <cmath>

#include "attack_fixture.h"
#include "attacks/spy_cat_balloon_cat/spy_cat_balloon_cat.h"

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

// The floating cat rises 12 points a frame and sways 36 points about where it was let go, left
// first, 6 degrees a frame; above the top edge by its own width it ends, the last of the attack.
TEST(Movers, TheFloatingCatRisesSwaying) {
    AttackParty p(11, 4);
    ASSERT_TRUE(p.rt->runUntil([&] { return !p.onPlay("BalloonCatMiniCatMc").empty(); }, 14000));
    auto* cat = dynamic_cast<BalloonCatMiniCatMc*>(p.onPlay("BalloonCatMiniCatMc").at(0));
    ASSERT_NE(cat, nullptr);
    std::weak_ptr<Clip> gone = cat->weak_from_this();
    EXPECT_EQ(cat->y, 300);
    double x0 = cat->x, w = cat->width();
    EXPECT_GE(x0, 261);
    EXPECT_LE(x0, 539);
    p.nextFrameEvent();  // its first frame: the mover starts
    std::vector<std::pair<double, double>> path;
    while (!gone.expired() && path.size() < 200) {
        p.nextFrameEvent();
        if (!gone.expired()) path.push_back({cat->x, cat->y});
    }
    ASSERT_TRUE(gone.expired());
    ASSERT_GT(path.size(), 20u);
    for (size_t k = 0; k + 1 < path.size() && path[k].second >= -w; ++k) {
        EXPECT_NEAR(path[k].first, x0 + 36 * std::sin(-6.0 * k * M_PI / 180.0), 1e-9) << "frame " << k;
        EXPECT_EQ(path[k].second, 300 - 12.0 * (k + 1)) << "frame " << k;
    }
    // Nothing else of the attack is left by then.
    for (const char* s : {"BalloonCatMc", "BalloonCatMouseMc"}) EXPECT_TRUE(p.onPlay(s).empty()) << s;
}

}  // namespace
