// Clips and timelines: frames, labels, frame scripts, going to frames, set-up of created clips.
#include <gtest/gtest.h>

#include "test_support.h"

using namespace wbtest;

namespace {

const bool kRegistered = registerAs<Rec>({"Tl_Clip", "Tl_Other", "Tl_One", "Tl_Art"}) && registerAs<Act>({"Tl_Act"});

// Label "7" lies on frame 4 of a clip with only 5 frames, so a lookup that took the text for a
// frame number would fail instead of landing on 4. Frames 1 and 3 carry no label, which the label
// tests rely on.
const char* kLib = R"({"symbols":{
  "Tl_Clip": {"frames": 5, "labels": {"intro": 2, "7": 4, "end": 5}},
  "Tl_Other": {"frames": 2},
  "Tl_One": {},
  "Tl_Art": {"art": [{"frame": 1, "shapes": [{"rect": [-10, -5, 40, 20]}]}],
             "children": [{"name": "k", "symbol": "Tl_Piece", "x": 50, "y": 0}]},
  "Tl_Piece": {"art": [{"frame": 1, "shapes": [{"rect": [0, 0, 10, 30]}]}]},
  "Tl_Act": {}
}})";

struct Timeline : ::testing::Test, Fixture {
    Timeline() : Fixture(kLib) {}
    // Registration runs during static initialisation, before any test. The two calls are joined by
    // &&, so a failure in the first also leaves Tl_Act unregistered; the assertion then ends the
    // test before it can fail in a less obvious way.
    void SetUp() override { ASSERT_TRUE(kRegistered); }
    // A Tl_Clip on the stage, set up, at `frame`, playing or not, with nothing noted yet.
    std::shared_ptr<wb::Clip> clipAt(int frame, bool playing) {
        auto c = onStage("Tl_Clip");
        // One frame event sets the clip up on frame 1 and runs that script. Without it, a goto
        // would come before the set-up and replace it, which is a different case tested further
        // down.
        rt->runFor(62.5);
        c->gotoAndStop(frame);
        // gotoAndStop has just stopped the clip, so a playing start needs play() after it.
        if (playing) c->play();
        // Clearing comes last because both the set-up and the goto above may have noted scripts.
        events().clear();
        return c;
    }
};

// One row of the goto table: from and playing give the state before the call, frame and
// playingAfter the state expected after it. An empty ran means that the call must run no script.
struct GotoCase {
    const char* name;
    int from;
    bool playing;
    std::function<void(wb::Clip&)> call;
    int frame;
    bool playingAfter;
    const char* ran;  // the frame scripts run before the call returned
};

TEST_F(Timeline, GoingToAFrameRunsItsScriptBeforeTheCallReturns) {
    const GotoCase cases[] = {
        {"gotoAndStop by number", 1, true, [](wb::Clip& c) { c.gotoAndStop(3); }, 3, false, "Tl_Clip:3"},
        {"gotoAndPlay by number", 1, false, [](wb::Clip& c) { c.gotoAndPlay(3); }, 3, true, "Tl_Clip:3"},
        {"gotoAndStop by label", 1, true, [](wb::Clip& c) { c.gotoAndStop("intro"); }, 2, false, "Tl_Clip:2"},
        {"gotoAndPlay by label", 5, false, [](wb::Clip& c) { c.gotoAndPlay("intro"); }, 2, true, "Tl_Clip:2"},
        {"a number label lies where the data puts it", 1, false, [](wb::Clip& c) { c.gotoAndStop("7"); }, 4, false,
         "Tl_Clip:4"},
        {"a number label the data does not place is that frame", 1, false, [](wb::Clip& c) { c.gotoAndStop("3"); },
         3, false, "Tl_Clip:3"},
        {"the frame already shown runs nothing, and stops", 3, true, [](wb::Clip& c) { c.gotoAndStop(3); }, 3, false,
         ""},
        {"the frame already shown runs nothing, and plays", 3, false, [](wb::Clip& c) { c.gotoAndPlay(3); }, 3, true,
         ""},
        {"the frame already shown, by label", 2, true, [](wb::Clip& c) { c.gotoAndStop("intro"); }, 2, false, ""},
        {"nextFrame", 2, true, [](wb::Clip& c) { c.nextFrame(); }, 3, false, "Tl_Clip:3"},
        {"prevFrame", 2, true, [](wb::Clip& c) { c.prevFrame(); }, 1, false, "Tl_Clip:1"},
        {"nextFrame on the last frame stays and stops", 5, true, [](wb::Clip& c) { c.nextFrame(); }, 5, false, ""},
        {"prevFrame on the first frame stays and stops", 1, true, [](wb::Clip& c) { c.prevFrame(); }, 1, false, ""},
        {"stop", 2, true, [](wb::Clip& c) { c.stop(); }, 2, false, ""},
        {"play", 2, false, [](wb::Clip& c) { c.play(); }, 2, true, ""},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.name);
        auto c = clipAt(k.from, k.playing);
        k.call(*c);
        // No time passes between the call and this check, so a script put off until the next frame
        // event would be missing here.
        EXPECT_EQ(joined(events()), k.ran);
        EXPECT_EQ(c->currentFrame(), k.frame);
        EXPECT_EQ(c->isPlaying(), k.playingAfter);
        // The rows share one runtime. A clip left playing on the stage would go on running its
        // scripts during the next row's set-up.
        c->removeFromParent();
    }
}

