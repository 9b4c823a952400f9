// Toro sushi: the cats poke in to new depths, then withdraw to where they started; the counter
// slides right the whole party (their box beyond the edges and their facing: roaming_test.cpp).
#include <gtest/gtest.h>

#include "attack_fixture.h"
#include "attacks/families/families.h"

using namespace wbtest;
using namespace wb;

namespace {

// One poll function notes the last place of both cats and of the counter while they still live;
// the expectations after the run judge those notes, since the clips are gone by then.
TEST(ToroSushi, TheCatsPokeFromBeyondTheirEdgesAndWithdrawWhereTheyStarted) {
    for (uint64_t seed : {1, 2, 5}) {
        SCOPED_TRACE(seed);
        AttackParty p(40, seed);
        ASSERT_TRUE(p.rt->runUntil([&] { return !p.onPlay("ToroSushiTableMc").empty(); }, 500));
        Clip* cats[] = {p.onPlay("ToroSushiMcL").front(), p.onPlay("ToroSushiMcR").front()};
        std::weak_ptr<Clip> alive[] = {cats[0]->weak_from_this(), cats[1]->weak_from_this()};
        const double startX[] = {cats[0]->x, cats[1]->x};
        EXPECT_EQ(startX[0], -cats[0]->width());
        EXPECT_EQ(startX[1], 800 + cats[1]->width());
        std::weak_ptr<Clip> table = p.onPlay("ToroSushiTableMc").front()->weak_from_this();
        double tableX = 0;
        double lastX[] = {0, 0};
        double firstMovesOver = p.now() + 1000;
        // A set holds a goal once however often it is polled, so a size of 3 means three different
        // goals. Goals read in the first second, or while the label is "4", stay out.
        std::set<int> depths[2];
        p.rt->runUntil(
            [&] {
                if (auto t = table.lock()) tableX = t->x;
                bool any = false;
                for (int k = 0; k < 2; ++k) {
                    auto c = alive[k].lock();
                    if (!c) continue;
                    any = true;
                    lastX[k] = c->x;
                    EXPECT_EQ(c->y, 330);
                    if (p.now() < firstMovesOver || c->currentFrameLabel() == "4") continue;
                    depths[k].insert(dynamic_cast<AttackActor*>(c.get())->moveX);
                }
                return !any && table.expired();
            },
            16000);
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(lastX[k], startX[k]) << "withdrawn to where it started";
            EXPECT_GE(depths[k].size(), 3u) << "new depths";
            // Goals lie a multiple of 6 from the cat's own edge, 0 or 800: a left goal of 60 gives
            // -60 % 6 and a right goal of 740 gives (740 - 800) % 6, both 0.
            for (int d : depths[k]) EXPECT_EQ((k == 0 ? -d : d - 800) % 6, 0) << d;
        }
        EXPECT_TRUE(table.expired());
        EXPECT_NEAR(tableX, 1770, 1e-6) << "the counter sinks from the end of its slide";
    }
}

}  // namespace
