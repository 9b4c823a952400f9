// Hurdle jump: the mouse's leaps over the hurdle.
#include <gtest/gtest.h>

#include "attack_fixture.h"
#include "attacks/hurdle_jump/hurdle_jump.h"

using namespace wbtest;

namespace {

// The mouse leaps at most once a run: 24 steps, 198 up, 144 to the right whichever way it ran,
// two somersaults.
TEST(HurdleJump, TheMouseLeapsOnceARunOverTheHurdle) {
    AttackParty p(42, 1);
    auto* mouse = dynamic_cast<wb::HurdleJumpMouseMc*>(p.firstOnPlay("HurdleJumpMouseMc"));
    ASSERT_NE(mouse, nullptr);
    struct Leap {
        double fromX, fromY, top, turned = 0, lastRot = 0;
        double toX = 0;
    };
    std::vector<Leap> leaps;
    int leapsThisRun = 0;
    bool inLeap = false;
    std::string last;
    p.rt->runUntil(
        [&] {
            std::string f = mouse->currentFrameLabel();
            if (f == "3" && last != "3") leapsThisRun = 0;
            last = f;
            bool leaping = mouse->mouseMc()->currentFrameLabel() == "2";
            if (leaping && !inLeap) {
                EXPECT_EQ(++leapsThisRun, 1) << "one leap a run";
                leaps.push_back({mouse->x, mouse->y, mouse->y});
            }
            if (leaping) {
                Leap& l = leaps.back();
                l.top = std::min(l.top, mouse->y);
                double r = mouse->rotation();
                l.turned += std::fmod(r - l.lastRot + 360, 360);
                l.lastRot = r;
                l.toX = mouse->x;
            }
            if (!leaping && inLeap) leaps.back().toX = mouse->x;
            inLeap = leaping;
            return p.now() > p.partyAt + 11000;
        },
        12000);
    ASSERT_GE(leaps.size(), 2u);
    // Every leap from the landing line (the first starts from the spawn height, the last may be
    // cut by the end of the watch).
    for (size_t k = 0; k + 1 < leaps.size(); ++k) {
        if (leaps[k].fromY != wb::HurdleJumpMouseMc::kLandingY) continue;
        SCOPED_TRACE("leap " + std::to_string(k + 1));
        const Leap& l = leaps[k];
        EXPECT_EQ(l.toX - l.fromX, 144);
        EXPECT_EQ(l.fromY - l.top, 198);
        EXPECT_EQ(l.turned, 690) << "23 steps of 30 degrees seen turning; the 24th lands upright";
    }
}

}  // namespace
