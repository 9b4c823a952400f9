// The attack clips that several attacks share: the POW bursts, the props, the smoke puff, the
// explosion and the impact.
#include <gtest/gtest.h>

#include "attacks/attack_fixture.h"
#include "attacks/shared/shared_clips.h"

using namespace wbtest;
using namespace wb;

namespace {

struct Shared : PlayGame {
    HitLog hits{*rt};
    HitLog& log() { return hits; }
    Shared() : PlayGame(17) {
        runTo(6000);
        // The main target holds still, so that a burst dropped on it stays on it.
        play->targetMc()->cancelTweens();
    }
    Point mainTarget() const {
        Clip* area = play->targetMc()->childByName("hitMc");
        Rect r = area->boundsIn(nullptr);
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    std::weak_ptr<Clip> drop(const std::string& symbol, Point at) {
        auto c = rt->create(symbol);
        c->x = at.x;
        c->y = at.y;
        play->addChild(c);
        return c;
    }
};

// A burst over a target scores it at most twice in its 0.3 s (two hit cycles); one elsewhere
// scores nothing; the silent burst never scores. Each leaves one frame after its pulse.
TEST(PowBursts, ScoreOnlyWhereTheyBurstAndThenLeave) {
    struct Case {
        const char* symbol;
        bool overTarget;
        int minHits, maxHits;
    };
    for (Case c : {Case{"PowMc", true, 1, 2}, Case{"PowMc", false, 0, 0}, Case{"PowMc2", true, 0, 0}}) {
        SCOPED_TRACE(std::string(c.symbol) + (c.overTarget ? " over the target" : " elsewhere"));
        Shared g;
        HitLog& log = g.log();
        auto burst = g.drop(c.symbol, c.overTarget ? g.mainTarget() : Point{400, 420});
        // Its set-up at the next frame event, the 0.3 s pulse, the poll loop's frame and the
        // frame of its removal.
        g.rt->runFor(62.5 + 300 + 62.5 + 62.5 + 62.5);
        EXPECT_TRUE(burst.expired()) << "gone one frame after its pulse";
        int n = log.count(c.symbol);
        EXPECT_GE(n, c.minHits);
        EXPECT_LE(n, c.maxHits);
    }
}

// The props slide in in 0.3 s, stand until their 12 s tick, slide out in 0.3 s the way they came
// and leave one frame later.
TEST(SharedProps, SlideInStandSlideOutAndLeave) {
    struct Case {
        const char* symbol;
        bool acrossX;
        double in;
    };
    for (Case c : {Case{"KittyCannonBackMc", false, 468}, Case{"HurdleJumpGroundMc", false, 480},
                   Case{"McTwistRailingMc", true, 0}, Case{"McTwistPoleMc", true, 758}}) {
        SCOPED_TRACE(c.symbol);
        Shared g;
        auto prop = g.rt->create(c.symbol);
        double w = prop->width(), h = prop->height();
        double out = c.acrossX ? (c.in == 0 ? -w : 800 + w) : (c.in == 468 ? 0 : 480 + h);
        if (c.acrossX) {
            prop->x = out;
            prop->y = 468;
        } else {
            prop->x = 400;
            prop->y = out;
        }
        g.play->addAtAnchor(prop, g.play->groundMc(), 1);
        std::weak_ptr<Clip> gone = prop;
        Clip* p = prop.get();
        prop.reset();
        auto at = [&] { return c.acrossX ? p->x : p->y; };
        g.rt->runFor(450);
        EXPECT_EQ(at(), c.in);
        g.rt->runFor(11450);  // 11.9 s: still standing
        EXPECT_EQ(at(), c.in);
        // After its 12 s tick it slides back out and leaves one frame later.
        g.rt->runUntil([&] { return gone.expired() || at() == out; }, 700);
        EXPECT_FALSE(gone.expired()) << "slid all the way out before it left";
        g.rt->runFor(70);
        EXPECT_TRUE(gone.expired());
    }
}

// The explosion runs its five frames and, having no timeUp, scores one hit cycle at most; it
// leaves one frame after its last frame instead of staying on the play screen. The puff fades
// for 1.3 s and the impact shows for 0.2 s before each leaves.
TEST(SharedEffects, RunTheirCourseAndLeave) {
    struct Case {
        const char* symbol;
        double lastsMs;
    };
    for (Case c : {Case{"ExplosionMc", 300}, Case{"AngryCatsSmokeMc", 1300}, Case{"ImpactMc", 200}}) {
        SCOPED_TRACE(c.symbol);
        Shared g;
        auto fx = g.drop(c.symbol, g.mainTarget());
        g.rt->runFor(c.lastsMs - 70);
        EXPECT_FALSE(fx.expired());
        g.rt->runFor(70 + 4 * 62.5);
        EXPECT_TRUE(fx.expired());
        EXPECT_LE(g.log().count(c.symbol), 1);
    }
}

}  // namespace
