#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "desktop/audio.h"
#include "engine/library.h"
#include "engine/runtime.h"
#include "engine/synth.h"

namespace {

// The mixer's output, mixed as SDL_mixer mixes an audio callback: each playing channel's next
// slice is copied, handed to the channel's effect and added into the stream at the channel's
// volume; then the post-mix hook runs. Stereo, as the device is opened.
struct MixPath {
    static constexpr int kFrames = 1024;  // per callback, as the device is opened
    wb::MixBus bus{wb::kSynthRate, 2, wb::desktop::SdlMixer::kChannels};
    struct Channel {
        std::vector<int16_t> pcm;  // stereo
        size_t pos = 0;
    };
    std::vector<Channel> channels{wb::desktop::SdlMixer::kChannels};
    std::vector<int16_t> out;

    void play(int channel, const std::vector<int16_t>& mono, double volume = 1) {
        Channel& c = channels[static_cast<size_t>(channel)];
        c.pcm.clear();
        for (int16_t v : mono) c.pcm.insert(c.pcm.end(), {v, v});
        c.pos = 0;
        bus.start(channel, volume);
    }
    void render(int callbacks) {
        for (int k = 0; k < callbacks; ++k) {
            std::vector<int16_t> stream(kFrames * 2, 0);
            for (size_t ch = 0; ch < channels.size(); ++ch) {
                Channel& c = channels[ch];
                const size_t n = std::min(stream.size(), c.pcm.size() - c.pos);
                if (n == 0) continue;
                std::vector<int16_t> slice(c.pcm.begin() + static_cast<ptrdiff_t>(c.pos),
                                           c.pcm.begin() + static_cast<ptrdiff_t>(c.pos + n));
                const int bytes = static_cast<int>(n * 2);
                wb::desktop::busChannelEffect(static_cast<int>(ch), slice.data(), bytes, &bus);
                SDL_MixAudioFormat(reinterpret_cast<Uint8*>(stream.data()), reinterpret_cast<Uint8*>(slice.data()),
                                   AUDIO_S16SYS, static_cast<Uint32>(bytes), SDL_MIX_MAXVOLUME);
                c.pos += n;
            }
            wb::desktop::busPostMix(&bus, reinterpret_cast<uint8_t*>(stream.data()), static_cast<int>(stream.size() * 2));
            out.insert(out.end(), stream.begin(), stream.end());
        }
    }
};

int largestStep(const std::vector<int16_t>& s) {
    int step = 0;
    for (size_t i = 2; i < s.size(); ++i) step = std::max(step, std::abs(s[i] - s[i - 2]));
    return step;
}

const wb::Library& assets() {
    static const wb::Library* lib = [] {
        auto* l = new wb::Library;
        l->loadDirectory(WB_TEST_ASSET_DIR);
        return l;
    }();
    return *lib;
}

std::vector<int16_t> rendered(const std::string& symbol) { return wb::synthesize(assets().soundRecipes().at(symbol)); }

}  // namespace

// The game stops the hit chime mid-decay at every hit: the stop fades it out instead of cutting
// it, so the output has no step larger than the chime's own plus what a fade adds.
TEST(Audio, AStopMidSoundFadesWithoutAStep) {
    const auto chime = rendered("KirariSound5");
    MixPath whole;
    whole.play(0, chime);
    whole.render(16);
    const int ownStep = largestStep(whole.out);

    MixPath cut;
    cut.play(0, chime);
    cut.render(2);  // 46 ms: the chime is ringing loud
    int ringing = 0;
    for (size_t i = cut.out.size() - 64; i < cut.out.size(); ++i) ringing = std::max(ringing, std::abs(cut.out[i]));
    ASSERT_GT(ringing, ownStep * 2) << "the chime should be loud where it is stopped";
    cut.bus.stop(0);
    cut.render(3);
    // A fade of at least 3 ms adds at most the ringing level over its frames to a step.
    const int fadeFrames = wb::kSynthRate * 3 / 1000;
    EXPECT_LE(largestStep(cut.out), ownStep + ringing / fadeFrames + 2);
    // Silent within the ramp and the limiter's delay, and for the rest of the buffer.
    const size_t quiet = (2 * MixPath::kFrames + cut.bus.rampFrames() + 128) * 2;
    for (size_t i = quiet; i < cut.out.size(); ++i) ASSERT_EQ(cut.out[i], 0) << i;
}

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

// Ten of the loudest sounds started at the same instant over the theme, and ten copies of the
// loudest started in step (their peaks add up fully): the mix never reaches full scale.
TEST(Audio, TenLoudSoundsAtOnceNeverReachFullScale) {
    std::vector<std::pair<int, std::string>> byPeak;
    for (auto& [name, recipe] : assets().soundRecipes()) {
        if (name == "ThemeSongSound") continue;
        int peak = 0;
        for (int16_t v : rendered(name)) peak = std::max(peak, std::abs(static_cast<int>(v)));
        byPeak.push_back({peak, name});
    }
    std::sort(byPeak.rbegin(), byPeak.rend());
    ASSERT_GE(byPeak.size(), 10u);
    for (bool copies : {false, true}) {
        SCOPED_TRACE(copies ? "ten copies of " + byPeak[0].second : "ten loudest over the theme");
        MixPath mix;
        int inputPeak = 0;  // the peaks of all inputs at their gain in the mix, added up
        for (int k = 0; k < 10; ++k) {
            mix.play(k, rendered(byPeak[copies ? 0 : static_cast<size_t>(k)].second));
            inputPeak += byPeak[copies ? 0 : static_cast<size_t>(k)].first / 2;
        }
        if (!copies) mix.play(10, rendered("ThemeSongSound"));
        mix.render(40);
        int peak = 0;
        for (int16_t v : mix.out) peak = std::max(peak, std::abs(static_cast<int>(v)));
        if (copies) EXPECT_GT(inputPeak, 32767) << "the copies alone would clip";
        EXPECT_LT(peak, 32767);
        EXPECT_LE(peak, static_cast<int>(32768 * std::pow(10.0, wb::kLimiterCeilingDb / 20)) + 1);
    }
}
