// Cat fishing: the wave and the cat's figure bob in step, the fish come from alternate sides
// nine times, and a flung fish follows its numbers.
#include <gtest/gtest.h>

#include <cmath>

#include "attack_fixture.h"
#include "attacks/cat_fishing/cat_fishing.h"

using namespace wbtest;
using namespace wb;

namespace {

// A new clip of `symbol` on the play screen, each seen once.
struct NewClips {
    std::string symbol;
    std::set<const Clip*> seen;
    std::vector<std::shared_ptr<Clip>> clips;  // held, so that no later clip takes an earlier one's place
    std::vector<Clip*> take(const Play_67& play) {
        std::vector<Clip*> fresh;
        for (auto& c : play.children())
            if (c->symbolName() == symbol && seen.insert(c.get()).second) {
                clips.push_back(c);
                fresh.push_back(c.get());
            }
        return fresh;
    }
};

TEST(CatFishing, TheFigureRidesTheWaveInStep) {
    AttackParty p(25, 2);
    ASSERT_TRUE(p.rt->runUntil([&] { return !p.onPlay("CatFishingMc").empty(); }, 500));
    Clip* wave = p.onPlay("CatFishingWaveMc").front();
    auto* cat = dynamic_cast<CatFishingMc*>(p.onPlay("CatFishingMc").front());
    Clip* figure = cat->miniCatMc();
    ASSERT_NE(figure, nullptr);
    double top = 0, bottom = 0;
    int frames = 0;
    uint64_t last = p.rt->frameEvents();
    // Three swings, frame by frame.
    p.rt->runUntil(
        [&] {
            if (p.rt->frameEvents() == last) return false;
            last = p.rt->frameEvents();
            ++frames;
            double w = wave->y - 480, f = figure->y - cat->nowY;
            EXPECT_NEAR(w, f, 1e-9) << "frame " << frames;
            top = std::min(top, w);
            bottom = std::max(bottom, w);
            return frames >= 120;
        },
        10000);
    EXPECT_NEAR(top, -9, 0.01);
    EXPECT_NEAR(bottom, 9, 0.01);
    EXPECT_EQ(cat->y, 468) << "the cat itself stays on the ground line";
}

// Nine fish, one a second from the cat's first frame, the first from the left, each flying
// toward the middle; the cat leaves facing right.
TEST(CatFishing, NineFishFromAlternateSides) {
    for (uint64_t seed : {1, 4}) {
        SCOPED_TRACE(seed);
        AttackParty p(25, seed);
        NewClips fish{"CatFishingFishMc"};
        double start = -1;
        std::vector<double> at;
        std::vector<int> sides;
        double exitScale = 0;
        p.rt->runUntil(
            [&] {
                if (start < 0 && !p.onPlay("CatFishingMc").empty() && p.onPlay("CatFishingMc").front()->started())
                    start = p.now();
                for (Clip* f : fish.take(*p.play)) {
                    auto* piece = dynamic_cast<CatFishingFishMc*>(f);
                    at.push_back(p.now() - start);
                    sides.push_back(piece->muki);
                    EXPECT_EQ(piece->x, 5 * std::ceil(piece->x / 5)) << "on a 5-point grid";
                    double from = piece->muki == 1 ? 0 : 500;
                    EXPECT_TRUE(piece->x >= from && piece->x <= from + 250) << piece->x;
                    EXPECT_EQ(piece->y, 480 + piece->height());
                }
                for (Clip* c : p.onPlay("CatFishingMc"))
                    if (c->currentFrameLabel() == "4") exitScale = c->scaleX;
                return p.now() - p.partyAt >= 14000;
            },
            20000);
        ASSERT_EQ(at.size(), 9u);
        for (size_t k = 0; k < at.size(); ++k) {
            EXPECT_NEAR(at[k], 1000.0 * static_cast<double>(k + 1), 70) << "fish " << k + 1;
            EXPECT_EQ(sides[k], k % 2 == 0 ? 1 : -1) << "fish " << k + 1;
        }
        EXPECT_EQ(exitScale, 1) << "the cat leaves facing right";
    }
}

// Thrown pieces, frame by frame from their first frame: steps across, the rise to the peak and
// the frame of the peak, the frame in which the path ends (timeUp), the turn a frame.
TEST(Movers, ThrownPiecesFollowTheirNumbers) {
    struct Case {
        const char* symbol;
        int muki;
        double startY;
        double stepX;  // a frame, toward muki
        int peakFrame;
        double rise;
        int endFrame;  // the frame after which timeUp is 1
        double spin;   // degrees a frame
        double mirrored;
    };
    for (Case c : {Case{"CatFishingFishMc", 1, 544, 18, 12, 420, 24, 45, 1},
                   Case{"CatFishingFishMc", -1, 544, 18, 12, 420, 24, 45, -1},
                   Case{"CheerJumpPomPomMc", 1, 243, 12, 5, 90, 17, 30, 1},
                   Case{"CheerJumpPomPomMc", -1, 243, 12, 5, 90, 17, 30, 1}}) {
        SCOPED_TRACE(std::string(c.symbol) + (c.muki > 0 ? " right" : " left"));
        AttackParty p(24, 1);  // a party that scores nothing, so only the piece moves
        auto piece = p.rt->create<AttackProjectile>(c.symbol);
        auto* clip = dynamic_cast<AttackClip*>(piece.get());
        piece->x = 400;
        piece->y = c.startY;
        p.play->addChild(piece);
        clip->muki = c.muki;
        uint64_t last = p.rt->frameEvents();
        int frames = 0, peak = 0, ended = 0;
        double top = c.startY, lastX = 400, lastRot = 0;
        p.rt->runUntil(
            [&] {
                if (p.rt->frameEvents() == last) return false;
                last = p.rt->frameEvents();
                if (!piece->started() || piece->parent() == nullptr) return piece->parent() == nullptr;
                if (piece->x == lastX && frames == 0) return false;  // the first frame sets up only
                ++frames;
                EXPECT_EQ(piece->x - lastX, c.stepX * c.muki) << "frame " << frames;
                double turned = std::remainder(piece->rotation() - lastRot, 360);
                EXPECT_NEAR(turned, std::remainder(c.spin * c.muki, 360), 1e-9) << "frame " << frames;
                lastX = piece->x;
                lastRot = piece->rotation();
                if (piece->y < top) {
                    top = piece->y;
                    peak = frames;
                }
                if (!ended && piece->timeUp == 1) ended = frames;
                EXPECT_EQ(piece->scaleX, c.mirrored);
                return ended != 0;
            },
            4000);
        EXPECT_EQ(peak, c.peakFrame);
        EXPECT_EQ(c.startY - top, c.rise);
        EXPECT_EQ(ended, c.endFrame);
        std::weak_ptr<Clip> gone = piece;
        piece.reset();
        p.rt->runFor(300);
        EXPECT_TRUE(gone.expired()) << "it leaves by itself once its path has ended";
    }
}

}  // namespace
