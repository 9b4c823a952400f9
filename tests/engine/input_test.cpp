// Input, app and stage services: presses, the accelerometer, the app lifecycle, trace lines,
// the random source.
#include <gtest/gtest.h>

#include <cmath>

#include "test_support.h"

using namespace wbtest;

namespace {

// A clip that notes its name when pressed, from its set-up on.
class In_Tap : public wb::Clip {
public:
    // The script bound to frame 1 puts off onPress until the clip is running and held by a
    // shared_ptr. Registering straight from the constructor is the error that In_Early provokes.
    explicit In_Tap(const wb::ClipInit& i) : Clip(i) { script(1, &In_Tap::setUp); }
    void setUp() { onPress(this, &In_Tap::pressed); }
    void pressed() { note(name()); }
};

// A clip that, wrongly, registers handlers in its constructor, before any shared owner holds
// it: those handlers could never run, so registering them is an error at once.
class In_Early : public wb::Clip {
public:
    explicit In_Early(const wb::ClipInit& i) : Clip(i) { onPress(this, &In_Early::nothing); }
    void nothing() {}
};
WB_REGISTER_CLIP_AS(In_Early, "In_Early");
WB_REGISTER_CLIP_AS(In_Tap, "In_Tap");
// Button and overlay get the In_Tap class too, so a press that reaches them notes their names just
// as the backdrop and icon do.
const bool kRegistered = registerAs<In_Tap>({"In_Button", "In_Overlay"}) && registerAs<Act>({"In_Act"});

// The icon is the 800 by 480 In_Tap scaled by 0.025, which makes it 20 by 12. With the button
// placed at (100, 100) it covers 110..130 by 110..122 on the stage, so a press at (115, 115) hits
// it and one at (150, 150) hits the button alone.
const char* kLib = R"({"symbols":{
  "In_Tap": {"art": [{"frame": 1, "shapes": [{"rect": [0, 0, 800, 480]}]}]},
  "In_Button": {"art": [{"frame": 1, "shapes": [{"rect": [0, 0, 100, 100]}]}],
                "children": [{"name": "icon", "symbol": "In_Tap", "x": 10, "y": 10, "scale": 0.025}]},
  "In_Overlay": {"takesTaps": false, "art": [{"frame": 1, "shapes": [{"rect": [0, 0, 800, 480]}]}]},
  "In_Act": {},
  "In_Early": {}
}})";

// The backdrop "back" over the whole stage, a button at (100, 100) with an icon over its
// (10..30, 10..22), and an overlay over everything that takes no taps.
struct Scene : Fixture {
    std::shared_ptr<wb::Clip> back, button, overlay;
    std::shared_ptr<Probe> stageProbe = std::make_shared<Probe>("stage");
    Scene() : Fixture(kLib) {
        back = onStage("In_Tap");
        back->setName("back");
        button = onStage("In_Button");
        button->setName("button");
        button->x = button->y = 100;
        overlay = onStage("In_Overlay");
        overlay->setName("overlay");
        rt->onStagePress(stageProbe.get(), &Probe::hit);
        // One frame period lets the frame 1 scripts run, and with them In_Tap::setUp. Without it
        // the clips would have no press handlers yet and only the stage probe would answer.
        rt->runFor(62.5);
    }
};

// setUp changes a freshly built Scene before the press at stage point (x, y). The chain lists the
// expected notes in order, the clip that was hit first; an empty chain means that not even the
// stage handler runs.
struct PressCase {
    const char* name;
    std::function<void(Scene&)> setUp;
    double x, y;
    const char* chain;
};

