// Frame handlers: run once a frame event in the order added; one-shot; added once; safe to
// add and remove while they are being dispatched.
#include <gtest/gtest.h>

#include "test_support.h"

using namespace wbtest;

namespace {

const bool kRegistered = registerAs<Act>({"Fh_Act"});

const char* kLib = R"({"symbols":{"Fh_Act": {}}})";

// Two clips on the stage, x above y.
struct Two : Fixture {
    std::shared_ptr<Act> x, y;
    Two() : Fixture(kLib) {
        x = onStage<Act>("Fh_Act");
        y = onStage<Act>("Fh_Act");
        x->setName("x");
        y->setName("y");
    }
    // Runs n frame events and returns what was noted, one "|" between frame events.
    std::string frames(int n) {
        std::string out;
        for (int i = 0; i < n; ++i) {
            events().clear();
            rt->runFor(62.5);
            out += (i ? " | " : "") + joined(events());
        }
        return out;
    }
};

struct Handlers : ::testing::Test, Two {
    void SetUp() override { ASSERT_TRUE(kRegistered); }
};

TEST_F(Handlers, HandlersRunEveryFrameInTheOrderAdded) {
    y->a = [] { note("y.a"); };
    x->a = [] { note("x.a"); };
    x->b = [] { note("x.b"); };
    y->addFrameHandler(y.get(), &Act::runA);
    x->addFrameHandler(x.get(), &Act::runA);
    x->addFrameHandler(x.get(), &Act::runB);
    x->addFrameHandler(x.get(), &Act::runA);  // the same handler again: added once
    EXPECT_EQ(frames(2), "y.a x.a x.b | y.a x.a x.b");
    x->removeFrameHandler(x.get(), &Act::runA);
    EXPECT_EQ(frames(1), "y.a x.b");
    EXPECT_TRUE(x->hasFrameHandlers());
    x->removeAllFrameHandlers();
    EXPECT_FALSE(x->hasFrameHandlers());
    EXPECT_EQ(frames(1), "y.a");
}

TEST_F(Handlers, AOneShotHandlerRunsOnce) {
    x->a = [] { note("once"); };
    x->addFrameHandlerOnce(x.get(), &Act::runA);
    EXPECT_EQ(frames(3), "once |  | ");
    EXPECT_FALSE(x->hasFrameHandlers());
}

// A handler may remove itself, an earlier or a later one, or add handlers, while handlers are
// dispatched. Removed ones that have not run yet do not run; added ones first run at the next
// frame event.
struct DispatchCase {
    const char* name;
    std::function<void(Two&)> during;  // run by x.a
    const char* seen;
};

TEST_F(Handlers, AddingAndRemovingDuringDispatchIsSafe) {
    const DispatchCase cases[] = {
        {"a handler removes itself", [](Two& h) { h.x->removeFrameHandler(h.x.get(), &Act::runA); },
         "y.a x.a x.b y.b | y.a x.b y.b"},
        {"a handler removes a later one", [](Two& h) { h.y->removeFrameHandler(h.y.get(), &Act::runB); },
         "y.a x.a x.b | y.a x.a x.b"},
        {"a handler removes an earlier one", [](Two& h) { h.y->removeFrameHandler(h.y.get(), &Act::runA); },
         "y.a x.a x.b y.b | x.a x.b y.b"},
        {"a handler removes every handler of a clip", [](Two& h) { h.y->removeAllFrameHandlers(); },
         "y.a x.a x.b | x.a x.b"},
        {"a handler adds one", [](Two& h) { h.y->addFrameHandler(h.y.get(), &Act::runC); },
         "y.a x.a x.b y.b | y.a x.a x.b y.b y.c"},
        {"a handler removes and adds itself again",
         [](Two& h) {
             h.x->removeFrameHandler(h.x.get(), &Act::runA);
             h.x->addFrameHandler(h.x.get(), &Act::runA);
         },
         "y.a x.a x.b y.b | y.a x.b y.b x.a"},
        {"a handler removes the clip of a later handler", [](Two& h) { h.y->removeFromParent(); h.y.reset(); },
         "y.a x.a x.b | x.a x.b"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Two h;
        Act* x = h.x.get();
        Act* y = h.y.get();
        bool first = true;
        auto during = c.during;
        y->a = [] { note("y.a"); };
        x->a = [&h, &first, during] {
            note("x.a");
            if (first) {
                first = false;
                during(h);
            }
        };
        x->b = [] { note("x.b"); };
        y->b = [] { note("y.b"); };
        y->c = [] { note("y.c"); };
        y->addFrameHandler(y, &Act::runA);
        x->addFrameHandler(x, &Act::runA);
        x->addFrameHandler(x, &Act::runB);
        y->addFrameHandler(y, &Act::runB);
        EXPECT_EQ(h.frames(2), c.seen);
    }
}

TEST_F(Handlers, AHandlerOfAnotherObjectStopsWhenThatObjectIsGone) {
    auto p = std::make_shared<Probe>("probe");
    x->addFrameHandler(p.get(), &Probe::hit);
    EXPECT_EQ(frames(1), "probe");
    p.reset();
    EXPECT_EQ(frames(1), "");
}

}  // namespace
