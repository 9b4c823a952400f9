// Lifetime: nothing runs on a destroyed clip; what a clip started ends with it; a script may
// remove its own clip and go on until it returns. Run under the sanitizer build too.
#include <gtest/gtest.h>

#include "test_support.h"

using namespace wbtest;

namespace {

const bool kRegistered =
    registerAs<Rec>({"Lt_Clip", "Lt_Holder", "Lt_Box"}) && registerAs<Act>({"Lt_Act", "Lt_Kid"});

const char* kLib = R"({"symbols":{
  "Lt_Clip": {"frames": 2},
  "Lt_Box": {"frames": 2, "children": [{"name": "inner", "symbol": "Lt_Clip", "frames": [1, 2]}]},
  "Lt_Holder": {"children": [{"name": "kid", "symbol": "Lt_Kid"}, {"name": "rec", "symbol": "Lt_Clip"}]},
  "Lt_Act": {"art": [{"frame": 1, "shapes": [{"rect": [0, 0, 100, 100]}]}]},
  "Lt_Kid": {}
}})";

struct Lifetime : ::testing::Test, Fixture {
    Lifetime() : Fixture(kLib) {}
    void SetUp() override { ASSERT_TRUE(kRegistered); }
};

// What a script does after it has taken its own clip off the stage: it still reads and
// writes its clip and calls into it.
void goOn(wb::Clip& c) {
    c.x = 7;
    c.setRotation(c.rotation() + 10);
    note("went on, frame " + std::to_string(c.currentFrame()) + ", parent " + (c.parent() ? "yes" : "none"));
}

TEST_F(Lifetime, AScriptMayRemoveItsOwnClipAndGoOnUntilItReturns) {
    enum From { SetUp, FrameScript, TimerTick, TweenCompletion, TimedCallback, FrameHandler, Press, ChildScript };
    const std::pair<From, const char*> cases[] = {
        {SetUp, "its set-up script"},         {FrameScript, "a frame script"},
        {TimerTick, "a timer tick"},          {TweenCompletion, "a tween completion"},
        {TimedCallback, "a timed callback"},  {FrameHandler, "a frame handler"},
        {Press, "a press handler"},           {ChildScript, "a child's script that removes its holder"},
    };
    for (auto [from, name] : cases) {
        SCOPED_TRACE(name);
        Fixture g(kLib);
        std::weak_ptr<wb::Clip> gone;
        auto byeRec = [](Rec& r) {
            r.removeFromParent();
            goOn(r);
        };
        auto makeAct = [&] {
            auto a = g.onStage<Act>("Lt_Act");
            gone = a;
            Act* raw = a.get();
            a->a = [raw] {
                raw->removeFromParent();
                goOn(*raw);
            };
            return a;
        };
        switch (from) {
            case SetUp: hooks()["Lt_Clip:1"] = byeRec; gone = g.onStage("Lt_Clip"); break;
            case FrameScript: hooks()["Lt_Clip:2"] = byeRec; gone = g.onStage("Lt_Clip"); break;
            case TimerTick: {
                auto a = makeAct();
                auto t = a->makeTimer(70, 0);
                t->onTick(a.get(), &Act::runA);
                t->start();
                break;
            }
            case TweenCompletion: {
                auto a = makeAct();
                a->tween({.x = 30, .time = 0.1, .onComplete = wb::cb(a.get(), &Act::runA)});
                break;
            }
            case TimedCallback: {
                auto a = makeAct();
                a->tween({.delay = 0.1, .onComplete = wb::cb(a.get(), &Act::runA)});
                break;
            }
            case FrameHandler: {
                auto a = makeAct();
                a->addFrameHandler(a.get(), &Act::runA);
                break;
            }
            case Press: {
                auto a = makeAct();
                a->onPress(a.get(), &Act::runA);
                g.rt->runFor(62.5);
                g.rt->press(50, 50);
                break;
            }
            case ChildScript: {
                hooks()["rec:1"] = [](Rec& r) {
                    r.parent()->removeFromParent();
                    goOn(r);
                    goOn(*r.parent());
                };
                gone = g.onStage("Lt_Holder");
                break;
            }
        }
        g.rt->runFor(200);
        EXPECT_TRUE(gone.expired());
        std::string seen = joined(events());
        EXPECT_NE(seen.find("went on"), std::string::npos) << seen;
        events().clear();
        g.rt->runFor(1000);
        EXPECT_EQ(joined(events()), "");
        EXPECT_EQ(g.rt->tweens().activeCount(), 0);
        EXPECT_EQ(g.rt->frameHandlerCount(), 0);
    }
}

