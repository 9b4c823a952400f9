// The tween facility: curves, timing at frame events, start values, cancelling and pausing;
// and springs.
#include <gtest/gtest.h>

#include <cmath>

#include "test_support.h"

using namespace wbtest;

namespace {

const bool kRegistered = registerAs<Act>({"Tw_Act", "Tw_Holder"});

const char* kLib = R"({"symbols":{
  "Tw_Act": {"art": [{"frame": 1, "shapes": [{"rect": [0, 0, 10, 10]}]}]},
  "Tw_Holder": {"children": [{"name": "kid", "symbol": "Tw_Act"}]}
}})";

struct Tweens : ::testing::Test, Fixture {
    Tweens() : Fixture(kLib) {}
    std::shared_ptr<Act> c;
    void SetUp() override {
        ASSERT_TRUE(kRegistered);
        c = onStage<Act>("Tw_Act");
    }
    std::string at() const { return "@" + std::to_string(rt->nowUs()); }
    wb::Callback noteAt(const std::string& what) {
        return wb::cb(c.get(), [this, what] { note(what + at()); });
    }
};

struct CurveCase {
    const char* name;
    wb::Curve curve;  // the value code names it by
    double t;         // progress at which x is read
    double expected;  // x of a tween from 0 to 100
};

// The standard equations (back overshoot 1.70158); the expo curves carry the small end
// corrections (0.001, 0.0005 in and out) of the tweening library these names come from.
TEST_F(Tweens, NamedCurvesFollowTheStandardEquations) {
    const CurveCase cases[] = {
        {"linear", wb::Curve::Linear, 0.5, 50},
        {"easeNone", wb::Curve::Linear, 0.5, 50},
        {"easeInQuad", wb::Curve::EaseInQuad, 0.5, 25},
        {"easeOutQuad", wb::Curve::EaseOutQuad, 0.5, 75},
        {"easeInOutQuad", wb::Curve::EaseInOutQuad, 0.25, 12.5},
        {"easeInCubic", wb::Curve::EaseInCubic, 0.5, 12.5},
        {"easeOutCubic", wb::Curve::EaseOutCubic, 0.5, 87.5},
        {"easeInOutCubic", wb::Curve::EaseInOutCubic, 0.25, 6.25},
        {"easeInQuart", wb::Curve::EaseInQuart, 0.5, 6.25},
        {"easeOutQuart", wb::Curve::EaseOutQuart, 0.5, 93.75},
        {"easeInOutQuart", wb::Curve::EaseInOutQuart, 0.25, 3.125},
        {"easeInQuint", wb::Curve::EaseInQuint, 0.5, 3.125},
        {"easeOutQuint", wb::Curve::EaseOutQuint, 0.5, 96.875},
        {"easeInOutQuint", wb::Curve::EaseInOutQuint, 0.25, 1.5625},
        {"easeInSine", wb::Curve::EaseInSine, 0.5, 29.28932188134524},
        {"easeOutSine", wb::Curve::EaseOutSine, 0.5, 70.71067811865474},
        {"easeInOutSine", wb::Curve::EaseInOutSine, 0.5, 50},
        {"easeInExpo", wb::Curve::EaseInExpo, 0.5, 3.025},
        {"easeOutExpo", wb::Curve::EaseOutExpo, 0.5, 96.971875},
        {"easeInOutExpo", wb::Curve::EaseInOutExpo, 0.25, 1.5125},
        {"easeInCirc", wb::Curve::EaseInCirc, 0.5, 13.397459621556141},
        {"easeOutCirc", wb::Curve::EaseOutCirc, 0.5, 86.60254037844386},
        {"easeInOutCirc", wb::Curve::EaseInOutCirc, 0.25, 6.69872981077807},
        {"easeInBack", wb::Curve::EaseInBack, 0.5, -8.76975},
        {"easeOutBack", wb::Curve::EaseOutBack, 0.5, 108.76975},
        {"easeInOutBack", wb::Curve::EaseInOutBack, 0.25, -9.968184375},
        {"easeOutBounce", wb::Curve::EaseOutBounce, 0.5, 76.5625},
        {"easeInBounce", wb::Curve::EaseInBounce, 0.5, 23.4375},
        {"easeInOutBounce", wb::Curve::EaseInOutBounce, 0.25, 11.71875},
        {"easeOutElastic", wb::Curve::EaseOutElastic, 0.5, 101.5625},
        {"easeInElastic", wb::Curve::EaseInElastic, 0.5, -1.5625},
        {"easeInOutElastic", wb::Curve::EaseInOutElastic, 0.25, 1.1969444423734025},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(wb::curveByName(k.name), k.curve);
        c->x = 0;
        c->tween({.x = 100, .time = 1, .transition = wb::curveByName(k.name)});
        rt->runFor(1000 * k.t);  // progress k.t falls on a frame event
        EXPECT_NEAR(c->x, k.expected, 1e-9);
        rt->runFor(1000 * (1 - k.t));
        EXPECT_EQ(c->x, 100);  // the last update sets the exact target
        EXPECT_EQ(c->activeTweens(), 0);
    }
}

