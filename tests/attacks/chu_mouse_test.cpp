// Chu mouse: the stars' halves alternate (upper first) and lie in front of everything; none is
// made once the mouse's lifetime has run out, and those in flight still end their flights.
#include <gtest/gtest.h>

#include "attack_fixture.h"

using namespace wbtest;

namespace {

TEST(ChuMouse, StarsAlternateHalvesLieOnTopAndStopWithTheLifetime) {
    AttackParty p(30, 4);
    std::set<std::weak_ptr<wb::Clip>, std::owner_less<>> seenStars;
    std::vector<double> ys;
    int madeAfterTimeUp = 0;
    wb::TimeUpHolder* mouse = nullptr;
    for (auto& c : p.play->children())
        if (c->symbolName() == "ChuMouseMc") mouse = dynamic_cast<wb::TimeUpHolder*>(c.get());
    ASSERT_NE(mouse, nullptr);
    p.rt->runUntil(
        [&] {
            auto& kids = p.play->children();
            for (size_t i = 0; i < kids.size(); ++i) {
                auto* c = kids[i].get();
                if (c->symbolName() != "ChuMouseStarMc" || !seenStars.insert(kids[i]).second) continue;
                ys.push_back(c->y);
                if (mouse->timeUp != 0) ++madeAfterTimeUp;
                // Only stars made in the same event may lie above a new star.
                for (size_t j = i + 1; j < kids.size(); ++j)
                    EXPECT_EQ(kids[j]->symbolName(), "ChuMouseStarMc") << kids[j]->symbolName() << " above a star";
            }
            return p.now() >= p.partyAt + 11000;
        },
        12000);
    ASSERT_GE(ys.size(), 39u);
    for (size_t k = 0; k < ys.size(); ++k) {
        SCOPED_TRACE("star " + std::to_string(k + 1));
        if (k % 2 == 0) {
            EXPECT_GE(ys[k], 0);
            EXPECT_LE(ys[k], 240);
        } else {
            EXPECT_GE(ys[k], 246);
            EXPECT_LE(ys[k], 480);
        }
        EXPECT_EQ(static_cast<int>(ys[k]) % 6, 0);
    }
    EXPECT_EQ(madeAfterTimeUp, 0);
    // The last stars are gone at the end of their own flights, after the mouse's timeUp.
    for (auto& c : p.play->children()) EXPECT_NE(c->symbolName(), "ChuMouseStarMc");
}

}  // namespace
