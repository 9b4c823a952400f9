// Giant panda: the riders' bob and their own end at 11.5 s while the panda walks on.
#include <gtest/gtest.h>

#include <cmath>

#include "attack_fixture.h"
#include "attacks/giant_panda/giant_panda.h"

using namespace wbtest;
using namespace wb;

namespace {

// The riders score only until their own lifetime ends, 11.5 s after their first frame, though
// the panda walks on to 12 s; they bob 48 points about where they sit, upward first, 9 degrees a
// frame, the second one from 1 s on.
TEST(GiantPanda, TheRidersBobAndEndAtTheirOwnLifetime) {
    AttackParty p(13, 3);
    p.nextFrameEvent();  // the panda's and the riders' first frames
    double first = p.now();
    auto* panda = p.firstOnPlay("GiantPandaMc");
    ASSERT_NE(panda, nullptr);
    auto* head = dynamic_cast<GiantPandaHead*>(panda->childByName("headMc"));
    auto* head2 = dynamic_cast<GiantPandaHead*>(panda->childByName("headMc2"));
    ASSERT_TRUE(head && head2);
    std::weak_ptr<Clip> w1 = head->weak_from_this(), w2 = head2->weak_from_this();
    EXPECT_TRUE(head->bobbing());
    EXPECT_FALSE(head2->bobbing());
    // The first head's bob, frame by frame.
    int nowY = static_cast<int>(head->bob.base);
    std::vector<double> ys;
    for (int i = 0; i < 44; ++i) {
        ys.push_back(head->y);
        p.nextFrameEvent();
    }
    ASSERT_EQ(ys.front(), nowY);
    // The bob moves the head from the next frame event on; its first step leaves it at rest.
    for (size_t k = 1; k < ys.size(); ++k)
        EXPECT_NEAR(ys[k], std::sin(9.0 * (k - 1) * M_PI / 180.0) * -48 + nowY, 1e-9) << "frame " << k;
    EXPECT_TRUE(head2->bobbing()) << "the second rider bobs from 1 s on";

    p.runParty(11400);
    EXPECT_FALSE(w1.expired());
    // By 11.5 s + two frames + one frame to leave, both riders have gone; the panda walks on.
    p.runParty(first - p.partyAt + 11500 + 3 * 62.5 + 1);
    EXPECT_TRUE(w1.expired());
    EXPECT_TRUE(w2.expired());
    ASSERT_NE(p.firstOnPlay("GiantPandaMc"), nullptr);
    EXPECT_LT(p.firstOnPlay("GiantPandaMc")->x, 800 + p.firstOnPlay("GiantPandaMc")->width() / 2);
    for (auto& h : p.log.hits)
        EXPECT_LE(h.ms - p.t0 - first, 11500 + 2 * 62.5 + 5) << "a hit after the riders' end";
}

}  // namespace
