// The virtual clock, the one thread and the order of events.
#include <gtest/gtest.h>

#include <thread>

#include "test_support.h"

using namespace wbtest;

namespace {

const bool kRegistered = registerAs<Rec>({"Ck_Play", "Ck_Holder", "Ck_Kid", "Ck_New"}) && registerAs<Act>({"Ck_Act"});

const char* kLib = R"({"symbols":{
  "Ck_Play": {"frames": 3},
  "Ck_Holder": {"children": [{"name": "kid", "symbol": "Ck_Kid"}]},
  "Ck_Kid": {},
  "Ck_New": {"frames": 2},
  "Ck_Act": {}
}})";

struct Clock : ::testing::Test, Fixture {
    Clock() : Fixture(kLib) {}
    std::vector<int64_t> frameTimes;
    void SetUp() override {
        ASSERT_TRUE(kRegistered);
        rt->setDrawHook([this] {
            frameTimes.push_back(rt->nowUs());
            note("draw");
        });
    }
    std::shared_ptr<wb::Timer> timer(int ms, int repeats, const std::shared_ptr<Probe>& p) {
        auto t = std::make_shared<wb::Timer>(rt.get(), ms, repeats);
        t->onTick(p.get(), &Probe::hit);
        return t;
    }
};

struct CadenceCase {
    const char* name;
    std::vector<double> steps;  // runFor calls, ms
    uint64_t frames;
    int64_t nowUs;
};

TEST_F(Clock, FrameEventsComeAtExactMultiplesOf62500Microseconds) {
    const CadenceCase cases[] = {
        {"just short of the first frame", {62.499}, 0, 62499},
        {"the first frame", {62.5}, 1, 62500},
        {"in pieces", {30, 32.5}, 1, 62500},
        {"one microsecond, then the rest", {0.001, 62.499}, 1, 62500},
        {"a second", {1000}, 16, 1000000},
        {"ten thousandths that do not add up exactly in floating point", {0.1, 0.1, 0.1, 62.2}, 1, 62500},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture g(kLib);
        std::vector<int64_t> times;
        g.rt->setDrawHook([&] { times.push_back(g.rt->nowUs()); });
        for (double s : c.steps) g.rt->runFor(s);
        EXPECT_EQ(g.rt->frameEvents(), c.frames);
        EXPECT_EQ(g.rt->nowUs(), c.nowUs);
        for (size_t i = 0; i < times.size(); ++i) EXPECT_EQ(times[i], static_cast<int64_t>(i + 1) * wb::kFrameUs);
    }
}

TEST_F(Clock, RunUntilStopsAtTheEventThatMadeThePredicateHold) {
    auto p = std::make_shared<Probe>("tick");
    auto t = timer(35, 0, p);
    t->start();
    EXPECT_TRUE(rt->runUntil([&] { return p->hits == 2; }));
    EXPECT_EQ(rt->nowUs(), 70000);
    EXPECT_EQ(rt->frameEvents(), 1u);

    // Already true: the clock does not move.
    EXPECT_TRUE(rt->runUntil([] { return true; }));
    EXPECT_EQ(rt->nowUs(), 70000);

    // Never true: gives up after maxMs, with the clock there.
    EXPECT_FALSE(rt->runUntil([] { return false; }, 100));
    EXPECT_EQ(rt->nowUs(), 170000);
}

struct FeedCase {
    const char* name;
    std::vector<int64_t> feeds;  // real elapsed time, us
    uint64_t frames;
    int64_t nowUs;
    int ticksOf10msTimer;
};

TEST_F(Clock, RealTimeDrivesTheClockAndAStallSkipsAhead) {
    const FeedCase cases[] = {
        {"smooth 60 Hz for a second", std::vector<int64_t>(60, 16667), 16, 60 * 16667, 100},
        {"a stall of exactly 250 ms is run in full", {250000}, 4, 250000, 25},
        {"a stall over 250 ms runs one frame and drops the rest", {250001}, 1, 62500, 6},
        {"a five second stall, then a normal frame", {5000000, 62500}, 2, 125000, 12},
        {"time running backwards is ignored", {-5000, 62500}, 1, 62500, 6},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture g(kLib);
        auto p = std::make_shared<Probe>("t");
        auto t = std::make_shared<wb::Timer>(g.rt.get(), 10, 0);
        t->onTick(p.get(), &Probe::hit);
        t->start();
        for (auto e : c.feeds) g.rt->feedRealTime(e);
        EXPECT_EQ(g.rt->frameEvents(), c.frames);
        EXPECT_EQ(g.rt->nowUs(), c.nowUs);
        EXPECT_EQ(p->hits, c.ticksOf10msTimer);
    }
}

