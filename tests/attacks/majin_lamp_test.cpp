// The majin lamp's genie: its rhythm in and out of the lamp, and its hidden hit areas.
#include <gtest/gtest.h>

#include "attack_fixture.h"
#include "attacks/majin_lamp/majin_lamp.h"

using namespace wbtest;
using namespace wb;

namespace {

// A lamp walking in from x -108 on the ground line, as a party puts it.
struct Lamp : PlayGame {
    std::shared_ptr<MajinLampMc> lamp;
    MajinLampMcAni_273* genie = nullptr;
    Lamp() : PlayGame(7) {
        runTo(6000);
        lamp = rt->create<MajinLampMc>("MajinLampMc");
        lamp->x = -108;
        lamp->y = 468;
        play->addAtAnchor(lamp, play->groundMc(), 1);
        genie = dynamic_cast<MajinLampMcAni_273*>(lamp->shotMc());
    }
};

// Frame by frame: in and out of the lamp. The first stay in the lamp lasts one frame (the wait
// drawn there later finds the genie out and changes nothing); every later one lasts a drawn 0.2,
// 0.4 or 0.6 s, each three a shuffle; each stay out lasts 1 s. Once the genie's own lifetime is
// over it stays out until the lamp's exit ends and both are gone.
TEST(MajinLamp, TheGenieComesOutAtOnceThenKeepsItsRhythmAndStaysOutAtTheEnd) {
    Lamp g;
    ASSERT_NE(g.genie, nullptr);
    struct Stay {
        std::string frame;
        uint64_t fromEvent;
        double fromMs;
    };
    std::vector<Stay> stays;
    uint64_t lampStart = 0;
    std::weak_ptr<Clip> gone = g.lamp;
    Clip* genie = g.genie;
    g.lamp.reset();
    uint64_t seen = g.rt->frameEvents();
    g.rt->runUntil(
        [&] {
            if (gone.expired()) return true;
            if (g.rt->frameEvents() == seen) return false;
            seen = g.rt->frameEvents();
            std::string f = genie->currentFrameLabel();
            if (f == "1" && !lampStart) lampStart = seen;
            if (stays.empty() || stays.back().frame != f) stays.push_back({f, seen, g.rt->nowMs()});
            return false;
        },
        16000);
    ASSERT_TRUE(gone.expired());
    ASSERT_GE(stays.size(), 8u);
    EXPECT_EQ(stays[0].frame, "1");
    EXPECT_EQ(stays[1].frame, "2");
    EXPECT_EQ(stays[2].frame, "3");
    EXPECT_EQ(stays[1].fromEvent, stays[0].fromEvent + 1) << "frame 1 plays on";
    EXPECT_EQ(stays[2].fromEvent, stays[1].fromEvent + 1) << "the first stay in the lamp lasts one frame";
    // The lamp's exit sends the genie to its end frame, and both are gone one frame later.
    ASSERT_EQ(stays.back().frame, "4");
    const Stay& last = stays[stays.size() - 2];
    EXPECT_EQ(last.frame, "3") << "out at the end";
    EXPECT_LT(last.fromMs - stays[0].fromMs, 11500 + 600 + 62.5) << "out at the latest when its last wait ends";
    std::vector<double> waits;
    for (size_t i = 2; i + 2 < stays.size(); ++i) {
        double lasted = stays[i + 1].fromMs - stays[i].fromMs;
        if (stays[i].frame == "3") EXPECT_NEAR(lasted, 1000, 62.5 + 1e-6) << "stay out " << i;
        else waits.push_back(lasted);
    }
    // The first pass used up the first wait drawn: the later waits finish its three, then come
    // three by three.
    ASSERT_GE(waits.size(), 8u);
    EXPECT_NE(std::lround(waits[0] / 200.0), std::lround(waits[1] / 200.0));
    for (size_t i = 2; i + 3 <= waits.size(); i += 3) {
        std::vector<int> three;
        for (size_t k = i; k < i + 3; ++k) three.push_back(static_cast<int>(std::lround(waits[k] / 200.0)));
        std::sort(three.begin(), three.end());
        EXPECT_EQ(three, (std::vector<int>{1, 2, 3})) << "waits " << i << ".." << i + 2;
    }
    for (double w : waits) EXPECT_NEAR(w, 200 * std::lround(w / 200.0), 62.5 + 1e-6);
}

// Hidden in the lamp, the hit areas still score where they stand.
TEST(MajinLamp, TheGenieScoresWhileInTheLamp) {
    static_assert(MajinLampMcAni_273::kScoresInLamp);
    Lamp g;
    HitLog log(*g.rt);
    g.runTo(6500);
    g.lamp->cancelTweens();  // the lamp stands where the test puts it
    Clip* target = g.play->targetMc();
    bool hitInLamp = false;
    g.rt->runUntil(
        [&] {
            // The raised paw's area (64 + 30 ahead of the lamp) under the main target.
            g.lamp->scaleX = 1;
            g.lamp->x = target->x - 94;
            if (!log.hits.empty() && g.genie->currentFrameLabel() == "2") hitInLamp = true;
            log.hits.clear();
            return hitInLamp;
        },
        5000);
    EXPECT_TRUE(hitInLamp);
    EXPECT_FALSE(g.genie->childByName("hitMc2")->visible);
}

}  // namespace