TEST_F(Tweens, WithNoCurveNamedTheDefaultIsEaseOutExpo) {
    EXPECT_EQ(wb::kDefaultCurve, wb::curveByName("easeOutExpo"));
    EXPECT_EQ(wb::curveByName(""), wb::kDefaultCurve);  // data that names no curve
    c->tween({.x = 100, .time = 1});
    rt->runFor(500);
    EXPECT_NEAR(c->x, 96.971875, 1e-9);
}

TEST_F(Tweens, AnUnknownCurveIsAnErrorAtTheCall) {
    for (const char* bad : {"easeOutWobble", "Linear", "easeoutexpo", " linear"}) {
        try {
            c->tween({.x = 100, .time = 1, .transition = wb::curveByName(bad)});
            ADD_FAILURE() << bad;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
        }
        EXPECT_THROW(wb::easingByName(bad), std::invalid_argument);
    }
    EXPECT_EQ(rt->tweens().activeCount(), 0);
    rt->runFor(2000);
    EXPECT_EQ(c->x, 0);
}

// Tweens made one after another each follow the curve they name, whatever the one before named.
TEST_F(Tweens, TweensMadeInARowEachFollowTheirOwnCurve) {
    const char* names[] = {"linear", "linear", "", "easeInQuad", "linear", ""};
    const double at500[] = {50, 50, 96.971875, 25, 50, 96.971875};
    std::vector<std::shared_ptr<Act>> clips;
    for (const char* n : names) {
        clips.push_back(onStage<Act>("Tw_Act"));
        clips.back()->tween({.x = 100, .time = 1, .transition = wb::curveByName(n)});
        EXPECT_THROW(clips.back()->tween({.y = 100, .time = 1, .transition = wb::curveByName("easeOutWobble")}), std::invalid_argument);
    }
    rt->runFor(500);
    for (size_t i = 0; i < clips.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(clips[i]->x, at500[i], 1e-9);
        EXPECT_EQ(clips[i]->y, 0);
    }
}

struct TimingCase {
    const char* name;
    double createdAtMs;
    double delay, time;  // seconds
    int64_t endsAtUs;    // the first frame event at or after the due time
};

TEST_F(Tweens, ATweenEndsAndACallbackRunsAtTheFirstFrameEventAtOrAfterItsDueTime) {
    const TimingCase cases[] = {
        {"a tween due between frames", 0, 0, 0.1, 125000},
        {"a timed callback due between frames", 0, 0.2, 0, 250000},
        {"made between frames, due between frames", 30, 0, 0.1, 187500},
        {"due exactly at a frame event", 0, 0, 0.125, 125000},
        {"delay and time add up", 0, 0.05, 0.2, 250000},
        {"no time at all: the first frame event", 0, 0, 0, 62500},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.name);
        Fixture g(kLib);
        auto a = g.onStage<Act>("Tw_Act");
        wb::Runtime* rt = g.rt.get();
        g.rt->runFor(k.createdAtMs);
        std::vector<std::pair<int64_t, double>> seen;  // (time, x) at each frame event
        g.rt->setDrawHook([&] { seen.push_back({rt->nowUs(), a->x}); });
        int64_t endedAt = -1;
        double xAtEnd = -1;
        bool isCallback = k.time == 0 && k.delay > 0;
        wb::TweenSpec want{.time = k.time, .delay = k.delay, .transition = wb::Curve::Linear,
                           .onComplete = wb::cb(a.get(), [&] {
                               endedAt = rt->nowUs();
                               xAtEnd = a->x;
                           })};
        if (!isCallback) want.x = 40;
        a->tween(want);
        g.rt->runFor(500);
        EXPECT_EQ(endedAt, k.endsAtUs);
        if (!isCallback) {
            EXPECT_EQ(xAtEnd, 40);  // the last update comes before the completion
            for (auto& [t, x] : seen) {
                if (t < k.endsAtUs) {
                    EXPECT_LT(x, 40) << t;
                }
            }
        }
    }
}

