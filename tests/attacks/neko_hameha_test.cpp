// Neko hameha: the beam cat's course by its clock, its own hit area out of play while the beam
// is out, the beam's detectors stopped by the cat before its timeUp, and the mouse's full bag.
#include <gtest/gtest.h>

#include <algorithm>

#include "attack_fixture.h"
#include "attacks/neko_hameha/neko_hameha.h"

using namespace wbtest;
using namespace wb;

namespace {

// Both tests run AttackParty 26 and sample one actor from the runUntil predicate, turning party
// time into time since that actor started. The first notes when the beam cat first turns, turns
// back, fires and fades, and compares those times after the cat has gone. The second collects the
// move times the mouse draws for its first three moves, under three seeds.
TEST(NekoHameha, TheBeamCatsCourse) {
    AttackParty p(26, 4);
    ASSERT_TRUE(p.rt->runUntil([&] { return !p.onPlay("NekoHamehaMiniCatMc").empty(); }, 500));
    auto* cat = dynamic_cast<NekoHamehaMiniCatMc*>(p.onPlay("NekoHamehaMiniCatMc").front());
    std::weak_ptr<Clip> alive = cat->weak_from_this();
    double start = -1, beamAt = -1, fadedAt = -1, turnedAt = -1, backAt = -1;
    int sounds = 0;
    std::vector<std::shared_ptr<Clip>> beamDetectors;
    bool parkedThroughout = true, beamOut = false;
    p.rt->runUntil(
        [&] {
            // Has to come first: cat is a raw pointer and must not be read once the clip has
            // expired.
            if (alive.expired()) return true;
            if (!cat->started()) return false;
            double t = p.now();
            if (start < 0) start = t;
            t -= start;
            EXPECT_EQ(cat->y, 210) << "it flies at y 210 throughout";
            std::string f = cat->currentFrameLabel();
            if (f == "1" && cat->scaleX == -1 && turnedAt < 0) turnedAt = t;
            // Requires the turn to have been seen, or the cat's facing before 1500 ms could
            // already count as its return.
            if (f == "1" && turnedAt >= 0 && cat->scaleX == 1 && backAt < 0) backAt = t;
            if (f == "2") {
                if (beamAt < 0) {
                    beamAt = t;
                    // Asks only for sounds from the last millisecond, so the sound must start
                    // together with the beam frame; the count over the whole party comes after the
                    // run.
                    sounds = p.played("NekohamehaSound", p.now() - 1);
                    // Shared pointers keep the detectors readable after the beam has left the cat,
                    // when shotMc() is null and they can no longer be reached through it.
                    for (const char* n : {"hitMc", "hitMc2"})
                        beamDetectors.push_back(cat->shotMc()->childByName(n)->shared_from_this());
                }
                // One sample out of place makes this false for good. It would also stay true if
                // the beam never came, but then beamAt is still -1 and fails its own check.
                parkedThroughout = parkedThroughout && cat->hitMc()->boundsIn(nullptr).y > 9000;
                if (cat->shotMc()->x == 750) beamOut = true;
            }
            if (f == "3" && fadedAt < 0) {
                fadedAt = t;
                EXPECT_EQ(cat->timeUp, 0) << "the beam ends before the lifetime";
                EXPECT_EQ(cat->shotMc(), nullptr) << "the beam belongs to the beam frame";
                EXPECT_EQ(cat->hitMc()->y, -27);
                for (auto& d : beamDetectors) EXPECT_EQ(d->currentFrame(), 4) << "the beam's detectors are stopped";
            }
            return false;
        },
        14000);
    EXPECT_TRUE(alive.expired());
    EXPECT_NEAR(turnedAt, 1500, 70);
    EXPECT_NEAR(backAt, 3000, 70);
    EXPECT_NEAR(beamAt, 3300, 70);
    EXPECT_NEAR(fadedAt, 11000, 70);
    EXPECT_EQ(sounds, 1);
    EXPECT_EQ(p.played("NekohamehaSound", p.partyAt), 1) << "the beam's sound, once";
    EXPECT_TRUE(parkedThroughout) << "its own hit area is out of play while the beam is out";
    EXPECT_TRUE(beamOut);
}

TEST(NekoHameha, TheMouseStartsLateOnAFullBag) {
    for (uint64_t seed : {1, 2, 3}) {
        SCOPED_TRACE(seed);
        AttackParty p(26, seed);
        ASSERT_TRUE(p.rt->runUntil([&] { return !p.onPlay("NekoHamehaMouseMc").empty(); }, 500));
        auto* mouse = dynamic_cast<AttackActor*>(p.onPlay("NekoHamehaMouseMc").front());
        std::vector<double> times;
        double start = -1, firstMove = -1;
        std::string last;
        p.rt->runUntil(
            [&] {
                if (start < 0 && mouse->started()) start = p.now();
                std::string f = mouse->currentFrameLabel();
                // Counts a move only on entering frame 3; without the comparison with last, one
                // long move would fill all three places with the same draw.
                if (f == "3" && last != "3") {
                    times.push_back(mouse->moveTime);
                    if (firstMove < 0) firstMove = p.now() - start;
                }
                last = f;
                return times.size() >= 3;
            },
            5000);
        ASSERT_EQ(times.size(), 3u);
        // The order of the draws is left open, only their content counts: 0.6, 0.5, 0.7 passes,
        // while 0.5, 0.5, 0.7 fails.
        std::sort(times.begin(), times.end());
        EXPECT_EQ(times, (std::vector<double>{0.5, 0.6, 0.7}));
        EXPECT_NEAR(firstMove, 500, 70);
    }
}

}  // namespace
