// Sound: library sounds by name, channels with their own volume and stop, the global volume,
// loops, generation-checked channel handles, and the headless mixer's record.
#include <gtest/gtest.h>

#include <climits>

#include "test_support.h"

using namespace wbtest;

namespace {

const char* kLib = R"({"symbols":{
  "Sd_A": {"kind": "sound", "recipe": {}},
  "Sd_B": {"kind": "sound", "recipe": {}},
  "Sd_Clip": {}
}})";

// A runtime whose null mixer has `slots` slots; Sd_A lasts 100 ms, Sd_B 1 s.
struct Sounds : ::testing::Test {
    wb::Library lib;
    std::unique_ptr<wb::Runtime> rt;
    wb::NullMixer* mixer = nullptr;
    void make(int slots) {
        auto m = std::make_unique<wb::NullMixer>(slots);
        mixer = m.get();
        m->setLength("Sd_A", 100000);
        m->setLength("Sd_B", 1000000);
        rt = std::make_unique<wb::Runtime>(lib, std::move(m));
        rt->trace().setEcho(false);
    }
    void SetUp() override {
        lib.loadJsonText(kLib, "sounds.json");
        make(8);
    }
};

TEST_F(Sounds, ASoundIsMadeBySymbolNameAndAnUnknownNameIsAnError) {
    EXPECT_EQ(rt->makeSound("Sd_A").symbol(), "Sd_A");
    for (const char* bad : {"Sd_Nope", "Sd_Clip", ""}) {
        try {
            rt->makeSound(bad);
            ADD_FAILURE() << bad;
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find("'" + std::string(bad) + "'"), std::string::npos) << e.what();
        }
    }
}

TEST_F(Sounds, TheHeadlessMixerRecordsWhatWasPlayed) {
    auto a = rt->makeSound("Sd_A");
    auto b = rt->makeSound("Sd_B");
    a.play();
    rt->runFor(250);
    b.play(3, 0.5);
    a.play(wb::kLoopForever, 0);
    auto& log = rt->sound().played();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].symbol, "Sd_A");
    EXPECT_EQ(log[0].volume, 1);
    EXPECT_EQ(log[0].loops, 0);
    EXPECT_EQ(log[0].timeUs, 0);
    EXPECT_EQ(log[1].symbol, "Sd_B");
    EXPECT_EQ(log[1].volume, 0.5);
    EXPECT_EQ(log[1].loops, 3);
    EXPECT_EQ(log[1].timeUs, 250000);
    EXPECT_EQ(log[2].loops, wb::kLoopForever);
    rt->sound().clearLog();
    EXPECT_TRUE(rt->sound().played().empty());
}

TEST_F(Sounds, AChannelHasItsOwnVolumeAndStop) {
    auto a = rt->makeSound("Sd_B");
    auto one = a.play(0, 0.8);
    auto two = a.play(0, 0.3);
    EXPECT_TRUE(one.playing());
    EXPECT_EQ(one.volume(), 0.8);
    EXPECT_EQ(mixer->slotVolume(0), 0.8);
    EXPECT_EQ(mixer->slotVolume(1), 0.3);
    one.setVolume(0.1);
    EXPECT_EQ(one.volume(), 0.1);
    EXPECT_EQ(mixer->slotVolume(0), 0.1);
    EXPECT_EQ(mixer->slotVolume(1), 0.3);
    one.stop();
    EXPECT_FALSE(one.playing());
    EXPECT_TRUE(two.playing());
    one.stop();  // stopping twice is harmless
    EXPECT_TRUE(two.playing());
}

TEST_F(Sounds, TheGlobalVolumeAppliesAtOnce) {
    auto ch = rt->makeSound("Sd_B").play(wb::kLoopForever);
    rt->sound().setGlobalVolume(0);
    EXPECT_EQ(rt->sound().globalVolume(), 0);
    EXPECT_EQ(mixer->globalVolume(), 0);
    EXPECT_TRUE(ch.playing());  // muted, not stopped
    rt->sound().setGlobalVolume(1);
    EXPECT_EQ(mixer->globalVolume(), 1);
}

struct LoopCase {
    const char* name;
    int loops;
    double checkMs;
    bool playing;
};

// Sd_A lasts 100 ms. 0 and 1 both play once; a huge count plays for ever.
TEST_F(Sounds, LoopsRepeatTheSoundAndAHugeCountLoopsForever) {
    const LoopCase cases[] = {
        {"0 plays once", 0, 90, true},
        {"0 plays once, then ends", 0, 110, false},
        {"1 plays once", 1, 110, false},
        {"3 plays three times", 3, 290, true},
        {"3 plays three times, then ends", 3, 310, false},
        {"kLoopForever", wb::kLoopForever, 3600000, true},
        {"the largest int", INT_MAX, 3600000, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        make(8);
        auto ch = rt->makeSound("Sd_A").play(c.loops);
        rt->runFor(c.checkMs);
        EXPECT_EQ(ch.playing(), c.playing);
    }
}

// A handle whose sound has ended never touches the sound that now uses its slot.
TEST_F(Sounds, AHandleOfAnEndedSoundNeverStopsTheSoundThatReusedItsSlot) {
    make(1);
    auto old = rt->makeSound("Sd_A").play(0, 0.9);
    rt->runFor(200);  // Sd_A has ended; its slot is free
    EXPECT_FALSE(old.playing());
    auto now = rt->makeSound("Sd_B").play(0, 0.4);
    ASSERT_TRUE(now.playing());
    old.stop();
    old.setVolume(0.05);
    EXPECT_TRUE(now.playing());
    EXPECT_EQ(mixer->slotVolume(0), 0.4);
}

TEST_F(Sounds, WithNoFreeSlotPlayReturnsAnInertChannel) {
    make(2);
    auto s = rt->makeSound("Sd_B");
    auto one = s.play(wb::kLoopForever), two = s.play(wb::kLoopForever);
    auto none = s.play(0, 0.5);
    EXPECT_FALSE(none.playing());
    none.setVolume(0.2);
    none.stop();
    EXPECT_TRUE(one.playing());
    EXPECT_TRUE(two.playing());
    EXPECT_EQ(mixer->slotVolume(0), 1);
    EXPECT_EQ(mixer->slotVolume(1), 1);
    // A default sound and a default channel are inert too.
    wb::Sound nothing;
    EXPECT_FALSE(nothing.play().playing());
    wb::SoundChannel idle;
    idle.stop();
    EXPECT_FALSE(idle.playing());
}

// A prepared sound: its channel is started and stopped at once, so that its owner can stop it
// before each new play.
TEST_F(Sounds, PreparedSoundsWork) {
    make(2);
    auto chime = rt->makeSound("Sd_A");
    auto ch = chime.play();
    ch.stop();
    EXPECT_FALSE(ch.playing());
    auto music = rt->makeSound("Sd_B").play(wb::kLoopForever);  // takes the freed slot
    for (int i = 0; i < 5; ++i) {
        ch.stop();
        ch = chime.play(0, 0.6);
        EXPECT_TRUE(ch.playing()) << i;
        EXPECT_EQ(ch.volume(), 0.6);
        rt->runFor(40);
    }
    EXPECT_TRUE(music.playing());
}

TEST_F(Sounds, AChannelOutlivingTheRuntimeIsHarmless) {
    auto ch = rt->makeSound("Sd_B").play();
    rt.reset();
    ch.stop();
    ch.setVolume(0.5);
    EXPECT_FALSE(ch.playing());
}

}  // namespace
