// Balloon cat: the floating cat's rise and sway.
#include <gtest/gtest.h>

#include <cmath>

#include "attack_fixture.h"
#include "attacks/balloon_cat/balloon_cat.h"

using namespace wbtest;
using namespace wb;

namespace {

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
