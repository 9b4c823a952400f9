// The HUD as the player sees it, frame by frame over whole games.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "play/autopilot.h"
#include "play/play_screen.h"
#include "support/game_fixture.h"

using namespace wb;
using wbtest::Game;

namespace {

// A counter digit the player can see: shown, on a digit frame, on a shown display.
bool digitShown(const Clip& display, const Clip& digit) {
    return display.visible && digit.visible && digit.currentFrame() >= 2;
}

}  // namespace

// Points arrive every few frames; every digit of the score and of the combo counter stays at a
// readable size in every picture of the game, however often it changes.
TEST(Hud, EveryShownScoreAndComboDigitIsReadableInEveryFrame) {
    for (uint64_t seed : {21u, 4u}) {
        SCOPED_TRACE(seed);
        Game g(seed, false);
        g.startRoot("play");
        g.runStartUp();
        AutoPilot::attach(*g.root);
        auto* play = dynamic_cast<Play_67*>(g.root->screen());
        ASSERT_NE(play, nullptr);
        int frames = 0, digitSamples = 0, changes = 0, bad = 0;
        std::ostringstream firstBad;
        int lastScoreOnes = -1;
        g.rt->setDrawHook([&] {
            if (g.label() != "play") return;
            ++frames;
            for (auto [display, prefix] : {std::pair{play->scoreMc(), "scoreNum"}, {play->comboMc(), "comboNum"}}) {
                for (int p = 1;; ++p) {
                    Clip* d = display->childIfAny(prefix + std::to_string(p));  // up to the last place
                    if (!d) break;
                    if (!digitShown(*display, *d)) continue;
                    ++digitSamples;
                    bool ok = d->scaleX >= 0.7 && d->scaleX <= 1.15 && d->scaleY >= 0.7 && d->scaleY <= 1.15;
                    if (!ok && bad++ == 0)
                        firstBad << prefix << p << " at " << g.rt->nowMs() << " ms: scale " << d->scaleX << " x "
                                 << d->scaleY;
                }
            }
            int ones = play->scoreMc()->childByName("scoreNum1")->currentFrame();
            if (ones != lastScoreOnes) ++changes;
            lastScoreOnes = ones;
        });
        ASSERT_TRUE(g.rt->runUntil([&] { return g.label() != "play"; }, 75000));
        g.rt->setDrawHook({});
        EXPECT_EQ(bad, 0) << firstBad.str();
        EXPECT_GT(frames, 1000);
        EXPECT_GT(changes, 100) << "the score changed often enough to test the pop";
        EXPECT_GT(digitSamples, 2000);
    }
}