// A tick handler (alone on its timer or among others), a frame handler or a tween completion
// that drops the last owner of its own clip, of the clip's holder, or of what it runs on (its
// timer, its frame handler, its tween): the clip stays whole and counted until the handler
// returns, is destroyed then, and nothing it guards runs afterwards. Clips the library makes
// are pinned while their handlers run; one made as a plain shared object is held for the call.
TEST_F(Lifetime, AHandlerThatEndsItsClipItsHolderOrWhatItRunsOnGoesOnUntilItReturns) {
    enum Source { SoleTick, TickAmongOthers, FrameHandler, Completion };
    enum Ends { OwnClip, Holder, WhatItRunsOn };
    const std::pair<Source, const char*> sources[] = {
        {SoleTick, "the one tick handler of its timer"},
        {TickAmongOthers, "a tick handler among others"},
        {FrameHandler, "a frame handler"},
        {Completion, "a tween completion"},
    };
    const std::pair<Ends, const char*> ends[] = {
        {OwnClip, "its own clip"}, {Holder, "its holder"}, {WhatItRunsOn, "what it runs on"}};
    for (bool library : {true, false})
    for (auto [from, fromName] : sources)
        for (auto [what, whatName] : ends) {
            SCOPED_TRACE(std::string(fromName) + " ends " + whatName + (library ? "" : ", plain shared clips"));
            Fixture g(kLib);
            wb::Runtime* r = g.rt.get();
            auto make = [&](const char* symbol) {
                return library ? r->create<Act>(symbol) : std::make_shared<Act>(wb::ClipInit{r, &g.lib.get(symbol)});
            };
            auto holder = make("Lt_Kid");
            r->stage().addChild(holder);
            auto act = make("Lt_Act");
            ASSERT_EQ(act->pinnable(), library);
            holder->addChild(act);
            Act* raw = act.get();
            std::weak_ptr<wb::Clip> actGone = act, holderGone = holder;
            auto timer = std::make_shared<wb::Timer>(r, 50, 0);  // held here only
            const int liveBefore = r->liveClips();
            raw->b = [] { note("ran after"); };
            raw->a = [&, raw, r, from = from, what = what] {
                const int live = r->liveClips();
                switch (what) {
                    case OwnClip: raw->removeFromParent(); break;
                    case Holder: holderGone.lock()->removeFromParent(); break;
                    case WhatItRunsOn:
                        if (from == FrameHandler) raw->removeFrameHandler(raw, &Act::runA);
                        else if (from == Completion) raw->cancelTweens();
                        else timer.reset();
                        break;
                }
                // The clip is whole: it is read, sent to a frame, tweened, and counted live.
                raw->x = 5;
                raw->setRotation(raw->rotation() + 10);
                raw->gotoAndStop(1);
                raw->tween({.x = 1, .time = 1});
                if (what != WhatItRunsOn) {  // what a clip that goes starts never runs
                    auto t = raw->makeTimer(10, 0);
                    t->onTick(raw, &Act::runB);
                    t->start();
                    raw->addFrameHandler(raw, &Act::runB);
                    raw->tween({.delay = 0.01, .onComplete = wb::cb(raw, &Act::runB)});
                }
                note("went on, " + std::to_string(live - r->liveClips()) + " gone, parent " +
                     (raw->parent() ? "yes" : "none"));
            };
            switch (from) {
                case SoleTick:
                    timer->onTick(raw, &Act::runA);
                    timer->start();
                    break;
                case TickAmongOthers:
                    timer->onTickFn(raw, 1, [] { note("tick before"); });
                    timer->onTick(raw, &Act::runA);
                    timer->onTick(raw, &Act::runB);  // after it: its clip or its timer has gone
                    timer->start();
                    break;
                case FrameHandler: raw->addFrameHandler(raw, &Act::runA); break;
                case Completion: raw->tween({.x = 30, .time = 0.1, .onComplete = wb::cb(raw, &Act::runA)}); break;
            }
            act.reset();
            holder.reset();
            events().clear();
            r->runFor(300);
            if (from == TickAmongOthers && what == WhatItRunsOn) {
                EXPECT_EQ(joined(events()), "tick before went on, 0 gone, parent yes");
            } else {
                const char* went = what == Holder ? "went on, 1 gone, parent none"
                                   : what == OwnClip ? "went on, 0 gone, parent none"
                                                     : "went on, 0 gone, parent yes";
                EXPECT_EQ(joined(events()), std::string(from == TickAmongOthers ? "tick before " : "") + went);
            }
            EXPECT_EQ(actGone.expired(), what != WhatItRunsOn);
            EXPECT_EQ(holderGone.expired(), what == Holder);
            EXPECT_EQ(r->liveClips(), liveBefore - (what == Holder ? 2 : what == OwnClip ? 1 : 0));
            if (what == WhatItRunsOn) {
                EXPECT_EQ(timer == nullptr, from == SoleTick || from == TickAmongOthers);
                if (auto c = actGone.lock()) c->removeFromParent();
            }
            r->runFor(1000);
            EXPECT_EQ(r->tweens().activeCount(), 0);
            EXPECT_EQ(r->frameHandlerCount(), 0);
        }
}

