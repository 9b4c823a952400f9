// Fruit slash: the apple cat's throws, the fruits' and halves' flights, and the cut.
#include <gtest/gtest.h>

#include <cmath>

#include "attack_fixture.h"
#include "attacks/fruit_slash/fruit_slash.h"

using namespace wbtest;
using namespace wb;

namespace {

// 14 fruits one every 750 ms, alternately from the left half flying right (first) and from the
// right half flying left, every four in a row of all four kinds; then four more at once.
TEST(FruitSlash, TheAppleCatThrowsAStreamAndThenAVolley) {
    OnStage g;
    auto apple = g.put<FruitSlashAppleMc>("FruitSlashAppleMc", -60);
    const double t0 = g.now();
    struct Throw {
        double ms;
        int muki, kind;
        double x;
    };
    std::vector<Throw> throws;
    std::set<std::weak_ptr<Clip>, std::owner_less<std::weak_ptr<Clip>>> seen;
    g.rt->runUntil(
        [&] {
            for (auto& c : g.play->children())
                if (auto* f = dynamic_cast<FruitSlashFruitMc*>(c.get()); f && seen.insert(c).second)
                    throws.push_back({g.now() - t0, f->muki, f->fruitNum, f->x});
            return g.now() - t0 > 11000;
        },
        12000);
    ASSERT_EQ(throws.size(), 18u);
    // The five of 10.5 s were seen back to front: each later one lies behind the earlier ones.
    std::reverse(throws.begin() + 13, throws.end());
    for (int k = 0; k < 14; ++k) {
        SCOPED_TRACE("throw " + std::to_string(k + 1));
        EXPECT_NEAR(throws[k].ms, 750.0 * (k + 1), 70);
        bool left = k % 2 == 0;
        EXPECT_EQ(throws[k].muki, left ? 1 : -1);
        EXPECT_GE(throws[k].x, left ? 106 : 406);
        EXPECT_LE(throws[k].x, left ? 400 : 700);
        EXPECT_EQ(std::fmod(throws[k].x - 100, 6), 0);
    }
    for (int k = 0; k + 4 <= 12; k += 4) {
        std::set<int> kinds;
        for (int j = k; j < k + 4; ++j) kinds.insert(throws[j].kind);
        EXPECT_EQ(kinds.size(), 4u) << "throws " << k + 1 << " to " << k + 4;
    }
    const int volleyX[] = {100, 350, 450, 700}, volleyMuki[] = {1, -1, 1, -1};
    for (int k = 0; k < 4; ++k) {
        const Throw& t = throws[14 + k];
        EXPECT_NEAR(t.ms, throws[13].ms, 1);
        EXPECT_EQ(t.x, volleyX[k]);
        EXPECT_EQ(t.muki, volleyMuki[k]);
        EXPECT_EQ(t.kind, k + 1);
    }
}

// The flights, frame by frame, away from the targets: a whole fruit 18 across, up 420 in 12
// frames and ended after 24 (up to 66 points tall); a half 12 across, up 42 in 3 frames; each
// turns by its spin every frame and leaves below y 500.
TEST(FruitSlash, TheFruitsAndHalvesFlyTheirArcs) {
    struct Case {
        const char* symbol;
        int muki;
        double dx, spin, rise;
        int peakFrame, endFrame;  // endFrame 0: not checked
    };
    for (Case c : {Case{"FruitSlashFruitMc", 1, 18, 30, 420, 12, 24}, Case{"FruitSlashFruitMc", -1, -18, -30, 420, 12, 24},
                   Case{"FruitSlashFruitMc2", -1, -12, -15, 42, 3, 0}, Case{"FruitSlashFruitMc3", 1, 12, 15, 42, 3, 0}}) {
        SCOPED_TRACE(std::string(c.symbol) + " muki " + std::to_string(c.muki));
        OnStage g;
        g.play->targetMc()->childByName("hitMc")->x = 5000;  // nothing to hit
        auto piece = g.rt->create<FruitSlashPiece>(c.symbol);
        piece->x = 400;
        piece->y = 480 + piece->height();
        piece->muki = c.muki;
        g.play->addAtAnchor(piece, g.play->groundMc(), 1);
        const double y0 = piece->y;
        std::weak_ptr<Clip> gone = piece;
        Clip* raw = piece.get();
        piece.reset();
        struct Sample {
            double x, y, rot;
        };
        std::vector<Sample> s;
        uint64_t frames = g.rt->frameEvents();
        g.rt->runUntil(
            [&] {
                if (gone.expired()) return true;
                if (g.rt->frameEvents() != frames) {
                    frames = g.rt->frameEvents();
                    if (s.empty() && raw->y == y0) return false;  // not on its way yet
                    s.push_back({raw->x, raw->y, raw->rotation()});
                }
                return false;
            },
            4000);
        EXPECT_TRUE(gone.expired());
        ASSERT_GT(s.size(), 4u);
        double top = y0;
        int peak = 0;
        for (size_t k = 0; k < s.size(); ++k)
            if (s[k].y < top) top = s[k].y, peak = static_cast<int>(k) + 1;
        EXPECT_EQ(y0 - top, c.rise);
        EXPECT_EQ(peak, c.peakFrame);
        for (size_t k = 1; k < s.size(); ++k) {
            if (s[k].y > 500 && k + 1 < s.size()) ADD_FAILURE() << "flew on below y 500";
            EXPECT_EQ(s[k].x - s[k - 1].x, c.dx);
            EXPECT_NEAR(std::remainder(s[k].rot - s[k - 1].rot - c.spin, 360.0), 0, 1e-9);
        }
        EXPECT_GT(s.back().y, 500);
        if (c.endFrame) {
            EXPECT_EQ(static_cast<int>(s.size()), c.endFrame);
        }
    }
}

// A fruit that meets a target scores once on it and is cut into two halves: the one flying on
// directly in front of it, the one flying back in front of that; meeting both targets in one
// test, it scores on both and is cut twice.
TEST(FruitSlash, AHitCutsTheFruitIntoTwoHalves) {
    for (bool both : {false, true}) {
        SCOPED_TRACE(both ? "both targets" : "main target");
        OnStage g;
        HitLog log{*g.rt};
        auto* target = g.play->targetMc();
        auto fruit = g.rt->create<FruitSlashFruitMc>("FruitSlashFruitMc");
        fruit->x = 100;
        fruit->y = 600;
        fruit->muki = 1;
        fruit->fruitNum = 3;
        g.play->addAtAnchor(fruit, g.play->groundMc(), 1);
        ASSERT_TRUE(g.rt->runUntil([&] { return fruit->dy != 0; }, 200));
        // Held still on the main target's hit area (its box spans y 16..84).
        fruit->dx = fruit->dy = fruit->rot = 0;
        fruit->x = target->x;
        fruit->y = 70;
        if (both) {
            // The party target's hit area laid over the main target's.
            auto* t2 = g.play->targetMc2();
            Rect b1 = target->childByName("hitMc")->boundsIn(nullptr), b2 = t2->childByName("hitMc")->boundsIn(nullptr);
            t2->x += b1.x - b2.x;
            t2->y += b1.y - b2.y;
        }
        std::weak_ptr<Clip> gone = fruit;
        ASSERT_TRUE(g.rt->runUntil([&] { return fruit->currentFrameLabel() == "2"; }, 200));
        double hx = fruit->x, hy = fruit->y;
        EXPECT_EQ(log.count("FruitSlashFruitMc", 1), 1);
        EXPECT_EQ(log.count("FruitSlashFruitMc", 2), both ? 1 : 0);
        auto halves2 = g.onPlay("FruitSlashFruitMc2"), halves3 = g.onPlay("FruitSlashFruitMc3");
        ASSERT_EQ(halves2.size(), both ? 2u : 1u);
        ASSERT_EQ(halves3.size(), both ? 2u : 1u);
        int at = g.play->getChildIndex(fruit.get());
        EXPECT_EQ(g.play->getChildIndex(halves3.front()), at + 1);
        EXPECT_EQ(g.play->getChildIndex(halves2.front()), at + 2);
        auto* back = dynamic_cast<FruitSlashPiece*>(halves2[0]);
        auto* on = dynamic_cast<FruitSlashPiece*>(halves3[0]);
        EXPECT_EQ(back->x, hx - 24);
        EXPECT_EQ(back->y, hy + 6);
        EXPECT_EQ(back->muki, -1);
        EXPECT_EQ(on->x, hx + 18);
        EXPECT_EQ(on->y, hy);
        EXPECT_EQ(on->muki, 1);
        for (auto* h : {back, on}) {
            EXPECT_EQ(h->scaleX, 1);
            EXPECT_EQ(h->fruitMc()->currentFrameLabel(), "3");
        }
        fruit.reset();
        g.rt->runFor(100);
        EXPECT_TRUE(gone.expired()) << "the fruit ends at its hit";
        g.rt->runFor(3000);
        EXPECT_TRUE(g.onPlay("FruitSlashFruitMc2").empty());
        EXPECT_TRUE(g.onPlay("FruitSlashFruitMc3").empty());
    }
}

// In a party every hit of a whole fruit cuts it into one half flying back and one flying on.
TEST(FruitSlash, EveryFruitHitGivesTwoHalves) {
    int hits = 0;
    for (uint64_t seed : {1, 2, 3}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        AttackParty p(23, seed);
        std::set<std::weak_ptr<Clip>, std::owner_less<std::weak_ptr<Clip>>> back, on;
        p.rt->runUntil(
            [&] {
                for (auto& c : p.play->children()) {
                    if (c->symbolName() == "FruitSlashFruitMc2") back.insert(c);
                    if (c->symbolName() == "FruitSlashFruitMc3") on.insert(c);
                }
                return p.now() >= p.partyAt + 15000;
            },
            16000);
        int fruitHits = p.log.count("FruitSlashFruitMc");
        hits += fruitHits;
        EXPECT_EQ(static_cast<int>(back.size()), fruitHits);
        EXPECT_EQ(static_cast<int>(on.size()), fruitHits);
    }
    EXPECT_GT(hits, 0);
}

}  // namespace