// At one instant the frame event comes first, then timers in the order they were started.
TEST_F(Clock, AtOneInstantTheFrameEventComesFirstThenTimersInStartOrder) {
    auto act = onStage<Act>("Ck_Act");
    act->a = [] { note("frame"); };
    act->addFrameHandler(act.get(), &Act::runA);
    rt->setDrawHook(nullptr);
    auto B = std::make_shared<Probe>("B"), A = std::make_shared<Probe>("A"), C = std::make_shared<Probe>("C");
    auto tB = timer(125, 0, B), tA = timer(125, 0, A), tC = timer(100, 0, C);
    tB->start();
    tA->start();
    rt->runFor(25);
    tC->start();  // due at 125 ms too, started last
    rt->runFor(225);
    EXPECT_EQ(joined(events()), "frame frame B A C frame C frame B A");

    // A timer restarted counts as started when it was restarted.
    events().clear();
    tB->stop();
    tB->start();  // at 250 ms: due at 375 ms with A, now after A
    rt->runFor(125);
    EXPECT_EQ(joined(events()), "frame C frame A B");
}

// One frame event: set-ups (placed children before their holder), then the playing clips
// advance, then frame handlers in the order added, then tweens and callbacks in creation
// order, then the picture.
TEST_F(Clock, OneFrameEventRunsItsStepsInOrder) {
    auto play = onStage("Ck_Play");
    rt->runFor(62.5);
    ASSERT_EQ(joined(events()), "Ck_Play:1 draw");
    events().clear();

    auto holder = onStage("Ck_Holder");
    auto act = onStage<Act>("Ck_Act");
    act->a = [] { note("h1"); };
    act->b = [] { note("h2"); };
    act->addFrameHandler(act.get(), &Act::runA);
    act->addFrameHandler(act.get(), &Act::runB);
    play->tween({.x = 5, .time = 0, .onComplete = wb::cb(act.get(), [] { note("tween"); })});
    act->tween({.time = 0, .onComplete = wb::cb(act.get(), [] { note("callback"); })});
    act->springScale(2, 2, 0.3);
    rt->setDrawHook([&] { note(act->scaleX > 1 ? "draw(sprung)" : "draw"); });
    rt->runFor(62.5);
    EXPECT_EQ(joined(events()), "kid:1 Ck_Holder:1 Ck_Play:2 h1 h2 tween callback draw(sprung)");
    EXPECT_EQ(play->x, 5);
}

// Whatever is made or registered during a frame event acts first at the next one, wherever in
// the event it was made.
TEST_F(Clock, WhatIsMadeDuringAFrameEventFirstActsAtTheNextOne) {
    enum Where { SetUpScript, FrameScript, FrameHandler, TweenCompletion };
    const std::pair<Where, const char*> cases[] = {
        {SetUpScript, "a placed child's set-up script"},
        {FrameScript, "a frame script of a playing clip"},
        {FrameHandler, "a frame handler"},
        {TweenCompletion, "a tween completion"},
    };
    for (auto [where, name] : cases) {
        SCOPED_TRACE(name);
        Fixture g(kLib);
        auto play = g.onStage("Ck_Play");
        auto act = g.onStage<Act>("Ck_Act");
        g.rt->runFor(62.5);  // event 1: both set up
        auto holder = g.onStage("Ck_Holder");
        Act* a = act.get();
        wb::Clip* h = holder.get();
        wb::Runtime* rt = g.rt.get();
        auto makeAll = [=] {
            note("made");
            h->addChild(rt->create("Ck_New"));  // into the holder, pending in the set-up case
            a->b = [] { note("handler"); };
            a->addFrameHandler(a, &Act::runB);
            a->tween({.y = 3, .time = 0, .onComplete = wb::cb(a, [] { note("tween"); })});
            a->tween({.time = 0, .onComplete = wb::cb(a, [] { note("callback"); })});
        };
        switch (where) {
            case SetUpScript: hooks()["kid:1"] = [=](Rec&) { makeAll(); }; break;
            case FrameScript: hooks()["Ck_Play:2"] = [=](Rec&) { makeAll(); }; break;
            case FrameHandler:
                act->a = makeAll;
                act->addFrameHandlerOnce(a, &Act::runA);
                break;
            case TweenCompletion: act->tween({.time = 0, .onComplete = wb::cb(a, [=] { makeAll(); })}); break;
        }
        size_t mark = events().size();
        g.rt->runFor(62.5);  // event 2
        std::string second = eventsSince(mark);
        EXPECT_NE(second.find("made"), std::string::npos) << second;
        for (const char* s : {"Ck_New:1", "handler", "tween", "callback"}) EXPECT_EQ(second.find(s), std::string::npos) << s;
        EXPECT_EQ(act->y, 0);
        mark = events().size();
        g.rt->runFor(62.5);  // event 3
        std::string third = eventsSince(mark);
        for (const char* s : {"Ck_New:1", "handler", "tween", "callback"}) EXPECT_NE(third.find(s), std::string::npos) << s;
        EXPECT_EQ(act->y, 3);
    }
}

