// The kitty cannon's eight shots.
#include <gtest/gtest.h>

#include "attack_fixture.h"
#include "attacks/kitty_cannon/kitty_cannon.h"

using namespace wbtest;
using namespace wb;

namespace {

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
