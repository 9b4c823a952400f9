#include <SDL.h>
#include <gtest/gtest.h>

#include "desktop/audio.h"
#include "engine/library.h"
#include "engine/runtime.h"

TEST(Audio, LoopCountsBecomeSdlMixerLoops) {
    struct Case {
        int loops, mixer;
    };
    const Case cases[] = {{0, 0},  {1, 0}, {2, 1}, {5, 4}, {wb::kLoopForever / 2 - 1, wb::kLoopForever / 2 - 2},
                          {wb::kLoopForever / 2, -1}, {wb::kLoopForever, -1}, {-3, 0}};
    for (const Case& c : cases) EXPECT_EQ(wb::desktop::mixerLoops(c.loops), c.mixer) << c.loops;
}

// The in-memory WAV that SDL_mixer loads: SDL's own reader must take it as mono 16-bit.
TEST(Audio, WavImageReadsBackAsMonoPcm) {
    std::vector<int16_t> pcm = {0, 1000, -1000, 32767, -32768};
    auto wav = wb::desktop::wavImage(pcm, 44100);
    SDL_AudioSpec want;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    ASSERT_NE(SDL_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1, &want, &buf, &len), nullptr)
        << SDL_GetError();
    EXPECT_EQ(want.freq, 44100);
    EXPECT_EQ(want.channels, 1);
    EXPECT_EQ(want.format, AUDIO_S16LSB);
    ASSERT_EQ(len, pcm.size() * 2);
    EXPECT_EQ(std::memcmp(buf, pcm.data(), len), 0);
    SDL_FreeWAV(buf);
}

// Headless, each sound lasts one play of its recipe on the virtual clock.
TEST(Audio, HeadlessSoundsLastTheirRecipesLength) {
    wb::Library lib;
    lib.loadJsonText(R"({"symbols": {"Beep": {"kind": "sound", "recipe": {"length": 250}}}})", "beeps.json");
    wb::Runtime rt(lib, wb::desktop::makeNullMixer(lib));
    rt.trace().setEcho(false);
    auto once = rt.makeSound("Beep").play();
    auto thrice = rt.makeSound("Beep").play(3);
    rt.runFor(240);
    EXPECT_TRUE(once.playing());
    rt.runFor(20);
    EXPECT_FALSE(once.playing());
    EXPECT_TRUE(thrice.playing());
    rt.runFor(500);
    EXPECT_FALSE(thrice.playing());
}

TEST(Audio, BadRecipeNamesTheSymbolAndItsFile) {
    wb::Library lib;
    lib.loadJsonText(R"({"symbols": {"Broken": {"kind": "sound", "recipe": {"voices": 3}}}})", "broken.json");
    try {
        wb::desktop::makeNullMixer(lib);
        FAIL() << "no error";
    } catch (const wb::AssetError& e) {
        std::string m = e.what();
        EXPECT_NE(m.find("broken.json"), std::string::npos) << m;
        EXPECT_NE(m.find("'Broken'"), std::string::npos) << m;
    }
}
