/*
 * Tries the small shared mechanisms on their own, against a hand-written symbol library and
 * without the game's root clip. The fixture loads that library and builds a runtime on it with a
 * fixed random seed, and the tests move time forward with runFor. Digit tests begin with holder(),
 * which has put its clips on the stage and let their set-up pass, then read the result back as
 * frame numbers. Pure number functions are checked from tables and need no runtime.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/library.h"
#include "engine/runtime.h"
#include "root/clip_kinds.h"
#include "root/flower_shower.h"
#include "root/mechanisms.h"

using namespace wb;

namespace {

// Inline symbols: a holder with three counter places of each kind and two clock places.
const char* kDigits = R"({"symbols":{
  "CountScorePlayMc_99": {"frames": 11, "art": [{"frames":[2,11], "shapes":[{"rect":[0,0,20,30],"fill":"#FFFFFF"}]}]},
  "CountScorePlayMc2_98": {"frames": 11, "art": [{"frames":[2,11], "shapes":[{"rect":[0,0,20,30],"fill":"#FFFFFF"}]}]},
  "ClockDigit": {"frames": 10},
  "Holder": {"children": [
     {"name":"n1","symbol":"CountScorePlayMc_99"},{"name":"n2","symbol":"CountScorePlayMc_99"},
     {"name":"n3","symbol":"CountScorePlayMc_99"},
     {"name":"m1","symbol":"CountScorePlayMc2_98"},{"name":"m2","symbol":"CountScorePlayMc2_98"},
     {"name":"t1","symbol":"ClockDigit"},{"name":"t2","symbol":"ClockDigit"}]},
  "FlowerShowerMcAni_227": {"frames": 5},
  "FlowerShowerMc": {"frames": 2, "children":[{"name":"flowerMc","symbol":"FlowerShowerMcAni_227","frames":[1,2]}]},
  "Runner": {},
  "Score10Mc": {"frames": 5, "art":[{"frames":[1,5],"shapes":[{"rect":[0,0,10,10]}]}]}
}})";

// lib stands before rt so that it is destroyed after it: clips are built from pointers into the
// library, as the ClipInit of the flower test shows.
struct Mech : ::testing::Test {
    Library lib;
    std::unique_ptr<Runtime> rt;
    void SetUp() override {
        lib.loadJsonText(kDigits, "inline.json");
        rt = std::make_unique<Runtime>(lib, std::make_unique<NullMixer>());
        rt->trace().setEcho(false);
        rt->random().seed(3);
    }
    std::shared_ptr<Clip> holder() {
        auto h = rt->create("Holder");
        rt->stage().addChild(h);
        rt->runFor(62.5);  // set-up of the digits
        return h;
    }
};

int frameOf(Clip& h, const char* n) { return h.childByName(n)->currentFrame(); }

}  // namespace

TEST(CommaGrouped, GroupsInThrees) {
    struct Case {
        int64_t n;
        const char* text;
    } cases[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {2500, "2,500"}, {1234567, "1,234,567"}};
    for (auto& c : cases) EXPECT_EQ(commaGrouped(c.n), c.text) << c.n;
}

TEST(Unlock, ThresholdsAndCatchUp) {
    EXPECT_EQ(unlockThreshold(0), 1000);
    EXPECT_EQ(unlockThreshold(1), 2500);
    EXPECT_EQ(unlockThreshold(14), 67500);
    // A total equal to the threshold is enough: 999 stays at level 0, 1000 gives 1. Level 15 is
    // passed over: 67500 meets the threshold of level 14 and lands on 16, and a stored 15 becomes
    // 16 even with a total of 0.
    struct Case {
        int level;
        int64_t total;
        int expected;
    } cases[] = {{0, 999, 0},   {0, 1000, 1},   {0, 2500, 2},   {0, 67499, 14},
                 {0, 67500, 16}, {14, 67500, 16}, {15, 0, 16},    {5, 0, 5} /* never falls */};
    for (auto& c : cases) EXPECT_EQ(caughtUpUnlockLevel(c.level, c.total), c.expected) << c.level << " " << c.total;
}

