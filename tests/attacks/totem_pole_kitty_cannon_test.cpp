// The totem pole's thrower rhythm and spears; the kitty cannon's eight shots.
#include <gtest/gtest.h>

#include "attack_fixture.h"
#include "attacks/totem_pole_kitty_cannon/totem_pole_kitty_cannon.h"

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

// The cannon rolls in from x = -width on the ground line, as a party puts it. At every shot the
// barrel shows a fresh muzzle fire, which fades and leaves the barrel, still holding it, before
// the next shot (it is due to end 0.7 s after it shows, at a frame event, and leaves one frame
// later); exactly eight cats leave, on the nominal rhythm 1.6 s + 1.3 s a shot (each
// chained link may run up to a frame late); the ninth, due at 12 s at the earliest, never does.
TEST(KittyCannon, FiresEightCatsEachWithAFreshMuzzleFire) {
    PlayGame g(3);
    g.runTo(6000);
    auto cannon = g.rt->create<KittyCannonMc>("KittyCannonMc");
    cannon->x = -cannon->width();
    cannon->y = 468;
    g.play->addAtAnchor(cannon, g.play->groundMc(), 1);
    std::weak_ptr<Clip> gone = cannon;
    KittyCannonMc* raw = cannon.get();
    cannon.reset();
    g.nextFrameEvent();  // its first frame
    double t0 = g.rt->nowMs();
    struct Shot {
        double ms;
        std::weak_ptr<Clip> fire;
        double alpha;
    };
    std::vector<Shot> shots;
    std::vector<std::weak_ptr<Clip>> cats;
    int sounds = g.played("ExplosionSound");
    std::vector<std::string> fireFaults;
    g.rt->runUntil(
        [&] {
            for (auto& c : g.play->children()) {
                if (c->symbolName() != "KittyCannonMiniCatMc") continue;
                bool known = false;
                for (auto& w : cats) known |= w.lock() == c;
                if (!known) cats.push_back(c);
            }
            if (gone.expired()) return g.rt->nowMs() - t0 > 14000;
            int n = g.played("ExplosionSound");
            if (n != sounds) {
                sounds = n;
                Clip* fire = raw->pipeMc() ? raw->pipeMc()->childByName("fireMc") : nullptr;
                shots.push_back({g.rt->nowMs() - t0, fire ? fire->weak_from_this() : std::weak_ptr<Clip>(),
                                 fire ? fire->alpha : -1});
            }
            for (auto& s : shots) {
                double age = g.rt->nowMs() - t0 - s.ms;
                auto f = s.fire.lock();
                if (age > 0.6 * 1000 && age < 0.68 * 1000 && (!f || f->parent() != raw->pipeMc()))
                    fireFaults.push_back("shot at " + std::to_string(s.ms) + ": its fire left early");
                if (age > 700 + 2 * 62.5 + 1 && f) fireFaults.push_back("shot at " + std::to_string(s.ms) + ": its fire stays");
            }
            return false;
        },
        15000);
    EXPECT_TRUE(gone.expired());
    ASSERT_EQ(shots.size(), 8u);
    EXPECT_EQ(cats.size(), 8u);
    for (size_t k = 0; k < shots.size(); ++k) {
        SCOPED_TRACE("shot " + std::to_string(k + 1));
        double nominal = 1600 + 1300 * static_cast<double>(k);
        EXPECT_GE(shots[k].ms, nominal - 1e-6);
        EXPECT_LE(shots[k].ms, nominal + 62.5 * static_cast<double>(2 * k + 1) + 1e-6);
        EXPECT_FALSE(shots[k].fire.expired() && shots[k].alpha < 0) << "no muzzle fire";
        EXPECT_EQ(shots[k].alpha, 1) << "the fire shows";
        for (size_t j = 0; j < k; ++j) EXPECT_FALSE(shots[j].fire.lock() == shots[k].fire.lock() && shots[k].fire.lock());
    }
    EXPECT_TRUE(fireFaults.empty()) << fireFaults.front();
}

}  // namespace
