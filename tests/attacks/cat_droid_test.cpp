// The cat droids: the depth of their waves and the pop-ups' rhythm.
#include <gtest/gtest.h>

#include "attack_fixture.h"
#include "attacks/cat_droid/cat_droid.h"

using namespace wbtest;
using namespace wb;

namespace {

// A new wave of the left droid lies on top of the play screen, one of the right droid directly
// in front of the right droid; each pop-up fires seven or eight, on its own rhythm (1.3 to 1.7 s
// left, 1.4 to 1.8 s right, plus the frame that "2" takes), each on the line y 219 with a path of
// 800 along its droid's facing.
TEST(CatDroid, WavesKeepTheirDepthAndTheirPopUpsRhythm) {
    AttackParty p(7, 3);
    std::vector<std::weak_ptr<Clip>> waves;
    std::vector<double> left, right;
    std::vector<std::string> faults;
    p.rt->runUntil(
        [&] {
            Clip* droidR = nullptr;
            for (auto& c : p.play->children())
                if (c->symbolName() == "CatDroidMcR") droidR = c.get();
            auto& kids = p.play->children();
            for (size_t i = 0; i < kids.size(); ++i) {
                auto* w = dynamic_cast<CatDroidWaveMc*>(kids[i].get());
                if (!w) continue;
                bool known = false;
                for (auto& k : waves) known |= k.lock() == kids[i];
                if (known) continue;
                waves.push_back(kids[i]);
                if (w->y != 219) faults.push_back("a wave off its line");
                if (std::abs(w->moveX - (w->x + 800 * w->scaleX)) >= 1) faults.push_back("a wave's path");
                int at = static_cast<int>(i);
                if (droidR && at == p.play->getChildIndex(droidR) + 1) right.push_back(p.now());
                else if (at == p.play->numChildren() - 1) left.push_back(p.now());
                else faults.push_back("a wave at index " + std::to_string(at));
            }
            return p.now() >= p.partyAt + 15000;
        },
        16000);
    EXPECT_TRUE(faults.empty()) << faults.front();
    for (auto [times, lo, hi] : {std::tuple{&left, 1300.0, 1700.0}, std::tuple{&right, 1400.0, 1800.0}}) {
        ASSERT_GE(times->size(), 7u);
        EXPECT_LE(times->size(), 8u);
        for (size_t i = 1; i < times->size(); ++i) {
            double gap = (*times)[i] - (*times)[i - 1];
            EXPECT_GE(gap, lo + 62.5 - 1e-6);
            EXPECT_LE(gap, hi + 3 * 62.5 + 1e-6);
        }
    }
}

}  // namespace