TEST_F(Tweens, ATweenMadeDuringAFrameEventFirstMovesAtTheNextOne) {
    c->a = [this] { c->tween({.x = 10, .time = 0}); };
    c->addFrameHandlerOnce(c.get(), &Act::runA);
    rt->runFor(62.5);
    EXPECT_EQ(c->x, 0);
    rt->runFor(62.5);
    EXPECT_EQ(c->x, 10);
}

// Start values are read when the delay has run out, so a drop and a rise can be queued at
// once on the same property.
TEST_F(Tweens, StartValuesAreReadWhenTheDelayHasRunOut) {
    c->y = 0;
    c->tween({.y = 100, .time = 0.25, .delay = 0.5, .transition = wb::Curve::Linear});   // drop
    c->tween({.y = -20, .time = 1, .delay = 3.75, .transition = wb::Curve::Linear});     // rise
    rt->runFor(1000);
    EXPECT_EQ(c->y, 100);
    rt->runFor(1000);
    c->y = 80;  // moved by something else before the rise begins
    rt->runFor(1750);  // 3.75 s: the rise reads its start value now
    EXPECT_EQ(c->y, 80);
    rt->runFor(500);
    EXPECT_DOUBLE_EQ(c->y, 30);  // half way from 80 to -20
    rt->runFor(500);
    EXPECT_EQ(c->y, -20);
}

// Rotation reads back within -180..180 and a rotation tween starts from the value read back,
// so a tween to 720 turns two full turns every time it runs.
TEST_F(Tweens, ARotationTweenTo720TurnsTwoFullTurnsEachTime) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        double turned = 0, last = c->rotation();
        rt->setDrawHook([&] {
            double d = c->rotation() - last;
            while (d > 180) d -= 360;
            while (d <= -180) d += 360;
            turned += d;
            last = c->rotation();
        });
        c->tween({.rotation = 720, .time = 1, .transition = wb::Curve::Linear});
        rt->runFor(1000);
        EXPECT_NEAR(turned, 720, 1e-6);
        EXPECT_NEAR(c->rotation(), 0, 1e-9);
    }
    rt->setDrawHook(nullptr);
}

TEST_F(Tweens, OneTweenCanMoveSeveralProperties) {
    c->tween({.x = 10, .y = 20, .alpha = 0.5, .scaleX = 2, .scaleY = 3, .rotation = 45, .time = 0.5});
    rt->runFor(500);
    EXPECT_EQ(c->x, 10);
    EXPECT_EQ(c->y, 20);
    EXPECT_EQ(c->alpha, 0.5);
    EXPECT_EQ(c->scaleX, 2);
    EXPECT_EQ(c->scaleY, 3);
    EXPECT_DOUBLE_EQ(c->rotation(), 45);
}

// A tween that starts takes its properties over from the clip's running tweens: an exit started
// during a move is not undone when the move would have ended. A tween left with no property
// ends without its completion; one keeping a property runs on with it; tweens still in their
// delay and timed callbacks are not taken over.
TEST_F(Tweens, AStartingTweenTakesItsPropertiesOverFromRunningOnes) {
    c->tween({.x = 100, .time = 1, .transition = wb::Curve::Linear, .onComplete = noteAt("move")});
    c->tween({.x = 0, .y = 50, .time = 2.2, .transition = wb::Curve::Linear, .onComplete = noteAt("both")});
    c->tween({.delay = 0.75, .onComplete = noteAt("callback")});
    c->tween({.y = 10, .time = 0.5, .delay = 1.5, .transition = wb::Curve::Linear, .onComplete = noteAt("late")});
    rt->runFor(500);
    // The second tween took x over at its start: the first one, left with nothing, is gone.
    EXPECT_EQ(c->activeTweens(), 3);
    rt->runFor(1000);  // 1.5 s: the delayed y tween starts and takes y over from "both"
    rt->runFor(500);   // 2 s: "late" ends; "both" goes on with x alone
    EXPECT_EQ(c->y, 10);
    rt->runFor(500);
    EXPECT_EQ(c->x, 0);
    EXPECT_EQ(c->y, 10);  // never snapped back to the older tween's y
    EXPECT_EQ(joined(events()), "callback@750000 late@2000000 both@2250000");
}