TEST(Input, APressGoesToTheTopmostClipThatTakesTapsAndBubblesUp) {
    ASSERT_TRUE(kRegistered);
    auto none = [](Scene&) {};
    // The stage's edges belong to it: (0, 0) and (800, 480) reach the backdrop, while 800.5 and
    // 480.5 are outside. A chain climbs through parents only, so the overlay's press goes on to
    // the stage and not to the button lying beneath it.
    const PressCase cases[] = {
        {"on the icon: the icon, its holder, the stage", none, 115, 115, "icon button stage"},
        {"on the button beside its icon", none, 150, 150, "button stage"},
        {"on the backdrop only", none, 500, 300, "back stage"},
        {"a hidden button lets the press through", [](Scene& s) { s.button->visible = false; }, 150, 150,
         "back stage"},
        {"a button that takes no taps lets it through, icon and all",
         [](Scene& s) { s.button->setTakesTaps(false); }, 115, 115, "back stage"},
        {"the overlay, once it takes taps, catches everything", [](Scene& s) { s.overlay->setTakesTaps(true); }, 115,
         115, "overlay stage"},
        {"nothing under the press: only the stage", [](Scene& s) { s.back->removeFromParent(); }, 500, 300,
         "stage"},
        {"the top left corner of the stage", none, 0, 0, "back stage"},
        {"the bottom right corner of the stage", none, 800, 480, "back stage"},
        {"left of the stage is ignored", none, -1, 10, ""},
        {"right of the stage is ignored", none, 800.5, 10, ""},
        {"below the stage is ignored", none, 10, 480.5, ""},
        {"above the stage is ignored", none, 10, -0.5, ""},
        {"a point that is no number is ignored", none, std::nan(""), 10, ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own Scene, because setUp hides, removes or reconfigures clips for
        // good.
        Scene s;
        c.setUp(s);
        events().clear();
        wb::Clip* hit = s.rt->press(c.x, c.y);
        EXPECT_EQ(joined(events()), c.chain);
        std::string first = c.chain;
        // Takes the first word of the chain: "icon button stage" gives "icon". With no space, find
        // returns npos and substr keeps the whole text, so "stage" stays "stage" and an empty
        // chain stays empty.
        first = first.substr(0, first.find(' '));
        // press returns the clip that was hit, so it gives null both for an ignored point and for
        // a press that only the stage hears.
        if (first.empty() || first == "stage") {
            EXPECT_EQ(hit, nullptr);
        } else {
            ASSERT_NE(hit, nullptr);
            EXPECT_EQ(hit->name(), first);
        }
    }
}

TEST(Input, PressHandlersAreAddedOnceAndCanBeRemoved) {
    Scene s;
    // The Scene constructor has already registered this same owner and method, so the press below
    // must note "stage" once, not twice.
    s.rt->onStagePress(s.stageProbe.get(), &Probe::hit);
    events().clear();
    s.rt->press(500, 300);
    EXPECT_EQ(joined(events()), "back stage");
    // removePress takes the owner with a method of its class, hence the cast from wb::Clip. It is
    // valid because the symbol In_Tap is registered with the class In_Tap.
    auto* back = static_cast<In_Tap*>(s.back.get());
    back->removePress(back, &In_Tap::pressed);
    EXPECT_FALSE(back->hasPressHandlers());
    events().clear();
    s.rt->press(500, 300);
    EXPECT_EQ(joined(events()), "stage");
}

TEST(Input, AHandlerRegisteredInAConstructorIsAClearError) {
    Fixture f(kLib);
    // Only std::logic_error is caught. An exception of another type leaves the test body and is
    // reported by gtest as a failure.
    try {
        f.rt->create("In_Early");
        ADD_FAILURE() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("constructor"), std::string::npos) << e.what();
    }
}

struct Accel : ::testing::Test, Fixture {
    Accel() : Fixture(kLib) {}
    std::shared_ptr<Probe> owner = std::make_shared<Probe>("owner");
    // Pairs the runtime clock in microseconds at delivery with the reading delivered.
    std::vector<std::pair<int64_t, wb::AccelReading>> got;
    void listen() {
        // The owner is only the key and the lifetime of the handler; the lambda itself writes to
        // the fixture. That lets a test drop the owner and still look at what was received.
        rt->accelerometer().onUpdate(owner.get(), [this](wb::AccelReading r) { got.push_back({rt->nowUs(), r}); });
    }
};

TEST_F(Accel, UpdatesComeAtTheRequestedIntervalOnTheClock) {
    auto& acc = rt->accelerometer();
    EXPECT_TRUE(acc.isSupported());
    EXPECT_EQ(acc.requestedUpdateInterval(), 33);
    acc.setReading({0.5, -0.25, 1});
    listen();
    rt->runFor(1000);
    // At the default interval of 33 ms, 1000 ms holds 30 whole intervals (30 * 33 = 990), so the
    // last update comes at 990000 microseconds.
    ASSERT_EQ(got.size(), 30u);
    EXPECT_EQ(got[0].first, 33000);
    EXPECT_EQ(got[29].first, 990000);
    EXPECT_EQ(got[0].second.x, 0.5);
    EXPECT_EQ(got[0].second.y, -0.25);
    EXPECT_EQ(got[0].second.z, 1);
    acc.setRequestedUpdateInterval(100);
    got.clear();
    rt->runFor(1000);
    // Ten intervals of 100 ms fit into the run, but the new interval starts partway through an old
    // one. The range leaves open where the first update falls.
    EXPECT_GE(got.size(), 9u);
    EXPECT_LE(got.size(), 10u);
}

TEST_F(Accel, ScriptedReadingsAreDeliveredInTurnAndTheLastOneStays) {
    auto& acc = rt->accelerometer();
    acc.script({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    listen();
    // Five updates for three scripted readings: the fourth and fifth must repeat the last one.
    rt->runFor(33 * 5);
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].second.x, 1);
    EXPECT_EQ(got[1].second.y, 1);
    EXPECT_EQ(got[2].second.z, 1);
    EXPECT_EQ(got[4].second.z, 1);
    EXPECT_EQ(acc.reading().z, 1);
}

