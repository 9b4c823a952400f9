// Timers: ticks at start + n x interval on the virtual clock, a completion after the last
// counted tick, start / stop / reset, and handlers changed during dispatch.
#include <gtest/gtest.h>

#include "test_support.h"

using namespace wbtest;

namespace {

struct Timers : ::testing::Test, Fixture {
    std::shared_ptr<Probe> owner = std::make_shared<Probe>("owner");
    std::string at() const { return "@" + std::to_string(rt->nowUs() / 1000); }
    // A timer whose ticks note "tick@<ms>#<count>" and whose completion notes "complete@<ms>".
    std::shared_ptr<wb::Timer> watched(int ms, int repeats) {
        auto t = std::make_shared<wb::Timer>(rt.get(), ms, repeats);
        wb::Timer* raw = t.get();
        t->onTickFn(owner.get(), 1, [this, raw] { note("tick" + at() + "#" + std::to_string(raw->currentCount())); });
        owner->fn = [this] { note("complete" + at()); };
        t->onComplete(owner.get(), &Probe::call);
        return t;
    }
};

struct Step {
    double atMs;
    void (wb::Timer::*call)();
};

struct TimerCase {
    const char* name;
    int intervalMs;
    int repeats;
    std::vector<Step> steps;
    double untilMs;
    const char* seen;
};

TEST_F(Timers, TicksComeAtStartPlusNIntervalsAndTheCompletionFollowsTheLast) {
    using T = wb::Timer;
    const TimerCase cases[] = {
        {"endless 35 ms", 35, 0, {{0, &T::start}}, 150, "tick@35#1 tick@70#2 tick@105#3 tick@140#4"},
        {"three ticks, then the completion in the same step", 100, 3, {{0, &T::start}}, 1000,
         "tick@100#1 tick@200#2 tick@300#3 complete@300"},
        {"start on a running timer runs on", 100, 0, {{0, &T::start}, {50, &T::start}}, 250, "tick@100#1 tick@200#2"},
        {"stop, then start: a full interval from the start", 100, 0, {{0, &T::start}, {50, &T::stop}, {80, &T::start}},
         300, "tick@180#1 tick@280#2"},
        {"stop keeps the count", 100, 3, {{0, &T::start}, {250, &T::stop}, {300, &T::start}}, 1000,
         "tick@100#1 tick@200#2 tick@400#3 complete@400"},
        {"reset stops and zeroes the count", 100, 3, {{0, &T::start}, {250, &T::reset}, {300, &T::start}}, 1000,
         "tick@100#1 tick@200#2 tick@400#1 tick@500#2 tick@600#3 complete@600"},
        {"stopped before its first tick", 100, 0, {{0, &T::start}, {99, &T::stop}}, 1000, ""},
        {"never started", 100, 0, {}, 1000, ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        rt = std::make_unique<wb::Runtime>(lib, std::make_unique<wb::NullMixer>());  // a fresh clock
        events().clear();
        auto t = watched(c.intervalMs, c.repeats);
        for (auto& s : c.steps) {
            rt->runFor(s.atMs - rt->nowMs());
            ((*t).*(s.call))();
        }
        rt->runFor(c.untilMs - rt->nowMs());
        EXPECT_EQ(joined(events()), c.seen);
    }
}

// A 35 ms timer ticks once or twice between two frame events.
TEST_F(Timers, TicksDoNotWaitForFrameEvents) {
    auto p = std::make_shared<Probe>("t");
    auto t = std::make_shared<wb::Timer>(rt.get(), 35, 0);
    t->onTick(p.get(), &Probe::hit);
    t->start();
    std::vector<int> perFrame;
    int last = 0;
    rt->setDrawHook([&] {
        perFrame.push_back(p->hits - last);
        last = p->hits;
    });
    rt->runFor(500);
    EXPECT_EQ(perFrame, (std::vector<int>{1, 2, 2, 2, 1, 2, 2, 2}));
}

TEST_F(Timers, ATimerCanBeStoppedFromItsOwnTick) {
    auto t = watched(50, 5);
    auto stopper = std::make_shared<Probe>("stopper");
    stopper->fn = [&] {
        if (t->currentCount() == 2) t->stop();
    };
    t->onTick(stopper.get(), &Probe::call);
    t->start();
    rt->runFor(1000);
    EXPECT_EQ(joined(events()), "tick@50#1 tick@100#2");  // no completion either
    EXPECT_FALSE(t->running());
    t->start();  // runs on from its count
    rt->runFor(1000);
    EXPECT_EQ(joined(events()), "tick@50#1 tick@100#2 tick@1050#3 tick@1100#4 tick@1150#5 complete@1150");
}

// A handler removed during a dispatch does not run in it, if it has not run yet; one added
// first runs at the next tick.
TEST_F(Timers, HandlersCanBeRemovedAndAddedDuringTheirDispatch) {
    auto t = std::make_shared<wb::Timer>(rt.get(), 10, 0);
    auto a = std::make_shared<Probe>("a"), b = std::make_shared<Probe>("b"), c = std::make_shared<Probe>("c"),
         d = std::make_shared<Probe>("d");
    a->fn = [&] {
        note("a");
        t->removeTick(a.get(), &Probe::call);  // itself
        t->removeTick(c.get(), &Probe::hit);   // a later one
        t->onTick(d.get(), &Probe::hit);       // a new one
    };
    t->onTick(a.get(), &Probe::call);
    t->onTick(b.get(), &Probe::hit);
    t->onTick(c.get(), &Probe::hit);
    t->onTick(b.get(), &Probe::hit);  // the same handler twice: added once
    t->start();
    rt->runFor(10);
    EXPECT_EQ(joined(events()), "a b");
    rt->runFor(10);
    EXPECT_EQ(joined(events()), "a b b d");
    t->removeAllHandlers();
    EXPECT_FALSE(t->hasTickHandlers());
    rt->runFor(10);
    EXPECT_EQ(joined(events()), "a b b d");
}

// A reset in the last tick takes the completion back; a stop does not.
TEST_F(Timers, AResetInTheLastTickTakesTheCompletionBack) {
    for (bool reset : {true, false}) {
        SCOPED_TRACE(reset ? "reset" : "stop");
        rt = std::make_unique<wb::Runtime>(lib, std::make_unique<wb::NullMixer>());
        events().clear();
        auto t = watched(50, 2);
        auto p = std::make_shared<Probe>("p");
        p->fn = [&] {
            if (t->currentCount() == 2) reset ? t->reset() : t->stop();
        };
        t->onTick(p.get(), &Probe::call);
        t->start();
        rt->runFor(500);
        EXPECT_EQ(joined(events()), reset ? "tick@50#1 tick@100#2" : "tick@50#1 tick@100#2 complete@100");
        EXPECT_EQ(t->currentCount(), reset ? 0 : 2);
    }
}

TEST_F(Timers, ACompletionHandlerCanBeRemoved) {
    auto t = watched(10, 2);
    t->removeComplete(owner.get(), &Probe::call);
    t->start();
    rt->runFor(100);
    EXPECT_EQ(joined(events()), "tick@10#1 tick@20#2");
    EXPECT_EQ(t->currentCount(), 2);
    EXPECT_FALSE(t->running());
}

// Between two frame events the ticks of several intervals run one after another, each at its
// own time: a tick that starts a timer due before the next tick of its own interval lets that
// timer in first, and a timer stopped by another's tick loses the tick it had queued.
TEST_F(Timers, TicksOfSeveralIntervalsRunInTimeOrderWhileTicksStartAndStopTimers) {
    auto t = [&](const char* name, int ms, int repeats) {
        auto timer = std::make_shared<wb::Timer>(rt.get(), ms, repeats);
        timer->onTickFn(owner.get(), ms, [this, name] { note(name + at()); });
        return timer;
    };
    auto x = t("X", 20, 0), y = t("Y", 55, 0), z = t("Z", 5, 2);
    auto starter = std::make_shared<Probe>("starter");
    starter->fn = [&] {
        if (x->currentCount() == 4) z->start();  // at 80 ms: due at 85 and 90, before X's 100
        if (x->currentCount() == 5) y->stop();   // at 100 ms: Y's tick at 110 goes
    };
    x->onTick(starter.get(), &Probe::call);
    x->start();
    y->start();
    rt->runFor(130);
    EXPECT_EQ(joined(events()), "X@20 X@40 Y@55 X@60 X@80 Z@85 Z@90 X@100 X@120");
}

// A tick handler that drops the last holder of its timer runs to its end; the timer's other
// handlers do not run, and nothing of the timer is used after it has gone.
TEST_F(Timers, ATimerDroppedByItsOwnTickEndsWhenTheTickReturns) {
    for (int handlers : {1, 2}) {
        SCOPED_TRACE(std::to_string(handlers) + " handlers");
        events().clear();
        auto t = std::make_shared<wb::Timer>(rt.get(), 10, 0);
        std::weak_ptr<wb::Timer> seen = t;
        auto dropper = std::make_shared<Probe>("dropper");
        dropper->fn = [&] {
            t.reset();
            note(seen.expired() ? "gone" : "still here");
            note("went on");
        };
        t->onTick(dropper.get(), &Probe::call);
        auto later = std::make_shared<Probe>("later");
        if (handlers == 2) t->onTick(later.get(), &Probe::hit);
        t->start();
        rt->runFor(100);
        EXPECT_EQ(joined(events()), "gone went on");
        EXPECT_EQ(later->hits, 0);
        EXPECT_EQ(rt->pendingTimers(), 0);
    }
}

}  // namespace

namespace {

const bool kRemakeRegistered = registerAs<Act>({"Tm_Act"});

// Remaking a clip's timer in the same field stops the one it replaces: a dropped timer that still
// ran would go on ticking into its handlers.
TEST(TimerRemaking, TheReplacedTimerStopsAndLosesItsHandlers) {
    ASSERT_TRUE(kRemakeRegistered);
    Fixture f(R"({"symbols":{"Tm_Act":{}}})");
    auto c = f.onStage<Act>("Tm_Act");
    int oldTicks = 0, newTicks = 0;
    std::shared_ptr<wb::Timer> slot;
    c->remakeTimer(slot, 100, 0);
    c->a = [&] { ++oldTicks; };
    slot->onTick(c.get(), &Act::runA);
    slot->start();
    std::weak_ptr<wb::Timer> old = slot;
    f.rt->runFor(250);
    EXPECT_EQ(oldTicks, 2);
    c->remakeTimer(slot, 100, 0);
    c->b = [&] { ++newTicks; };
    slot->onTick(c.get(), &Act::runB);
    slot->start();
    f.rt->runFor(1000);
    EXPECT_EQ(oldTicks, 2);
    EXPECT_EQ(newTicks, 10);
    if (auto o = old.lock()) {
        EXPECT_FALSE(o->running());
        EXPECT_FALSE(o->hasTickHandlers());
    }
}

}  // namespace