// Cancelling and pausing end every tween and pending callback of the clip, where they are;
// pausing is cancelling (never resumed); it does not reach children or other clips; tweens
// made afterwards run normally.
TEST_F(Tweens, CancellingOrPausingEndsTheClipsOwnTweensOnly) {
    for (bool pause : {false, true}) {
        SCOPED_TRACE(pause ? "pause" : "cancel");
        Fixture g(kLib);
        auto holder = g.onStage<Act>("Tw_Holder");
        auto other = g.onStage<Act>("Tw_Act");
        auto* kid = holder->child<Act>("kid");
        ASSERT_NE(kid, nullptr);
        auto done = [&](const char* what) { return wb::cb(other.get(), [what] { note(what); }); };
        holder->tween({.x = 100, .time = 1, .transition = wb::Curve::Linear, .onComplete = done("holder tween")});
        holder->tween({.delay = 0.8, .onComplete = done("holder callback")});
        kid->tween({.x = 100, .time = 1, .transition = wb::Curve::Linear, .onComplete = done("kid tween")});
        other->tween({.x = 100, .time = 1, .transition = wb::Curve::Linear, .onComplete = done("other tween")});
        g.rt->runFor(500);
        EXPECT_EQ(holder->activeTweens(), 2);
        if (pause) holder->pauseTweens();
        else holder->cancelTweens();
        EXPECT_EQ(holder->activeTweens(), 0);
        holder->tween({.y = 7, .time = 0.1, .onComplete = done("new tween")});
        g.rt->runFor(2000);
        EXPECT_EQ(holder->x, 50);  // stopped where it was
        EXPECT_EQ(holder->y, 7);
        EXPECT_EQ(kid->x, 100);
        EXPECT_EQ(other->x, 100);
        EXPECT_EQ(joined(events()), "new tween kid tween other tween");
    }
}

// Tweens and callbacks run in the order they were made, also once many have ended and the list
// has closed up behind them; a cancelled tween's completion never runs and lets go of what it
// holds by the end of the next frame event.
TEST_F(Tweens, OrderHoldsAcrossEndedItemsAndACancelledCompletionLetsGo) {
    std::vector<std::shared_ptr<Act>> clips;
    for (int i = 0; i < 40; ++i) clips.push_back(onStage<Act>("Tw_Act"));
    for (auto& k : clips) k->tween({.x = 5, .time = 0.1});  // all end together
    rt->runFor(250);
    for (auto& k : clips) ASSERT_EQ(k->x, 5);
    const size_t from = events().size();
    for (int i = 39; i >= 0; --i) {
        clips[static_cast<size_t>(i)]->tween(
            {.delay = 0.5, .onComplete = wb::cb(clips[static_cast<size_t>(i)].get(), [i] { note(std::to_string(i)); })});
    }
    auto held = std::make_shared<int>(1);
    std::weak_ptr<int> watch = held;
    c->tween({.x = 1, .time = 5, .onComplete = wb::cb(c.get(), [held] { note("cancelled one ran"); })});
    held.reset();
    rt->runFor(62.5);
    c->cancelTweens();
    rt->runFor(62.5);
    EXPECT_TRUE(watch.expired());
    rt->runFor(1000);
    std::string want;
    for (int i = 39; i >= 0; --i) want += (want.empty() ? "" : " ") + std::to_string(i);
    EXPECT_EQ(eventsSince(from), want);
}