TEST_F(Accel, AHandlerIsAddedOnceAndEndsWhenRemovedOrWhenItsOwnerIsGone) {
    listen();
    listen();  // the same owner again: replaces, does not double
    rt->runFor(33);
    EXPECT_EQ(got.size(), 1u);
    EXPECT_EQ(rt->accelerometer().handlerCount(), 1);
    rt->accelerometer().removeUpdate(owner.get());
    // Long enough for three updates at 33 ms, so an unchanged count shows that the handler is
    // really gone.
    rt->runFor(100);
    EXPECT_EQ(got.size(), 1u);
    listen();
    owner.reset();
    rt->runFor(100);
    EXPECT_EQ(got.size(), 1u);
    EXPECT_EQ(rt->accelerometer().handlerCount(), 0);
}

TEST_F(Accel, AnUnsupportedAccelerometerDeliversNothing) {
    rt->accelerometer().setSupported(false);
    EXPECT_FALSE(rt->accelerometer().isSupported());
    listen();
    rt->runFor(1000);
    EXPECT_TRUE(got.empty());
}

TEST(App, ActivateAndDeactivateReachTheirHandlersOnce) {
    Fixture f(kLib);
    auto a = f.onStage<Act>("In_Act");
    a->a = [] { note("activate"); };
    a->b = [] { note("deactivate"); };
    auto& app = f.rt->app();
    app.onActivate(a.get(), &Act::runA);
    app.onActivate(a.get(), &Act::runA);
    app.onDeactivate(a.get(), &Act::runB);
    EXPECT_EQ(app.activateHandlers(), 1);
    app.deactivate();
    app.activate();
    EXPECT_EQ(joined(events()), "deactivate activate");
    app.removeActivate(a.get(), &Act::runA);
    app.activate();
    // The events are not cleared after the first check, so the same text again means that the
    // second activate() noted nothing.
    EXPECT_EQ(joined(events()), "deactivate activate");
    EXPECT_FALSE(app.exitRequested());
    app.exit();
    EXPECT_TRUE(app.exitRequested());
    app.setKeepAwake(true);
    EXPECT_TRUE(app.keepAwake());
}

TEST(App, TraceLinesGoToStandardErrorWithATimestampAndCanBeCaptured) {
    Fixture f(kLib);
    f.rt->runFor(1500);
    // The line is looked for on standard error, so echo has to be on before it is traced. The 1500
    // ms run above gives the timestamp 1.500, in seconds.
    f.rt->trace().setEcho(true);
    ::testing::internal::CaptureStderr();
    f.rt->traceLine("hello there");
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("1.500"), std::string::npos) << err;
    EXPECT_NE(err.find("hello there"), std::string::npos) << err;
    EXPECT_LT(err.find("1.500"), err.find("hello there"));
    EXPECT_TRUE(f.rt->trace().contains("hello"));
    ASSERT_EQ(f.rt->trace().lines().size(), 1u);
    f.rt->trace().clear();
    EXPECT_FALSE(f.rt->trace().contains("hello"));
}

TEST(App, TheRandomSourceIsSeededUniformAndScriptable) {
    Fixture f(kLib), g(kLib);
    f.rt->random().seed(9);
    g.rt->random().seed(9);
    // Each bound starts at the opposite end of the range, so the first draw replaces both.
    double lo = 1, hi = 0;
    for (int i = 0; i < 1000; ++i) {
        double a = f.rt->r();
        // r() and random().next() draw from the same kind of sequence: with equal seeds the two
        // runtimes must agree at each step.
        EXPECT_EQ(a, g.rt->random().next());
        EXPECT_GE(a, 0);
        EXPECT_LT(a, 1);
        lo = std::min(lo, a);
        hi = std::max(hi, a);
    }
    // A uniform source misses the lowest hundredth in 1000 draws with a chance of 0.99^1000, about
    // 0.00004. The fixed seed makes the outcome the same on each run.
    EXPECT_LT(lo, 0.01);
    EXPECT_GT(hi, 0.99);
    f.rt->random().script({0.25, 0.75});
    EXPECT_EQ(f.rt->r(), 0.25);
    EXPECT_EQ(f.rt->r(), 0.75);
    // Both runtimes have taken 1000 seeded draws here. They agree only if the two scripted values
    // did not use up draws of the seeded sequence.
    EXPECT_EQ(f.rt->r(), g.rt->r());  // back to the seeded source
    f.rt->collectGarbage();          // a no-op
}

}  // namespace
