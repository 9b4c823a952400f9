// Kitty potter: stars come every 150 ms until the wizard leaves, also during its exit and on the
// muki side; each star ends itself at the end of its drift, also once the wizard is gone (the
// wizard's goal band: roaming_test.cpp).
#include <gtest/gtest.h>

#include <cmath>

#include "attack_fixture.h"
#include "attacks/kitty_potter/kitty_potter.h"

using namespace wbtest;
using namespace wb;

namespace {

// Both tests run AttackParty 28 and do their watching inside the predicate handed to runUntil,
// which gathers times and counts in locals that are mostly asserted once the run has ended. The
// first follows the wizard through a weak_ptr and records each star when it is first sighted, then
// lets the clock run on to see the last stars end. The second takes the wizard away at the start
// and follows the two candles by position and frame label.
TEST(KittyPotter, StarsUntilTheWizardLeavesThatEndThemselves) {
    for (uint64_t seed : {1, 2, 3}) {
        SCOPED_TRACE(seed);
        AttackParty p(28, seed);
        ASSERT_TRUE(p.rt->runUntil([&] { return !p.onPlay("KittyPotterMc").empty(); }, 500));
        auto* wizard = dynamic_cast<KittyPotterMc*>(p.onPlay("KittyPotterMc").front());
        std::weak_ptr<Clip> alive = wizard->weak_from_this();
        std::map<const Clip*, std::weak_ptr<Clip>> seen;  // the stars alive, each seen once
        std::vector<std::weak_ptr<Clip>> stars;
        int duringExit = 0, wrongSide = 0;
        double start = -1;
        std::vector<double> at;
        p.rt->runUntil(
            [&] {
                if (alive.expired()) return true;
                if (start < 0 && wizard->started()) start = p.now();
                std::string f = wizard->currentFrameLabel();
                // Dead entries must go before the lookup below: a new star may be allocated at a
                // dead one's address and would then pass for one already seen.
                std::erase_if(seen, [](auto& e) { return e.second.expired(); });
                for (Clip* s : p.onPlay("KittyPotterStarMc")) {
                    if (!seen.emplace(s, s->weak_from_this()).second) continue;
                    stars.push_back(s->weak_from_this());
                    at.push_back(p.now() - start);
                    // Checked only at first sight, since every newer star goes directly in front
                    // of the wizard and pushes the older ones further up.
                    EXPECT_EQ(p.play->getChildIndex(s), p.play->getChildIndex(wizard) + 1) << "just in front of the wizard";
                    if (f == "4") {
                        ++duringExit;
                        EXPECT_EQ(wizard->scaleX, 1);
                    }
                    // Negative means the side opposite to muki: with muki -1, a star 20 points to
                    // the right gives 20 * -1 = -20 and counts.
                    wrongSide += (s->x - wizard->x) * wizard->muki < 0;
                }
                return false;
            },
            15000);
        ASSERT_TRUE(alive.expired());
        EXPECT_EQ(wrongSide, 0) << "stars appear on the muki side";
        EXPECT_GE(duringExit, 3) << "stars keep coming while it leaves";
        ASSERT_GE(at.size(), 70u);
        EXPECT_NEAR(at.front(), 150, 70);
        // A single missed star would leave a gap of about 300 ms and fail.
        for (size_t k = 1; k < at.size(); ++k) EXPECT_NEAR(at[k] - at[k - 1], 150, 70) << k;
        // The wizard is gone; its last stars finish their drift and go by themselves.
        int inFlight = 0;
        // Counted before the clock moves on; with no star in flight here, the expiry checks below
        // would prove nothing about stars outliving the wizard.
        for (auto& w : stars) inFlight += !w.expired();
        EXPECT_GT(inFlight, 0);
        p.rt->runFor(1100);
        for (auto& w : stars) EXPECT_TRUE(w.expired());
        EXPECT_TRUE(p.onPlay("KittyPotterStarMc").empty());
    }
}

TEST(KittyPotter, TheCandlesLeaveAtTwelveSecondsWhateverTheWizardDoes) {
    AttackParty p(28, 4);
    ASSERT_TRUE(p.rt->runUntil([&] { return p.onPlay("KittyPotterCandleMcR").size() == 1; }, 500));
    // Without its wizard.
    for (Clip* w : p.onPlay("KittyPotterMc")) w->removeFromParent();
    Clip* left = p.onPlay("KittyPotterCandleMcL").front();
    Clip* right = p.onPlay("KittyPotterCandleMcR").front();
    std::weak_ptr<Clip> l = left->weak_from_this(), r = right->weak_from_this();
    double start = -1, outAt = -1;
    p.rt->runUntil(
        [&] {
            if (l.expired()) return true;
            if (start < 0 && left->started()) start = p.now();
            if (left->started() && p.now() - start >= 400 && p.now() - start < 11900) {
                EXPECT_EQ(left->x, 30);
                EXPECT_EQ(right->x, 770);
            }
            // Keeps the first sighting only; if frame 2 never shows, outAt stays -1 and the check
            // after the run fails.
            if (outAt < 0 && left->currentFrameLabel() == "2") outAt = p.now() - start;
            return false;
        },
        14000);
    EXPECT_NEAR(outAt, 12000, 70);
    // The run above ends with the left candle alone, so the right one gets a little time to go
    // too.
    p.rt->runFor(200);
    EXPECT_TRUE(l.expired());
    EXPECT_TRUE(r.expired());
}

}  // namespace