// Place 1 is the ones, and digit d stands on frame d + 2 because frame 1 is the blank: 10 gives
// frames 2 and 3, 7 gives 9. Without the call to blankDigits, 7 shown after 10 would read as 17.
TEST_F(Mech, DigitStripSetsOnlyThePlacesOfTheNumber) {
    auto h = holder();
    showDigits(*h, "n", 10);
    EXPECT_EQ(frameOf(*h, "n1"), 2);  // digit 0
    EXPECT_EQ(frameOf(*h, "n2"), 3);  // digit 1
    EXPECT_EQ(frameOf(*h, "n3"), 1);  // untouched, blank
    showDigits(*h, "n", 7);
    EXPECT_EQ(frameOf(*h, "n1"), 9);
    EXPECT_EQ(frameOf(*h, "n2"), 3) << "a shrinking number leaves the higher place as it was";
    blankDigits(*h, "n", 2);
    EXPECT_EQ(frameOf(*h, "n2"), 1);
}

TEST_F(Mech, DigitStripCapsAtAllNinesOnThePlacesThereAre) {
    auto h = holder();
    showDigits(*h, "n", 12345);
    EXPECT_EQ(frameOf(*h, "n1"), 11);
    EXPECT_EQ(frameOf(*h, "n2"), 11);
    EXPECT_EQ(frameOf(*h, "n3"), 11);
}

TEST_F(Mech, ClockAlwaysShowsTwoPlaces) {
    auto h = holder();
    // Clock digits have no blank frame, so digit d is on frame d + 1: 60 gives 1 and 7, and 9 is
    // shown as 09 with the tens on frame 1.
    struct Case {
        int v, ones, tens;
    } cases[] = {{60, 1, 7}, {59, 10, 6}, {9, 10, 1}, {0, 1, 1}};
    for (auto& c : cases) {
        showClockDigits(*h, "t", c.v);
        EXPECT_EQ(frameOf(*h, "t1"), c.ones) << c.v;
        EXPECT_EQ(frameOf(*h, "t2"), c.tens) << c.v;
    }
}

TEST_F(Mech, CounterDigitPopsOnlyOnAChangedDigit) {
    auto h = holder();
    Clip* d = h->childByName("n1");
    d->gotoAndStop(5);
    rt->runFor(62.5 * 2);
    EXPECT_NE(d->scaleX, 1.0) << "a new digit wobbles";
    // The wait has to outlast the wobble, or what is left of it would fail the check after the
    // repeated digit.
    rt->runFor(1500);
    EXPECT_DOUBLE_EQ(d->scaleX, 1.0) << "the wobble settles";
    d->gotoAndStop(5);
    rt->runFor(62.5 * 2);
    EXPECT_DOUBLE_EQ(d->scaleX, 1.0) << "the same digit again does not pop";
}

TEST_F(Mech, SecondCounterKindHidesTheFirstZeroAfterItsBlank) {
    auto h = holder();
    Clip* m = h->childByName("m1");
    EXPECT_FALSE(m->visible) << "hidden on its blank frame";
    m->gotoAndStop(2);  // digit 0 straight after the blank frame
    EXPECT_FALSE(m->visible);
    m->gotoAndStop(4);  // digit 2
    EXPECT_TRUE(m->visible);
    m->gotoAndStop(2);  // a later 0 shows
    EXPECT_TRUE(m->visible);
    // A second clip is needed here, since m1 has already left its blank frame and the hiding rule
    // applies only straight after it.
    Clip* m2 = h->childByName("m2");
    m2->gotoAndStop(7);
    EXPECT_TRUE(m2->visible) << "any other digit shows at once";
}