// From a timer tick, a tween callback, a frame handler or another clip's frame script, the
// destination's script runs inside the call.
TEST_F(Timeline, TheDestinationScriptRunsInsideTheCallFromEveryKindOfCaller) {
    enum From { TimerTick, TweenCallback, FrameHandler, OtherClipsScript };
    const std::pair<From, const char*> cases[] = {
        {TimerTick, "a timer tick"},
        {TweenCallback, "a tween callback"},
        {FrameHandler, "a frame handler"},
        {OtherClipsScript, "another clip's frame script"},
    };
    for (auto [from, name] : cases) {
        SCOPED_TRACE(name);
        Fixture g(kLib);
        auto c = g.onStage("Tl_Clip");
        auto act = g.onStage<Act>("Tl_Act");
        auto other = g.onStage("Tl_Other");
        g.rt->runFor(62.5);
        // Held on frame 1, the clip cannot advance by itself in the window below, so its move to
        // frame 3 can only come from send.
        c->stop();
        wb::Clip* target = c.get();
        // The "returned" note marks the moment the goto comes back. Directly after "Tl_Clip:3" it
        // proves that the script ran inside the call and was not queued behind the caller.
        auto send = [target] {
            target->gotoAndStop(3);
            note("returned");
        };
        // Declared outside the switch so that the timer is still held while the clock runs below;
        // one that lost its last holder at the end of its case would never tick.
        std::shared_ptr<wb::Timer> t;
        switch (from) {
            case TimerTick:
                act->a = send;
                // 40 ms, once: the tick falls between two frame events, so here the script runs
                // with no frame event under way.
                t = act->makeTimer(40, 1);
                t->onTick(act.get(), &Act::runA);
                t->start();
                break;
            case TweenCallback:
                act->a = send;
                // Due after 50 ms, the callback runs at the next frame event, 62.5 ms on, which is
                // still inside the window below.
                act->tween({.time = 0.05, .onComplete = wb::cb(act.get(), &Act::runA)});
                break;
            case FrameHandler:
                act->a = send;
                act->addFrameHandlerOnce(act.get(), &Act::runA);
                break;
            // Tl_Other was set up on frame 1 and is playing, so the next frame event takes it to
            // frame 2 and runs this hook.
            case OtherClipsScript: hooks()["Tl_Other:2"] = [send](Rec&) { send(); }; break;
        }
        events().clear();
        g.rt->runFor(62.5);
        // A search, not an exact match, because the caller may add notes of its own, such as
        // "Tl_Other:2" in the last case.
        EXPECT_NE(joined(events()).find("Tl_Clip:3 returned"), std::string::npos) << joined(events());
        EXPECT_EQ(c->currentFrame(), 3);
    }
}

