// The end of a projectile whose movers run on past its end frame: the fired cat of the kitty
// cannon, the fish of cat fishing and the muscle body's missile.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "attacks/attack_fixture.h"
#include "attacks/cat_fishing/cat_fishing.h"
#include "attacks/kitty_cannon/kitty_cannon.h"
#include "attacks/muscle_body/muscle_body.h"

using namespace wbtest;
using namespace wb;

namespace {

struct Pos {
    double x, y;
};

// At its end frame its hit detectors stop at once, but its mover and its smoke trail go on: at
// the next frame event the mover makes exactly one more step and the projectile leaves; after
// that nothing moves it.
TEST(Projectile, ItsMoverAndTrailRunOneFrameAfterItsEndFrame) {
    struct Case {
        const char* symbol;
        const char* endFrame;
        bool trails;
        std::function<void(AttackProjectile&)> place;
        std::function<Pos(AttackProjectile&)> nextStep;  // where the next mover step takes it
    };
    for (const Case& c : {
             Case{"KittyCannonMiniCatMc", "4", true,
                  [](AttackProjectile& p) {
                      p.x = 355.2;
                      p.y = 244.45;
                      p.setRotation(60);
                  },
                  [](AttackProjectile& p) {
                      return Pos{p.x, p.y + dynamic_cast<KittyCannonMiniCatMc&>(p).moveY};
                  }},
             Case{"CatFishingFishMc", "4", false,
                  [](AttackProjectile& p) {
                      p.x = 100;
                      p.y = 480 + p.height();
                      p.muki = 1;
                  },
                  [](AttackProjectile& p) { return Pos{p.x + p.dx, p.y + p.dy}; }},
             Case{"MuscleBodyMissileMc", "2", true,
                  [](AttackProjectile& p) {
                      p.x = 800 + p.width() / 2;
                      p.y = 267;
                      p.moveX = static_cast<int>(p.x - 800);
                  },
                  [](AttackProjectile& p) {
                      return Pos{p.x, dynamic_cast<MuscleBodyMissileMc&>(p).wobble.value()};
                  }},
         }) {
        SCOPED_TRACE(c.symbol);
        PlayGame g(11);
        g.runTo(6000);
        auto p = g.rt->create<AttackProjectile>(c.symbol);
        ASSERT_TRUE(p);
        c.place(*p);
        g.play->addAtAnchor(p, g.play->groundMc(), 1);
        ASSERT_TRUE(g.rt->runUntil([&] { return p->currentFrameLabel() == c.endFrame; }, 3000));

        for (auto& child : p->children())
            if (child->name().rfind("hitMc", 0) == 0) EXPECT_EQ(child->currentFrame(), 4) << child->name();
        EXPECT_EQ(p->parent(), g.play) << "it leaves one frame after its end frame";
        if (c.trails) EXPECT_TRUE(p->trailTimer && p->trailTimer->running()) << "its trail goes on";
        Pos next = c.nextStep(*p);
        double turned = p->rotation();

        g.nextFrameEvent();
        EXPECT_EQ(p->x, next.x);
        EXPECT_EQ(p->y, next.y);
        EXPECT_EQ(p->parent(), nullptr);
        if (c.trails) EXPECT_FALSE(p->trailTimer && p->trailTimer->running());
        if (std::string(c.symbol) == "CatFishingFishMc")
            EXPECT_NEAR(std::remainder(p->rotation() - (turned + 45), 360), 0, 1e-9) << "and turns once more";

        g.nextFrameEvent();
        g.nextFrameEvent();
        EXPECT_EQ(p->x, next.x) << "nothing moves it after it has left";
        EXPECT_EQ(p->y, next.y);
    }
}

}  // namespace