// A tick handler that is the only one on its timer may replace itself: the next tick runs the
// new one, never the old one again; one that removes itself leaves a timer that ticks quietly.
TEST_F(Lifetime, TheOneTickHandlerOfATimerMayReplaceOrRemoveItself) {
    auto act = onStage<Act>("Lt_Act");
    Act* a = act.get();
    auto t = a->makeTimer(50, 0);
    a->a = [a, t] {
        note("old");
        t->removeTick(a, &Act::runA);
        t->onTick(a, &Act::runB);
    };
    a->b = [a, t] {
        note("new " + std::to_string(t->currentCount()));
        if (t->currentCount() == 3) t->removeTick(a, &Act::runB);
    };
    t->onTick(a, &Act::runA);
    t->start();
    rt->runFor(260);
    EXPECT_EQ(joined(events()), "old new 2 new 3");
    EXPECT_FALSE(t->hasTickHandlers());
    EXPECT_TRUE(t->running());
    EXPECT_EQ(t->currentCount(), 5);
}

TEST_F(Lifetime, EverythingAClipStartedEndsWithIt) {
    auto act = onStage<Act>("Lt_Act");
    Act* a = act.get();
    a->a = [] { note("tick"); };
    a->b = [] { note("handler"); };
    a->c = [] { note("activated"); };
    auto t = a->makeTimer(50, 0);
    t->onTick(a, &Act::runA);
    t->start();
    std::shared_ptr<wb::Timer> heldElsewhere = a->makeTimer(30, 0);  // someone else holds this one
    heldElsewhere->onTickFn(a, 1, [] { note("held tick"); });
    heldElsewhere->start();
    a->tween({.x = 100, .time = 5, .onComplete = wb::cb(a, [] { note("tween done"); })});
    a->tween({.delay = 2, .onComplete = wb::cb(a, [] { note("callback"); })});
    a->addFrameHandler(a, &Act::runB);
    a->springScale(2, 2, 0.3);
    a->kickRotation(30, 0.3);
    rt->accelerometer().onUpdate(a, [](wb::AccelReading) { note("accel"); });
    rt->app().onActivate(a, &Act::runC);
    rt->runFor(100);
    ASSERT_FALSE(events().empty());

    std::weak_ptr<wb::Clip> w = act;
    act->removeFromParent();
    act.reset();
    EXPECT_TRUE(w.expired());
    events().clear();
    rt->runFor(6000);
    rt->app().activate();
    EXPECT_EQ(joined(events()), "");
    EXPECT_FALSE(heldElsewhere->running());
    EXPECT_EQ(rt->tweens().activeCount(), 0);
    EXPECT_EQ(rt->frameHandlerCount(), 0);
    EXPECT_EQ(rt->accelerometer().handlerCount(), 0);
}

TEST_F(Lifetime, ATimerOutlivingAClipNeverCallsIntoIt) {
    auto p = std::make_shared<Probe>("probe");
    auto t = std::make_shared<wb::Timer>(rt.get(), 20, 0);
    auto act = onStage<Act>("Lt_Act");
    act->a = [] { note("clip tick"); };
    t->onTick(act.get(), &Act::runA);
    t->onTick(p.get(), &Probe::hit);
    t->start();
    rt->runFor(20);
    EXPECT_EQ(joined(events()), "clip tick probe");
    act->removeFromParent();
    act.reset();
    rt->runFor(40);
    EXPECT_EQ(joined(events()), "clip tick probe probe probe");
}

TEST_F(Lifetime, ATweenCompletionGuardedByAGoneClipDoesNotRun) {
    auto mover = onStage<Act>("Lt_Act");
    auto guard = onStage<Act>("Lt_Act");
    guard->a = [] { note("completion"); };
    mover->tween({.x = 50, .time = 0.5, .transition = wb::Curve::Linear, .onComplete = wb::cb(guard.get(), &Act::runA)});
    rt->runFor(100);
    guard->removeFromParent();
    guard.reset();
    rt->runFor(1000);
    EXPECT_EQ(mover->x, 50);
    EXPECT_EQ(joined(events()), "");
}