TEST_F(Mech, BagsDrawEveryValueOnceAndNeverRepeatAcrossARefill) {
    std::vector<int> all;
    for (int i = 1; i <= 46; ++i) all.push_back(i);
    for (int round = 0; round < 20; ++round) {
        ShuffleBag<int> bag(all, ShuffleBag<int>::Refill::LessDrawn);
        std::set<int> seen;
        int last = 0;
        for (int i = 0; i < 46; ++i) {
            last = bag.draw(rt->random());
            seen.insert(last);
        }
        // 46 different values in 46 draws means none came twice. The 46th draw also refills the
        // bag at once, without its own value, so the 47th cannot repeat it; several rounds are run
        // because a repeat would otherwise show up only by chance.
        EXPECT_EQ(seen.size(), 46u);
        EXPECT_EQ(bag.values().size(), 45u) << "refilled less the value just drawn";
        EXPECT_NE(bag.draw(rt->random()), last);
    }
}

TEST_F(Mech, MoveTimeBagDrawsItsOpeningValueFirst) {
    auto bag = ShuffleBag<double>::withOpening(0.5, {1.0, 1.5, 2.0});
    EXPECT_EQ(bag.draw(rt->random()), 0.5);
    std::multiset<double> next;
    for (int i = 0; i < 3; ++i) next.insert(bag.draw(rt->random()));
    EXPECT_EQ(next, (std::multiset<double>{1.0, 1.5, 2.0}));
}

TEST_F(Mech, FlowersAlternateSidesRightFirst) {
    struct RunnerClip : Clip {
        using Clip::Clip;
        FlowerShower shower;
    };
    auto runner = std::make_shared<RunnerClip>(ClipInit{rt.get(), &lib.get("Runner")});
    rt->stage().addChild(runner);
    runner->shower.start(*runner, *runner);
    // Six periods of 231 ms and 1 ms more give exactly six flowers, so the first comes after a
    // full period and not at the start.
    rt->runFor(231 * 6 + 1);
    ASSERT_EQ(runner->numChildren(), 6);
    for (int i = 0; i < 6; ++i) {
        double x = runner->childAt(i)->x;
        if (i % 2 == 0) EXPECT_GT(x, 400) << i;
        else EXPECT_LE(x, 400) << i;
    }
    runner->shower.stop();
    rt->runFor(1000);
    EXPECT_EQ(rt->pendingTimers(), 0);
}

TEST_F(Mech, FlowerLookIsNeverZeroAndAFallEndsTheFlower) {
    rt->random().script({0.0, 0.5});  // look ceil(0 x 4) = 0 would be no look; drift 0
    auto f = rt->create("FlowerShowerMc");
    f->x = 100;
    rt->stage().addChild(f);
    rt->runFor(62.5);
    EXPECT_EQ(f->childByName("flowerMc")->currentFrame(), 1);
    EXPECT_DOUBLE_EQ(f->rotation(), 0) << "drift 0 falls without rotation";
    // The test gives up its own reference, so expired() turns true only when the stage has let go
    // of the flower as well.
    std::weak_ptr<Clip> w = f;
    f.reset();
    rt->runFor(62.5 * 70);
    EXPECT_TRUE(w.expired()) << "a flower below y 500 removes itself";
}

TEST_F(Mech, LoopingAnimatorTakenOffTheStageStopsTicking) {
    auto a = std::dynamic_pointer_cast<LoopingAnimator>(rt->create("Score10Mc"));
    ASSERT_TRUE(a);
    rt->stage().addChild(a);
    rt->runFor(62.5);
    EXPECT_EQ(a->currentFrame(), 2);
    rt->runFor(66 * 3);
    // Score10Mc has five frames, but the check accepts 2 and 3 only; a run on to 4 or 5 fails.
    EXPECT_TRUE(a->currentFrame() == 2 || a->currentFrame() == 3);
    a->removeFromParent();  // still held here, but off the stage
    int frame = a->currentFrame();
    rt->runFor(66 * 4);
    EXPECT_EQ(a->currentFrame(), frame);
    EXPECT_FALSE(a->ticking());
}
