// The totem pole's thrower rhythm and spears.
#include <gtest/gtest.h>

#include "attack_fixture.h"
#include "attacks/totem_pole/totem_pole.h"

using namespace wbtest;
using namespace wb;

namespace {

// A clip of the attack put on the ground line at x, as a party would; times from its first frame.
template <class T>
std::shared_ptr<T> putOnGround(PlayGame& g, const std::string& symbol, double x) {
    auto c = g.rt->create<T>(symbol);
    c->x = x;
    c->y = 468;
    g.play->addAtAnchor(c, g.play->groundMc(), 1);
    g.nextFrameEvent();
    return c;
}

// The thrower keeps its own rhythm: a spear 0.3 s into every cycle of t + 0.3 s (t 1.1, 1.3 or
// 1.5 s, plus the frame that "2" takes), the first two frames plus 0.3 s after the runner's first
// frame, each on the line y 213 with a path of 800 along the runner's facing; seven or eight in
// all, the last at about 11.8 s at the latest.
TEST(TotemPole, TheThrowerThrowsOnItsOwnRhythm) {
    PlayGame g(9);
    g.runTo(6000);
    auto runner = putOnGround<TotemPoleMc>(g, "TotemPoleMc", -90);
    double t0 = g.rt->nowMs();
    std::weak_ptr<Clip> gone = runner;
    runner.reset();
    std::vector<double> thrown;
    std::vector<std::weak_ptr<Clip>> spears;
    g.rt->runUntil(
        [&] {
            for (auto& c : g.play->children()) {
                auto* s = dynamic_cast<TotemPoleSpearMc*>(c.get());
                if (!s) continue;
                bool known = false;
                for (auto& w : spears) known |= w.lock() == c;
                if (known) continue;
                spears.push_back(c);
                thrown.push_back(g.rt->nowMs() - t0);
                EXPECT_EQ(s->y, 213);
                EXPECT_EQ(std::abs(s->scaleX), 1);
                EXPECT_LT(std::abs(s->moveX - (s->x + 800 * s->scaleX)), 1) << "a whole-number goal 800 along its facing";
            }
            return gone.expired() && g.rt->nowMs() - t0 > 14000;
        },
        16000);
    ASSERT_GE(thrown.size(), 7u);
    EXPECT_LE(thrown.size(), 8u);
    EXPECT_NEAR(thrown[0], 2 * 62.5 + 300, 62.5 + 1e-6);
    for (size_t i = 1; i < thrown.size(); ++i) {
        double gap = thrown[i] - thrown[i - 1];
        EXPECT_GE(gap, 1400 + 62.5 - 1e-6) << "spear " << i + 1;
        EXPECT_LE(gap, 1800 + 3 * 62.5 + 1e-6) << "spear " << i + 1;
    }
    EXPECT_LE(thrown.back(), 11500 + 300 + 62.5 + 1e-6);
}

}  // namespace
