// Neko surf: the surfer's detectors ride its bobbing picture, three seagulls come in their
// bands, and the wave lies in front of them all (each seagull scores only in its first hit
// cycle: kitty_potter_test.cpp, with the stars).
#include <gtest/gtest.h>

#include <cmath>

#include "attack_fixture.h"
#include "attacks/neko_surf/neko_surf.h"

using namespace wbtest;
using namespace wb;

namespace {

// Both tests run AttackParty 36 and check positions while it plays. The first compares, frame by
// frame, how far the surfer's picture and its two hit areas have moved from where they were at the
// outset. The second notes each seagull's height and time at its first sighting, and checks at
// every sample that gulls and surfer have a lower child index than the wave.
TEST(NekoSurf, TheDetectorsRideThePictureFromThirtySevenAboveToThirtyFourBelow) {
    AttackParty p(36, 2);
    ASSERT_TRUE(p.rt->runUntil([&] { return !p.onPlay("NekoSurfMc").empty(); }, 500));
    auto* surfer = dynamic_cast<NekoSurfMc*>(p.onPlay("NekoSurfMc").front());
    Clip* picture = surfer->miniCatMc();
    Clip* hit = picture->childByName("hitMc");
    Clip* hit2 = picture->childByName("hitMc2");
    ASSERT_TRUE(hit && hit2);
    double restHit = hit->boundsIn(nullptr).y, restHit2 = hit2->boundsIn(nullptr).y;
    double rest = picture->y;
    std::set<double> offsets;
    uint64_t last = p.rt->frameEvents();
    int frames = 0;
    p.rt->runUntil(
        [&] {
            // The predicate can run several times between two frame events; skipping the repeats
            // makes the 90 below a count of frames, not of samples.
            if (p.rt->frameEvents() == last) return false;
            last = p.rt->frameEvents();
            ++frames;
            double off = picture->y - surfer->nowY;
            offsets.insert(off);
            EXPECT_EQ(off, std::ceil(off)) << "whole points";
            EXPECT_EQ(surfer->y, 468);
            // Both sides are shifts from rest, so a picture 10 points lower needs a hit area 10
            // points lower.
            EXPECT_NEAR(hit->boundsIn(nullptr).y - restHit, picture->y - rest, 1e-9);
            EXPECT_NEAR(hit2->boundsIn(nullptr).y - restHit2, picture->y - rest, 1e-9);
            return frames >= 90;
        },
        10000);
    // The set is sorted, so its ends are the extremes; exact equality means the bob must really
    // reach both within the 90 frames.
    EXPECT_EQ(*offsets.begin(), -37);
    EXPECT_EQ(*offsets.rbegin(), 34);
}

TEST(NekoSurf, ThreeSeagullsInTheirBandsBehindTheWave) {
    for (uint64_t seed : {1, 3}) {
        SCOPED_TRACE(seed);
        AttackParty p(36, seed);
        std::set<const Clip*> seen;
        std::vector<std::shared_ptr<Clip>> keep;  // so that no later gull takes an earlier one's place
        std::vector<double> ys, at;
        double start = -1;
        p.rt->runUntil(
            [&] {
                auto surfers = p.onPlay("NekoSurfMc");
                auto waves = p.onPlay("NekoSurfWaveMc");
                if (start < 0 && !surfers.empty() && surfers.front()->started()) start = p.now();
                for (Clip* g : p.onPlay("NekoSurfSeagullMc")) {
                    if (seen.insert(g).second) {
                        keep.push_back(g->shared_from_this());
                        ys.push_back(g->y);
                        at.push_back(p.now() - start);
                        // Tested at first sight only, before the gull flies on: one 60 points wide
                        // has to appear at x 830.
                        EXPECT_EQ(g->x, 800 + g->width() / 2);
                    }
                    if (!waves.empty()) {
                        EXPECT_LT(p.play->getChildIndex(g), p.play->getChildIndex(waves.front()));
                    }
                }
                if (!waves.empty() && !surfers.empty()) {
                    EXPECT_LT(p.play->getChildIndex(surfers.front()), p.play->getChildIndex(waves.front()));
                }
                // Watches well past 12 s, when a fourth gull would be due, so the count of three
                // also shows that the timer has stopped.
                return p.now() - p.partyAt >= 16000;
            },
            20000);
        ASSERT_EQ(ys.size(), 3u) << "the seagull timer ticks three times";
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(at[k], 3000.0 * (k + 1), 70);
            // The second gull has the lower band, 246 to 300, the others 186 to 240. Both bands
            // start on a multiple of 6, so the fmod test allows ten heights in each: 186, 192 and
            // so on up to 240.
            double low = k == 1 ? 246 : 186;
            EXPECT_TRUE(ys[k] >= low && ys[k] <= low + 54 && std::fmod(ys[k], 6) == 0) << ys[k];
        }
    }
}

}  // namespace