// A clip that is taken off the tree but still held lives on: it does not play off the tree,
// and its own timers keep ticking.
TEST_F(Lifetime, AClipTakenOffButStillHeldLivesOn) {
    auto c = onStage("Lt_Clip");
    auto act = onStage<Act>("Lt_Act");
    act->a = [] { note("tick"); };
    auto t = act->makeTimer(100, 0);
    t->onTick(act.get(), &Act::runA);
    t->start();
    rt->runFor(62.5);
    c->removeFromParent();
    act->removeFromParent();
    events().clear();
    rt->runFor(250);  // to 312.5 ms
    EXPECT_EQ(joined(events()), "tick tick tick");
    EXPECT_EQ(c->currentFrame(), 1);
    rt->stage().addChild(c);
    rt->runFor(62.5);
    EXPECT_EQ(c->currentFrame(), 2);
}

TEST_F(Lifetime, ReferencesBetweenClipsAreWeak) {
    auto a = onStage("Lt_Clip");
    wb::Ref<wb::Clip> link = a->ref();
    wb::Ref<Act> typed;
    {
        auto b = onStage<Act>("Lt_Act");
        typed = b->ref<Act>();
        EXPECT_TRUE(typed);
        b->removeFromParent();
    }
    EXPECT_FALSE(typed);
    EXPECT_EQ(typed.get(), nullptr);
    EXPECT_THROW((void)typed->a, std::logic_error);
    EXPECT_TRUE(link);
    EXPECT_EQ(link.get(), a.get());
    a->removeFromParent();
    a.reset();
    EXPECT_FALSE(link);
}

TEST_F(Lifetime, RemovingAHolderEndsItsChildrenAndWhatTheyStarted) {
    auto holder = onStage("Lt_Holder");
    rt->runFor(62.5);
    events().clear();
    auto* kid = holder->child<Act>("kid");
    ASSERT_NE(kid, nullptr);
    kid->a = [] { note("kid tick"); };
    auto t = kid->makeTimer(10, 0);
    t->onTick(kid, &Act::runA);
    t->start();
    kid->tween({.delay = 0.5, .onComplete = wb::cb(kid, [] { note("kid callback"); })});
    std::weak_ptr<wb::Clip> wk = kid->shared_from_this();
    rt->runFor(10);
    EXPECT_EQ(joined(events()), "kid tick");
    holder->removeFromParent();
    holder.reset();
    EXPECT_TRUE(wk.expired());
    events().clear();
    rt->runFor(1000);
    EXPECT_EQ(joined(events()), "");
}

// A clip taken off the tree during a frame event plays no further in it, and neither does any
// clip it holds, even while something still holds it.
TEST_F(Lifetime, AClipTakenOffDuringAFrameEventPlaysNoFurtherInIt) {
    auto box = onStage("Lt_Box");
    auto after = onStage("Lt_Clip");
    after->setName("after");
    rt->runFor(62.5);
    events().clear();
    hooks()["Lt_Box:2"] = [](Rec& r) { r.removeFromParent(); };
    rt->runFor(62.5);
    EXPECT_EQ(joined(events()), "Lt_Box:2 after:2");
    EXPECT_EQ(box->childByName("inner")->currentFrame(), 1);
}

// A script that throws out of a frame event leaves the runtime working.
TEST_F(Lifetime, AScriptThrowingOutOfAFrameEventLeavesTheRuntimeWorking) {
    hooks()["Lt_Clip:2"] = [](Rec&) { throw std::runtime_error("script fault"); };
    auto c = onStage("Lt_Clip");
    rt->runFor(62.5);
    EXPECT_THROW(rt->runFor(62.5), std::runtime_error);
    EXPECT_FALSE(rt->inFrameEvent());
    c->tween({.x = 4, .time = 0});
    rt->runFor(62.5);
    EXPECT_EQ(c->x, 4);
}

// A clip outliving the runtime (held past it) may still be destroyed safely.
TEST_F(Lifetime, AClipHeldPastItsRuntimeIsDestroyedSafely) {
    std::shared_ptr<wb::Clip> keep;
    {
        Fixture g(kLib);
        keep = g.onStage("Lt_Holder");
        keep->tween({.x = 3, .time = 1});
        g.rt->runFor(100);
    }
    keep.reset();
    SUCCEED();
}

}  // namespace
