// The dashing mouse of the ride-and-trick attacks, on the real play screen: its dash at 5 s, its
// one jump (15 frames, 300 across, 147 up), its landing line, its run off to the right, and the
// end of its scoring with its run.
#include <gtest/gtest.h>

#include "attacks/attack_fixture.h"
#include "attacks/families/trick_riders.h"

using namespace wbtest;
using namespace wb;

namespace {

TEST(DashJumpMouse, DashesJumpsOnceAndRunsOff) {
    struct Case {
        const char* symbol;
        double startY, landLine;
    };
    for (Case c : {Case{"McTwistMouseMc", 402, 474}, Case{"BmxTrickMouseMc", 396, 468}}) {
        SCOPED_TRACE(c.symbol);
        PlayGame g(3);
        g.runTo(6000);
        auto mouse = g.rt->create<DashJumpMouse>(c.symbol);
        mouse->x = 0;
        mouse->y = c.startY;
        g.play->addAtAnchor(mouse, g.play->groundMc(), 1);
        auto* hit = mouse->hitMc();
        ASSERT_TRUE(hit);
        double t0 = g.now();
        int jumps = g.played("JumpSound");
        // Waiting at its spawn point, its detector already runs.
        g.rt->runFor(4900);
        EXPECT_EQ(mouse->x, 0);
        EXPECT_EQ(hit->currentFrameLabel() == "4", false);
        ASSERT_TRUE(g.rt->runUntil([&] { return mouse->currentFrameLabel() == "2"; }, 1000));
        EXPECT_NEAR(g.now() - t0, 5500, 62.5 + 1);
        EXPECT_EQ(mouse->x, 288);
        EXPECT_EQ(g.played("JumpSound"), jumps + 1);
        // The jump: one step a frame until it passes its landing line.
        int frames = 0;
        double top = mouse->y;
        uint64_t seen = g.rt->frameEvents();
        g.rt->runUntil(
            [&] {
                if (g.rt->frameEvents() != seen) {
                    seen = g.rt->frameEvents();
                    ++frames;
                    top = std::min(top, mouse->y);
                }
                return mouse->y == c.landLine;
            },
            2000);
        EXPECT_EQ(frames, 15);
        EXPECT_EQ(c.startY - top, 147);
        EXPECT_EQ(mouse->x, 588);
        double runTo = 800 + mouse->width();  // measured as the run starts
        if (Clip* pic = mouse->childIfAny("mouseMc")) {  // the McTwist mouse has none
            EXPECT_EQ(pic->currentFrameLabel(), "5");
        }
        // The run off: timeUp only at its end, then the detector stops and the mouse leaves.
        EXPECT_EQ(mouse->timeUp, 0);
        ASSERT_TRUE(g.rt->runUntil([&] { return mouse->timeUp == 1; }, 1000));
        EXPECT_EQ(mouse->currentFrameLabel(), "6");
        EXPECT_EQ(mouse->x, runTo);
        EXPECT_EQ(hit->currentFrameLabel(), "4");
        std::weak_ptr<Clip> gone = mouse;
        mouse.reset();
        g.rt->runFor(100);
        EXPECT_TRUE(gone.expired());
    }
}

}  // namespace
