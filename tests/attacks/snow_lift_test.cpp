// Snow lift: the mouse's flight (the per-frame step under a 2 s tween with two somersaults) and
// the flakes' sway and fall, frame by frame, and the flakes' alternating halves.
#include <gtest/gtest.h>

#include <cmath>

#include "attack_fixture.h"
#include "attacks/snow_lift/snow_lift.h"

using namespace wbtest;

namespace {

// Flung at 1 s: up 91 points in 13 frames (to y 179), 80 below its start (y 350) after the 32
// frames of its tween, which ends at x 800 + its height with 720 degrees turned.
TEST(Movers, TheSnowLiftMouseFlightFollowsItsNumbers) {
    AttackParty p(31, 2);
    auto* mouse = dynamic_cast<wb::SnowLiftMouseMc*>(p.firstOnPlay("SnowLiftMouseMc"));
    ASSERT_NE(mouse, nullptr);
    double h = mouse->height();
    ASSERT_TRUE(p.rt->runUntil([&] { return mouse->y != 270; }, 2000));
    EXPECT_EQ(p.played("JumpSound"), 1);
    std::vector<double> ys{mouse->y};
    std::vector<double> turns{mouse->rotation()};
    uint64_t frames = p.rt->frameEvents();
    double endX = 0;
    p.rt->runUntil(
        [&] {
            if (mouse->timeUp != 0 && endX == 0) endX = mouse->x;
            if (p.rt->frameEvents() == frames) return false;
            frames = p.rt->frameEvents();
            ys.push_back(mouse->y);
            turns.push_back(mouse->rotation());
            return mouse->timeUp != 0;
        },
        3000);
    ASSERT_GE(ys.size(), 32u);
    EXPECT_EQ(ys[0], 270 - 13);
    auto top = std::min_element(ys.begin(), ys.end());
    EXPECT_EQ(*top, 179);
    EXPECT_EQ(top - ys.begin(), 12) << "highest after its 13th step";
    EXPECT_EQ(ys[31], 350);
    EXPECT_DOUBLE_EQ(endX, 800 + h);
    EXPECT_NEAR(turns[7], 180, 23) << "about a quarter of 720 degrees a quarter of the way";
    EXPECT_EQ(mouse->rotation(), 0) << "upright again after two somersaults";
}

// Each flake falls 6 a frame and sways about the x it was made at, at most 20 points either
// side, its first frame leaving x there; it is gone 84 frames after it was made. The first
// falls in the right half, the second in the left, and so on.
TEST(Movers, ThePowderSnowSwaysAboutItsOwnX) {
    AttackParty p(31, 3);
    struct Flake {
        std::weak_ptr<wb::Clip> clip;
        double nowX;
        std::vector<double> xs, ys;
    };
    std::vector<Flake> flakes;
    uint64_t frames = p.rt->frameEvents();
    p.rt->runUntil(
        [&] {
            for (auto& c : p.play->children()) {
                if (c->symbolName() != "PowderSnowMc") continue;
                bool known = false;
                for (auto& f : flakes) known = known || f.clip.lock() == c;
                if (!known && flakes.size() < 6) flakes.push_back({c, c->x, {}, {}});
            }
            if (p.rt->frameEvents() == frames) return false;
            frames = p.rt->frameEvents();
            for (auto& f : flakes)
                if (auto c = f.clip.lock()) {
                    f.xs.push_back(c->x);
                    f.ys.push_back(c->y);
                }
            return p.now() >= p.partyAt + 8000;
        },
        9000);
    ASSERT_EQ(flakes.size(), 6u);
    for (size_t k = 0; k < flakes.size(); ++k) {
        auto& f = flakes[k];
        SCOPED_TRACE("flake " + std::to_string(k + 1));
        EXPECT_TRUE(f.clip.expired());
        if (k % 2 == 0) EXPECT_GT(f.nowX, 400);
        else EXPECT_LE(f.nowX, 400);
        // 84 steps of 6 from y 0 take it past 500; the frame after that it is gone.
        ASSERT_GE(f.xs.size(), 84u);
        EXPECT_LE(f.xs.size(), 87u);
        double widest = 0;
        for (size_t i = 0; i < f.xs.size(); ++i) {
            widest = std::max(widest, std::abs(f.xs[i] - f.nowX));
            if (i > 0 && f.ys[i - 1] > 0) {
                EXPECT_EQ(f.ys[i] - f.ys[i - 1], 6);
            }
        }
        EXPECT_NEAR(widest, 20, 1e-9) << "the sway reaches 20 points and no further";
        EXPECT_GT(f.ys.back(), 500);
    }
}

}  // namespace
