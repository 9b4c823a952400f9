#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/library.h"
#include "play/hit_detectors.h"
#include "play/play_game_fixture.h"
#include "play/targets.h"

using namespace wb;
using wbtest::PlayGame;

namespace {

// Holders made for these tests: a top-level clip with a detector of the direct kind, and a
// top-level clip whose inner clip holds one of the inner-clip kind. The "Plain" ones declare
// no `timeUp`.
class Holder : public Clip, public TimeUpHolder {
public:
    using Clip::Clip;
};

const char* kHolders = R"({"symbols":{
  "DetTestHolder": {"children": [{"name": "hitMc", "symbol": "MiniCatHitMcP_161"}]},
  "DetTestPlainHolder": {"children": [{"name": "hitMc", "symbol": "MiniCatHitMcP_161"}]},
  "DetTestInner": {"children": [{"name": "hitMc", "symbol": "MiniCatHitMcPP_193"}]},
  "DetTestOuter": {"children": [{"name": "innerMc", "symbol": "DetTestInner"}]},
  "DetTestPlainOuter": {"children": [{"name": "innerMc", "symbol": "DetTestInner"}]}
}})";

void loadHolders() {
    static bool done = [] {
        for (const char* n : {"DetTestHolder", "DetTestInner", "DetTestOuter"})
            ClassRegistry::instance().add(n, [](const ClipInit& i) { return std::static_pointer_cast<Clip>(std::make_shared<Holder>(i)); });
        wbtest::gameLibrary().loadJsonText(kHolders, "detectors_test.json");
        return true;
    }();
    (void)done;
}

// A game during its intro, with the two targets still where the intro keeps them, apart.
struct DetectorGame : PlayGame {
    Clip* target = nullptr;
    Clip* target2 = nullptr;
    DetectorGame() {
        loadHolders();
        target = play->childByName("targetMc");
        target2 = play->childByName("targetMc2");
        target->x = 600;
        target2->x = 200;
        runTo(1000);
    }
    static Point centre(const Clip& c) {
        Rect r = c.boundsIn(nullptr);
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    // A holder on the play screen whose detector rests on `on`'s hit area.
    std::shared_ptr<Clip> holder(const std::string& symbol, const Clip& on) {
        auto h = rt->create(symbol);
        Point p = play->stageToLocal(centre(*on.childByName("hitMc")));
        h->x = p.x;
        h->y = p.y;
        play->addChild(h);
        return h;
    }
    int hits(double sinceMs) const { return played("Kirari", sinceMs); }
};

Clip* detectorOf(Clip& holder) {
    Clip* d = holder.childIfAny("hitMc");  // on the holder or on its inner clip
    if (!d)
        if (Clip* inner = holder.childByName("innerMc")) d = inner->childByName("hitMc");
    return d;
}

}  // namespace

// Resting on a target, a detector scores once a hit cycle (about 8 a second), not once a test;
// it cycles while the top-level clip's `timeUp` is 0, and one cycle only when that clip declares
// none; an inner clip's own `timeUp` counts for nothing.
TEST(HitDetectors, OncePerCycleWhileTheTopLevelClipIsActive) {
    struct Case {
        const char* holder;
        std::optional<int> innerTimeUp;
        int minHits, maxHits;
    } cases[] = {
        {"DetTestHolder", std::nullopt, 7, 8},
        {"DetTestPlainHolder", std::nullopt, 1, 1},
        {"DetTestOuter", 1, 7, 8},
        {"DetTestPlainOuter", 0, 1, 1},
    };
    for (const Case& c : cases) {
        DetectorGame g;
        auto h = g.holder(c.holder, *g.target);
        if (c.innerTimeUp)
            if (auto* inner = dynamic_cast<TimeUpHolder*>(h->childByName("innerMc"))) inner->timeUp = *c.innerTimeUp;
        double from = g.now();
        g.rt->runFor(1000);
        int n = g.hits(from);
        EXPECT_GE(n, c.minHits) << c.holder;
        EXPECT_LE(n, c.maxHits) << c.holder;
        if (c.maxHits == 1) {
            EXPECT_EQ(detectorOf(*h)->currentFrame(), 4) << c.holder << " stopped for good";
        }
        g.rt->runFor(800);
        EXPECT_EQ(g.play->scoreNum, n) << "each hit's point arrives";
    }
}

// The cycle in progress when `timeUp` turns 1 may still score; none after it.
TEST(HitDetectors, StopWithinOneCycleOnceTimeUpTurnsOne) {
    DetectorGame g;
    auto h = g.holder("DetTestHolder", *g.target);
    g.rt->runFor(1000);
    dynamic_cast<Holder&>(*h).timeUp = 1;
    double from = g.now();
    g.rt->runFor(160);
    EXPECT_EQ(detectorOf(*h)->currentFrame(), 4);
    g.rt->runFor(1000);
    EXPECT_LE(g.hits(from), 1);
}

// A holder that sends its detector to "4" ends its scoring at once; a detector on a target
// whose hit area the time-up took away scores nothing.
TEST(HitDetectors, EndedAtOnceByItsHolderOrByTheTimeUp) {
    {
        DetectorGame g;
        auto h = g.holder("DetTestHolder", *g.target);
        g.rt->runFor(400);
        detectorOf(*h)->gotoAndStop("4");
        double from = g.now();
        g.rt->runFor(1000);
        EXPECT_EQ(g.hits(from), 0);
    }
    {
        DetectorGame g;
        auto h = g.holder("DetTestHolder", *g.target);
        g.target->gotoAndStop("4");  // what the time-up does to the main target
        double from = g.now();
        g.rt->runFor(1000);
        EXPECT_EQ(g.hits(from), 0);
    }
}

// Touching both targets in one test, the main target is hit first, then the party target,
// which is tested also while it waits hidden.
TEST(HitDetectors, TheMainTargetFirstThenThePartyTarget) {
    DetectorGame g;
    g.target2->x = g.target->x;
    auto h = g.holder("DetTestHolder", *g.target);
    h->scaleX = h->scaleY = 10;
    ASSERT_FALSE(g.target2->visible);
    g.rt->runUntil([&] { return g.hits(1) > 0; }, 500);
    auto labels1 = g.onPlay("Score1Mc");
    auto labels2 = g.onPlay("Score2Mc");
    ASSERT_EQ(labels1.size(), 1u);
    ASSERT_EQ(labels2.size(), 1u);
    EXPECT_LT(g.play->getChildIndex(labels1[0]), g.play->getChildIndex(labels2[0]));
    EXPECT_EQ(g.hits(1), 2);
}

// A detector goes with its holder: removed, it neither tests nor ticks again.
TEST(HitDetectors, GoWithTheirHolder) {
    DetectorGame g;
    auto h = g.holder("DetTestHolder", *g.target);
    g.rt->runFor(300);
    std::weak_ptr<Clip> detector = detectorOf(*h)->shared_from_this();
    g.play->removeChild(h.get());
    h.reset();
    EXPECT_TRUE(detector.expired());
    double from = g.now();
    g.rt->runFor(1000);
    EXPECT_EQ(g.hits(from), 0);
}
