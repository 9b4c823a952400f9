// Spider cat: the pumpkins' flight and their hits.
#include <gtest/gtest.h>

#include "attack_fixture.h"
#include "attacks/spider_cat/spider_cat.h"

using namespace wbtest;
using namespace wb;

namespace {

// A clip put on the play screen at (x, y).
struct Stage : PlayGame {
    Stage() : PlayGame(23) { runTo(6000); }
    template <class T = Clip>
    std::shared_ptr<T> put(const std::string& symbol, double x, double y, const std::function<void(T&)>& set = {}) {
        auto c = rt->create<T>(symbol);
        c->x = x;
        c->y = y;
        if (set) set(*c);
        play->addAtAnchor(c, play->groundMc(), 1);
        return c;
    }
};

// A pumpkin's flight, frame by frame: 18 across, -36 up with 6 of gravity, 45 degrees a frame;
// it ends silently below y 500.
TEST(Movers, APumpkinFliesPositionFirstAndEndsBelowTheStage) {
    Stage g;
    auto p = g.put<SpiderCatPumpkinMc>("SpiderCatPumpkinMc", 200, 300, [](SpiderCatPumpkinMc& c) {
        c.dx = 18;
        c.rot = 45;
    });
    std::weak_ptr<Clip> gone = p;
    auto* raw = p.get();
    p.reset();
    g.nextFrameEvent();  // its first frame
    std::vector<double> xs, ys, rs;
    while (!gone.expired() && xs.size() < 40) {
        g.nextFrameEvent();
        if (gone.expired()) break;
        xs.push_back(raw->x);
        ys.push_back(raw->y);
        rs.push_back(raw->rotation());
    }
    ASSERT_TRUE(gone.expired());
    ASSERT_GE(ys.size(), 17u);
    double y = 300;
    for (size_t k = 0; k < ys.size(); ++k) {
        y += -36 + 6.0 * static_cast<double>(k);
        EXPECT_EQ(ys[k], y) << "frame " << k;
        EXPECT_EQ(xs[k], 200 + 18.0 * static_cast<double>(k + 1)) << "frame " << k;
    }
    EXPECT_EQ(ys[5], 300 - 126) << "126 up in its first 6 frames";
    EXPECT_EQ(rs[0], 45);
    EXPECT_EQ(rs[1], 90);
    EXPECT_GT(ys.back(), 500);
    EXPECT_EQ(g.onPlay("PowMc").size(), 0u);
    EXPECT_EQ(g.played("ExplosionSound", g.now() - 3000), 0);
}

// A pumpkin over a target scores on it once, with ExplosionSound and a POW burst just in front
// of it, and ends; over both targets in the same test it scores on both and leaves two bursts.
TEST(SpiderCat, APumpkinScoresOncePerTargetAndBursts) {
    for (bool both : {false, true}) {
        SCOPED_TRACE(both ? "both targets" : "main target");
        Stage g;
        HitLog log(*g.rt);
        Clip* t1 = g.play->targetMc();
        Clip* t2 = g.play->targetMc2();
        ASSERT_TRUE(t1 && t2);
        ASSERT_NE(t1->childByName("hitMc"), nullptr);
        // The pumpkin is held over the main target's hit area (and the party target with it).
        auto centre = [](Clip* t) {
            Rect b = t->childByName("hitMc")->boundsIn(nullptr);
            return Point{b.x + b.w / 2, b.y + b.h / 2};
        };
        int sounds = g.played("ExplosionSound");
        Point c = centre(t1);
        auto p = g.put<SpiderCatPumpkinMc>("SpiderCatPumpkinMc", c.x, c.y);
        std::weak_ptr<Clip> gone = p;
        auto* raw = p.get();
        p.reset();
        g.rt->runUntil(
            [&] {
                if (gone.expired()) return true;
                c = centre(t1);
                raw->x = c.x;
                raw->y = c.y;
                if (both) {
                    Point c2 = centre(t2);
                    t2->x += c.x - c2.x;
                    t2->y += c.y - c2.y;
                }
                return false;
            },
            400);
        EXPECT_TRUE(gone.expired());
        EXPECT_EQ(log.count("SpiderCatPumpkinMc", 1), 1);
        EXPECT_EQ(log.count("SpiderCatPumpkinMc", 2), both ? 1 : 0);
        EXPECT_EQ(g.played("ExplosionSound") - sounds, both ? 2 : 1);
        auto pows = g.onPlay("PowMc");
        EXPECT_EQ(pows.size(), both ? 2u : 1u);
        for (auto* pow : pows) {
            EXPECT_NEAR(pow->x, c.x, 20);
            EXPECT_NEAR(pow->y, c.y, 20);
        }
    }
}

}  // namespace