// The calls nest three deep: "intro" enters frame 2, whose script goes to 4, whose script goes to
// "end" on 5. Each goto returns only after the script it set off, so the frame 2 script resumes
// with the clip already on 5, and the outer gotoAndStop returns with the clip playing.
TEST_F(Timeline, AScriptThatSendsItsOwnClipOnRunsTheNextScriptNested) {
    hooks()["Tl_Clip:2"] = [](Rec& r) {
        r.gotoAndStop(4);
        note("back in 2, now at " + std::to_string(r.currentFrame()));
    };
    hooks()["Tl_Clip:4"] = [](Rec& r) { r.gotoAndPlay("end"); };
    auto c = clipAt(1, false);
    c->gotoAndStop("intro");
    note("returned");
    EXPECT_EQ(joined(events()), "Tl_Clip:2 Tl_Clip:4 Tl_Clip:5 back in 2, now at 5 returned");
    EXPECT_EQ(c->currentFrame(), 5);
    EXPECT_TRUE(c->isPlaying());  // the innermost call has the last word

    // The same when the clip plays into the frame at a frame event.
    c->removeFromParent();
    auto d = clipAt(1, true);
    // The event advances the clip from 1 to 2 and the same chain carries it to 5. The clip does
    // not advance again in that event, or a "Tl_Clip:1" from looping would follow.
    rt->runFor(62.5);
    EXPECT_EQ(joined(events()), "Tl_Clip:2 Tl_Clip:4 Tl_Clip:5 back in 2, now at 5");
}

// Labels are matched by case, a number in text is tried as a frame only within range, and 0 and 6
// lie just outside 1..5. A failed goto must leave the clip as it was: still on frame 2, with no
// script run.
TEST_F(Timeline, UnknownLabelsAndFramesAreErrorsNamingThem) {
    auto c = clipAt(2, false);
    struct Bad {
        std::function<void()> call;
        std::vector<std::string> named;
    };
    const Bad cases[] = {
        {[&] { c->gotoAndStop("nope"); }, {"nope", "Tl_Clip"}},
        {[&] { c->gotoAndPlay("INTRO"); }, {"INTRO", "Tl_Clip"}},
        {[&] { c->gotoAndStop("8"); }, {"'8'", "Tl_Clip"}},
        {[&] { c->gotoAndStop(0); }, {"frame 0", "Tl_Clip"}},
        {[&] { c->gotoAndPlay(6); }, {"frame 6", "Tl_Clip"}},
    };
    for (auto& b : cases) {
        try {
            b.call();
            ADD_FAILURE() << "no error for " << b.named[0];
        } catch (const std::exception& e) {
            for (auto& n : b.named) EXPECT_NE(std::string(e.what()).find(n), std::string::npos) << e.what();
        }
        EXPECT_EQ(c->currentFrame(), 2);
        EXPECT_EQ(joined(events()), "");
    }
}

// currentLabel gives the nearest label at or before the playhead, currentFrameLabel only one lying
// exactly on it. On frame 3 they differ: "intro" from frame 2 still holds, but the frame has no
// label itself. Before the first label both are empty.
TEST_F(Timeline, CurrentLabelIsTheLabelInWhichThePlayheadStands) {
    auto c = clipAt(1, false);
    const std::tuple<int, const char*, const char*> cases[] = {
        // frame, currentLabel, currentFrameLabel
        {1, "", ""}, {2, "intro", "intro"}, {3, "intro", ""}, {4, "7", "7"}, {5, "end", "end"},
    };
    for (auto [frame, label, exact] : cases) {
        c->gotoAndStop(frame);
        EXPECT_EQ(c->currentLabel(), label) << frame;
        EXPECT_EQ(c->currentFrameLabel(), exact) << frame;
    }
    EXPECT_EQ(c->totalFrames(), 5);
    EXPECT_TRUE(c->hasLabel("intro"));
    EXPECT_FALSE(c->hasLabel("outro"));
}

TEST_F(Timeline, ACreatedClipIsSetUpAtTheFirstFrameEventAfterItWasAdded) {
    auto c = rt->create("Tl_Clip");
    // The frame event at 62.5 ms passes while the clip is off the stage and must not set it up.
    rt->runFor(100);
    EXPECT_EQ(joined(events()), "");
    EXPECT_FALSE(c->started());
    rt->stage().addChild(c);
    rt->runFor(25);  // the frame event at 125 ms
    EXPECT_EQ(joined(events()), "Tl_Clip:1");
    EXPECT_EQ(c->currentFrame(), 1);  // set up in this event: it does not also advance
    rt->runFor(62.5);
    EXPECT_EQ(joined(events()), "Tl_Clip:1 Tl_Clip:2");
}