// A clip added below holders that are all set up is set up at the next frame event that finds
// it on the stage, however deep it lies and wherever its holder was in between.
TEST_F(Clock, AClipAddedBelowSetUpHoldersIsSetUpAtTheNextFrameEventOnTheStage) {
    enum How { Deep, HolderOffAndBack, HolderMovedUnderAnother };
    const std::pair<How, const char*> cases[] = {
        {Deep, "under a placed child of a holder on the stage"},
        {HolderOffAndBack, "under a holder taken off the stage and put back a frame later"},
        {HolderMovedUnderAnother, "under a holder moved under another holder"},
    };
    for (auto [how, name] : cases) {
        SCOPED_TRACE(name);
        Fixture g(kLib);
        auto holder = g.onStage("Ck_Holder");
        auto other = g.onStage("Ck_Holder");
        g.rt->runFor(62.5);  // all set up
        wb::Clip* kid = holder->childByName("kid");
        ASSERT_TRUE(kid && kid->started());
        if (how != Deep) holder->removeFromParent();
        auto fresh = g.rt->create("Ck_New");
        fresh->setName("fresh");
        kid->addChild(fresh);
        size_t mark = events().size();
        if (how != Deep) {
            g.rt->runFor(62.5);  // off the stage: it waits
            EXPECT_FALSE(fresh->started());
            if (how == HolderOffAndBack) g.rt->stage().addChild(holder);
            else other->childByName("kid")->addChild(holder);
        }
        g.rt->runFor(62.5);
        EXPECT_TRUE(fresh->started());
        EXPECT_EQ(eventsSince(mark), "fresh:1");
    }
}

// A set-up that adds a clip under a holder that the same set-up walk comes to later: the new clip
// waits there for the next frame event, and is set up in it.
TEST_F(Clock, AClipAddedByASetUpUnderALaterHolderIsSetUpAtTheNextFrameEvent) {
    auto later = onStage("Ck_Holder");
    rt->runFor(62.5);
    hooks()["first:1"] = [&](Rec&) {
        auto fresh = rt->create("Ck_New");
        fresh->setName("fresh");
        later->addChild(fresh);
    };
    auto first = rt->create("Ck_Kid");
    first->setName("first");
    rt->stage().addChildAt(first, 0);  // walked before the holder
    events().clear();
    rt->runFor(62.5);
    EXPECT_EQ(joined(events()), "first:1 draw");
    events().clear();
    rt->runFor(62.5);
    EXPECT_EQ(joined(events()), "fresh:1 draw");
}

// A set-up that throws out of a frame event leaves the set-ups after it to the next one.
TEST_F(Clock, ASetUpThatThrowsLeavesTheSetUpsAfterItToTheNextFrameEvent) {
    int faults = 1;
    hooks()["first:1"] = [&](Rec&) {
        if (faults-- > 0) throw std::runtime_error("set-up fault");
    };
    auto holder = onStage("Ck_Holder");
    rt->runFor(62.5);
    for (const char* n : {"first", "second"}) {
        auto c = rt->create("Ck_New");
        c->setName(n);
        holder->childByName("kid")->addChild(c);
    }
    events().clear();
    EXPECT_THROW(rt->runFor(62.5), std::runtime_error);
    EXPECT_EQ(joined(events()), "first:1");
    events().clear();
    rt->runFor(62.5);
    EXPECT_EQ(joined(events()), "second:1 first:2 draw");  // set-ups first, then the clips play on
}

// Work posted on the one thread, or from another thread, runs between events: never inside
// the call that posted it.
TEST_F(Clock, PostedWorkRunsAfterTheEventThatPostedIt) {
    auto play = onStage("Ck_Play");
    hooks()["Ck_Play:2"] = [&](Rec&) {
        rt->post([&] { note("posted@" + std::to_string(rt->nowUs())); });
        note("script-end");
    };
    auto p = std::make_shared<Probe>("tick");
    auto t = std::make_shared<wb::Timer>(rt.get(), 30, 1);
    t->onTickFn(p.get(), 1, [&] {
        rt->post([&] { note("posted-by-tick@" + std::to_string(rt->nowUs())); });
        note("tick-end");
    });
    auto p2 = std::make_shared<Probe>("second-timer");
    auto later = timer(30, 1, p2);
    t->start();
    later->start();
    rt->runFor(125);
    EXPECT_EQ(joined(events()),
              "tick-end posted-by-tick@30000 second-timer Ck_Play:1 draw Ck_Play:2 script-end draw posted@125000");
}

TEST_F(Clock, WorkFromAnotherThreadIsDeliveredOnTheOneThread) {
    std::thread::id ranOn;
    int runs = 0;
    std::thread worker([&] {
        rt->postFromAnyThread([&] {
            ranOn = std::this_thread::get_id();
            ++runs;
        });
    });
    worker.join();
    EXPECT_EQ(runs, 0);  // not inside the call that posted it
    rt->runFor(0);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    rt->runFor(100);
    EXPECT_EQ(runs, 1);
}

}  // namespace