// A spring reaches its target with a damped wobble: lively (a clear overshoot) at 0.3, settled
// within about a second, ending exactly on the target without a jump.
TEST_F(Tweens, AScaleSpringWobblesAndSettlesWithinAboutASecond) {
    for (double strength : {0.3, 0.5}) {
        SCOPED_TRACE(strength);
        Fixture g(kLib);
        auto a = g.onStage<Act>("Tw_Act");
        a->scaleX = a->scaleY = 0;
        std::vector<std::pair<double, double>> samples;  // (seconds, scaleX)
        wb::Runtime* rt = g.rt.get();
        g.rt->setDrawHook([&] { samples.push_back({rt->nowMs() / 1000, a->scaleX}); });
        a->springScale(1, 1, strength);
        g.rt->runFor(1500);
        double peak = 0, lateWorst = 0;
        for (auto [t, s] : samples) {
            peak = std::max(peak, s);
            if (t >= 1.0) lateWorst = std::max(lateWorst, std::abs(s - 1));
        }
        EXPECT_GT(peak, 1.1);
        EXPECT_LT(lateWorst, 0.02);
        EXPECT_NE(samples.front().second, 0);  // it moves at the first frame event
        // The step onto the exact target is no visible jump.
        size_t end = samples.size() - 1;
        while (end > 0 && samples[end - 1].second == 1) --end;
        ASSERT_GT(end, 0u);
        EXPECT_LT(std::abs(samples[end - 1].second - 1), 0.02);
        EXPECT_EQ(a->scaleX, 1);
        EXPECT_EQ(a->scaleY, 1);
        EXPECT_EQ(a->activeTweens(), 0);
    }
}

// The pop curve, from nothing to full size: readable from the moment it starts (before any
// frame event has moved it), one small overshoot, exactly on the target 0.3 s later.
TEST_F(Tweens, APopSpringStartsNearItsTargetAndSettlesWithinAThirdOfASecond) {
    c->scaleX = c->scaleY = 0;
    c->springScale(1, 1, 0.3, wb::SpringCurve::Pop);
    EXPECT_NEAR(c->scaleX, 0.8, 1e-9);
    EXPECT_NEAR(c->scaleY, 0.8, 1e-9);
    double low = c->scaleX, peak = c->scaleX;
    double t0 = rt->nowMs();
    std::vector<std::pair<double, double>> samples;  // (ms since the start, scaleX)
    rt->setDrawHook([&] { samples.push_back({rt->nowMs() - t0, c->scaleX}); });
    rt->runFor(600);
    for (auto [t, s] : samples) {
        low = std::min(low, s);
        peak = std::max(peak, s);
        if (t >= 300) {
            EXPECT_EQ(s, 1) << t;
        }
    }
    EXPECT_GE(low, 0.8);
    EXPECT_GT(peak, 1.03) << "it pops past its size";
    EXPECT_LT(peak, 1.15);
    EXPECT_EQ(c->activeTweens(), 0);
    // Springs that ask for no curve keep the wobble.
    c->scaleX = c->scaleY = 0;
    c->springScale(1, 1, 0.3);
    EXPECT_EQ(c->scaleX, 0) << "a wobble starts where the clip was";
}

TEST_F(Tweens, ANewSpringOnTheSamePropertyReplacesTheOldOne) {
    c->springScale(3, 3, 0.3);
    rt->runFor(200);
    c->springScale(1, 2, 0.3);
    EXPECT_EQ(c->activeTweens(), 1);
    c->kickRotation(20, 0.3);  // another property: both run
    EXPECT_EQ(c->activeTweens(), 2);
    rt->runFor(1500);
    EXPECT_EQ(c->scaleX, 1);
    EXPECT_EQ(c->scaleY, 2);
    EXPECT_EQ(c->activeTweens(), 0);
}

// Rule: a spring weaker than 0.05 has no visible wobble and takes its target at once.
TEST_F(Tweens, AnAlmostStiffSpringTakesItsTargetAtOnce) {
    c->springScale(0, 0, 0.01);
    EXPECT_EQ(c->scaleX, 0);
    EXPECT_EQ(c->scaleY, 0);
}

TEST_F(Tweens, ARotationKickTurnsAtOnceAndSpringsBackToWhereItWas) {
    c->setRotation(5);
    c->kickRotation(10, 0.3);
    EXPECT_DOUBLE_EQ(c->rotation(), 15);
    double lowest = 15;
    rt->setDrawHook([&] { lowest = std::min(lowest, c->rotation()); });
    rt->runFor(150);
    c->kickRotation(10, 0.3);  // kicked again mid-wobble: from the same rest
    EXPECT_DOUBLE_EQ(c->rotation(), 15);
    rt->runFor(1500);
    EXPECT_LT(lowest, 5);  // it swings past its rest
    EXPECT_DOUBLE_EQ(c->rotation(), 5);
    EXPECT_EQ(c->activeTweens(), 0);
}

}  // namespace