TEST_F(Timeline, AClipNeverOnTheDisplayTreeIsNeverSetUp) {
    auto never = rt->create("Tl_Clip");
    auto offAgain = onStage("Tl_Clip");
    // Taken off before any frame event has come, so its short time on the stage leaves no trace.
    offAgain->removeFromParent();
    auto holder = rt->create("Tl_Act");  // a holder that is not on the stage
    // Having a parent is not enough: the holder is not on the stage itself, so the clip inside it
    // waits as well.
    auto inside = holder->addChild(rt->create("Tl_Clip"));
    rt->runFor(1000);
    EXPECT_EQ(joined(events()), "");
    EXPECT_EQ(never->currentFrame(), 1);
    EXPECT_FALSE(inside->started());
}

TEST_F(Timeline, AClipSentToAFrameBeforeItsSetUpRunsThatFrameInstead) {
    auto c = rt->create("Tl_Clip");
    c->gotoAndStop(3);
    // The script runs at once, though the clip is on no stage yet. That run takes the place of the
    // set-up, so the four frame events below never run frame 1.
    EXPECT_EQ(joined(events()), "Tl_Clip:3");
    rt->stage().addChild(c);
    rt->runFor(250);
    EXPECT_EQ(joined(events()), "Tl_Clip:3");
    EXPECT_EQ(c->currentFrame(), 3);
}

// Going to frame 1 runs nothing, so it does not stand in for the set-up either.
TEST_F(Timeline, AClipSentToFrameOneBeforeItsSetUpIsStillSetUp) {
    auto c = rt->create("Tl_Clip");
    c->gotoAndStop(1);
    EXPECT_EQ(joined(events()), "");
    rt->stage().addChild(c);
    // Two frame events: the first sets the clip up, and the second would move it to frame 2 if it
    // were playing.
    rt->runFor(125);
    EXPECT_EQ(joined(events()), "Tl_Clip:1");
    EXPECT_EQ(c->currentFrame(), 1);  // stopped by the goto
}

TEST_F(Timeline, SizeCanBeReadAtOnceAfterCreating) {
    auto c = rt->create("Tl_Art");
    // Own art x -10..30, y -5..15; the placed child's art at x 50..60, y 0..30.
    EXPECT_DOUBLE_EQ(c->width(), 70);
    // From -5, the top of the clip's own art, to 30, the bottom of the child's: 35. No frame event
    // has run, so the child must already be in place when create returns.
    EXPECT_DOUBLE_EQ(c->height(), 35);
    ASSERT_NE(c->childByName("k"), nullptr);
}

// A clip sent to a frame during a frame event does not also advance in it, whether it had
// already advanced in that event or not.
TEST_F(Timeline, AClipSentToAFrameDuringAFrameEventDoesNotAlsoAdvance) {
    // The walk goes from back to front. With the sender in front, b has already advanced to 2 when
    // it is sent to 4; with the sender behind, b is sent before the walk reaches it and must then
    // not step on to 5.
    for (bool senderInFront : {true, false}) {
        SCOPED_TRACE(senderInFront ? "sender in front of the target" : "sender behind the target");
        Fixture g(kLib);
        auto a = g.rt->create("Tl_Clip");
        auto b = g.rt->create("Tl_Clip");
        a->setName("a");
        b->setName("b");
        g.rt->stage().addChild(senderInFront ? b : a);
        g.rt->stage().addChild(senderInFront ? a : b);
        // The hook key uses the name set above in place of the symbol, which tells two clips of
        // the same symbol apart.
        hooks()["a:2"] = [bp = b.get()](Rec&) { bp->gotoAndPlay(4); };
        g.rt->runFor(62.5);
        g.rt->runFor(62.5);
        EXPECT_EQ(b->currentFrame(), 4);
        g.rt->runFor(62.5);
        EXPECT_EQ(b->currentFrame(), 5);
        EXPECT_EQ(a->currentFrame(), 3);
    }
}

