// Bake neko: the orbit of the fireballs and the ghost's mirroring.
#include <gtest/gtest.h>

#include <cmath>

#include "attack_fixture.h"
#include "attacks/bake_neko/bake_neko.h"

using namespace wbtest;
using namespace wb;

namespace {

double angleOf(const Clip& f) { return std::atan2(f.y, f.x) * 180 / M_PI; }
double turn(double from, double to) { return std::remainder(to - from, 360.0); }

// Every frame each fireball moves 12 degrees on, clockwise on the stage, on the circle of radius
// 105, the four 90 degrees apart; whichever way the ghost faces, only its picture mirrors, and
// the orbit and the detectors keep their sense and places.
TEST(BakeNeko, TheFireballsCircleClockwiseAndOnlyThePictureMirrors) {
    OnStage g;
    auto ghost = g.put<BakeNekoMc>("BakeNekoMc", 400, 240);
    Clip* hit = ghost->childByName("hitMc");
    const double hitX = hit->x, hitY = hit->y;
    g.nextFrameEvent();
    g.nextFrameEvent();
    std::vector<double> last;
    for (int frame = 0; frame < 40; ++frame) {
        std::vector<double> now;
        for (int k = 1; k <= 4; ++k) {
            Clip* f = ghost->fireMc(k);
            ASSERT_NEAR(std::hypot(f->x, f->y), 105, 1e-6);
            now.push_back(angleOf(*f));
        }
        for (int k = 1; k < 4; ++k) {
            Clip* f = ghost->fireMc(k + 1);
            double a = (now[0] + 90 * k) * M_PI / 180;
            EXPECT_NEAR(f->x, 105 * std::cos(a), 1e-6);
            EXPECT_NEAR(f->y, 105 * std::sin(a), 1e-6);
        }
        if (!last.empty()) {
            EXPECT_NEAR(turn(last[0], now[0]), 12, 1e-6) << "frame " << frame;
        }
        last = now;
        EXPECT_EQ(ghost->scaleX, 1);
        EXPECT_EQ(ghost->miniCatMc()->scaleX, ghost->muki);
        EXPECT_EQ(hit->x, hitX);
        EXPECT_EQ(hit->y, hitY);
        g.nextFrameEvent();
    }
    // The ghost's goals lie in the middle band.
    EXPECT_GE(ghost->moveY, 196);
    EXPECT_LE(ghost->moveY, 255);
}

}  // namespace