// A frame event plays the clips in the child lists as they stood when it reached them: what a
// script changes in a list during the event is seen only where the list is walked afterwards.
TEST_F(Timeline, ChangesToTheTreeDuringAFrameEventAreSeenAsTheWalkReachesThem) {
    using Clips = std::map<std::string, std::shared_ptr<wb::Clip>>;
    // change runs in the middle of the walk, when a and b have played and c and d have not. The
    // rows show that the walk follows the list as it stood, yet passes over a clip no longer in it
    // when its turn comes. Going by live index would skip c once a was taken off, and play b twice
    // once e was put in front.
    struct Case {
        const char* name;
        std::function<void(Clips&, wb::Clip& stage)> change;  // run by b's frame-2 script
        const char* played;
    };
    const Case cases[] = {
        {"nothing changes", [](Clips&, wb::Clip&) {}, "a b c d"},
        {"a later sibling taken off does not play", [](Clips& k, wb::Clip& s) { s.removeChild(k["c"].get()); },
         "a b d"},
        {"an earlier sibling taken off changes nothing after it",
         [](Clips& k, wb::Clip& s) { s.removeChild(k["a"].get()); }, "a b c d"},
        {"a clip added at the back waits", [](Clips& k, wb::Clip& s) { s.addChild(k["e"]); }, "a b c d"},
        {"a clip added at the front waits and moves nobody twice", [](Clips& k, wb::Clip& s) { s.addChildAt(k["e"], 0); },
         "a b c d"},
        {"a later sibling moved to the front still plays", [](Clips& k, wb::Clip& s) { s.setChildIndex(k["d"].get(), 0); },
         "a b c d"},
        {"a later sibling taken off and put back plays in its old place",
         [](Clips& k, wb::Clip& s) {
             s.removeChild(k["c"].get());
             s.addChildAt(k["c"], 0);
         },
         "a b c d"},
        {"a clip moved under a later sibling plays after it", [](Clips& k, wb::Clip&) { k["d"]->addChild(k["c"]); },
         "a b d c"},
        {"a clip moved under an earlier sibling does not play", [](Clips& k, wb::Clip&) { k["a"]->addChild(k["c"]); },
         "a b d"},
        {"itself and the next taken off", [](Clips& k, wb::Clip& s) {
             s.removeChild(k["b"].get());
             s.removeChild(k["c"].get());
         },
         "a b d"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture g(kLib);
        // The map holds each clip, so one taken off during the event stays alive and can be put
        // back or checked afterwards.
        Clips clips;
        for (const char* n : {"a", "b", "c", "d", "e"}) {
            clips[n] = g.rt->create("Tl_Other");
            clips[n]->setName(n);
            // e stays off the stage so that a case can add it during the event.
            if (std::string(n) != "e") g.rt->stage().addChild(clips[n]);
        }
        g.rt->runFor(62.5);  // all set up
        std::vector<std::string> played;
        // Tl_Other has two frames, so the coming event moves each clip it plays from 1 to 2, and
        // these hooks record the order.
        for (const char* n : {"a", "c", "d", "e"}) hooks()[std::string(n) + ":2"] = [&played](Rec& r) { played.push_back(r.tag()); };
        hooks()["b:2"] = [&](Rec& r) {
            // Recorded before the change, so b counts as played even in the case where it takes
            // itself off.
            played.push_back(r.tag());
            c.change(clips, g.rt->stage());
        };
        g.rt->runFor(62.5);
        EXPECT_EQ(joined(played), c.played);
        EXPECT_FALSE(clips["e"]->started()) << "made part of the tree during the event: set up at the next";
    }
}

TEST_F(Timeline, APlayingClipLoopsAndRunsEachFrameScriptEveryTime) {
    auto two = onStage("Tl_Other");
    auto one = onStage("Tl_One");
    // The first of the five events sets both clips up; the other four take Tl_Other through 2, 1,
    // 2, 1. Tl_One has a single frame and never enters another, so its script runs once although
    // it still counts as playing.
    rt->runFor(62.5 * 5);
    EXPECT_EQ(joined(events()), "Tl_Other:1 Tl_One:1 Tl_Other:2 Tl_Other:1 Tl_Other:2 Tl_Other:1");
    EXPECT_TRUE(one->isPlaying());
}

TEST_F(Timeline, ASetUpThatStopsItsClipHoldsItOnFrameOne) {
    // The stop comes from inside the set-up script and must outlast it: none of the seven frame
    // events after the set-up may advance the clip.
    hooks()["Tl_Clip:1"] = [](Rec& r) { r.stop(); };
    auto c = onStage("Tl_Clip");
    rt->runFor(500);
    EXPECT_EQ(joined(events()), "Tl_Clip:1");
    EXPECT_EQ(c->currentFrame(), 1);
}

}  // namespace
