#include "engine/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/library.h"
#include "engine/mix_bus.h"

namespace {

using Samples = std::vector<int16_t>;

double dbfs(double amplitude) { return 20 * std::log10(std::max(amplitude, 1e-9) / 32767.0); }

int peakOf(const Samples& s, size_t from = 0, size_t to = SIZE_MAX) {
    int p = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::abs(static_cast<int>(s[i])));
    return p;
}

// RMS of the loudest 50 ms stretch: how loud a sound is while it sounds.
double loudestRms(const Samples& s) {
    const size_t w = wb::kSynthRate / 20;
    double best = 0;
    for (size_t start = 0; start < s.size(); start += w / 4) {
        double sum = 0;
        size_t end = std::min(s.size(), start + w);
        for (size_t i = start; i < end; ++i) sum += static_cast<double>(s[i]) * s[i];
        best = std::max(best, std::sqrt(sum / static_cast<double>(end - start)));
    }
    return best;
}

// Fundamental frequency of s[from, from + n) by autocorrelation: the first lag whose
// correlation comes within 10% of the best, refined between neighbouring lags.
double pitchOf(const Samples& s, size_t from, size_t n) {
    const size_t minLag = wb::kSynthRate / 4000, maxLag = wb::kSynthRate / 60;
    EXPECT_LE(from + n + maxLag, s.size());
    std::vector<double> r(maxLag + 2, 0);
    for (size_t lag = minLag - 1; lag <= maxLag + 1; ++lag) {
        double sum = 0, e0 = 0, e1 = 0;
        for (size_t i = from; i < from + n; ++i) {
            sum += static_cast<double>(s[i]) * s[i + lag];
            e0 += static_cast<double>(s[i]) * s[i];
            e1 += static_cast<double>(s[i + lag]) * s[i + lag];
        }
        r[lag] = sum / std::sqrt(std::max(e0 * e1, 1.0));
    }
    double best = *std::max_element(r.begin() + minLag, r.begin() + maxLag + 1);
    for (size_t lag = minLag; lag <= maxLag; ++lag) {
        if (r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) {
            double a = r[lag - 1], b = r[lag], c = r[lag + 1];
            double denom = a - 2 * b + c;
            double shift = denom == 0 ? 0 : 0.5 * (a - c) / denom;
            return wb::kSynthRate / (static_cast<double>(lag) + shift);
        }
    }
    return 0;
}

size_t at(double ms) { return static_cast<size_t>(ms * wb::kSynthRate / 1000); }

// Every sound recipe in the asset library, rendered once for all tests.
class SynthLibrary : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        lib_ = new wb::Library;
        lib_->loadDirectory(WB_TEST_ASSET_DIR);
        rendered_ = new std::map<std::string, Samples>;
        for (auto& [name, recipe] : lib_->soundRecipes()) (*rendered_)[name] = wb::synthesize(recipe);
    }
    static void TearDownTestSuite() {
        delete rendered_;
        delete lib_;
    }
    static const Samples& sound(const std::string& name) {
        auto it = rendered_->find(name);
        if (it == rendered_->end()) throw std::runtime_error("no sound " + name);
        return it->second;
    }
    static wb::Library* lib_;
    static std::map<std::string, Samples>* rendered_;
};

wb::Library* SynthLibrary::lib_ = nullptr;
std::map<std::string, Samples>* SynthLibrary::rendered_ = nullptr;

TEST_F(SynthLibrary, EverySoundTheGamePlaysHasARecipe) {
    static const char* const kSounds[] = {
        "AngryInSound",  "AngrySound",      "BangSound",      "CoinRushSound",   "CoinSound",
        "CoinSound2",    "ComboSound",      "CosplayUnlockSound", "DeadSound",   "ExplosionSound",
        "FishDownSound", "FishUpSound",     "HitSound",       "ImpactSound",     "JumpSound",
        "KirariSound",   "KirariSound2",    "KirariSound3",   "KirariSound4",    "KirariSound5",
        "MuonSound",     "NekohamehaSound", "NyaSound",       "PartyTimeSound",  "PicoSound",
        "PiroriSound",   "PiroriSound2",    "PiroriSound3",   "PyuSound",        "RainbowSound",
        "TereUpSound",   "ThemeSongSound",  "TimerSound",     "TotalScoreSound", "WhiskerbopSound"};
    for (const char* name : kSounds) {
        EXPECT_TRUE(lib_->soundRecipes().count(name)) << name;
        const wb::Symbol* s = lib_->find(name);
        EXPECT_TRUE(s && s->kind == wb::Symbol::Kind::Sound) << name;
    }
}

TEST_F(SynthLibrary, EachSoundHasItsLengthHeadroomAndCleanEnds) {
    const double samplesPerUs = wb::kSynthRate / 1e6;
    for (auto& [name, recipe] : lib_->soundRecipes()) {
        SCOPED_TRACE(name);
        const Samples& s = sound(name);
        EXPECT_NEAR(static_cast<double>(wb::recipeLengthUs(recipe)) * samplesPerUs, static_cast<double>(s.size()), 1.0);
        ASSERT_FALSE(s.empty());
        EXPECT_LT(dbfs(peakOf(s)), -6.0);
        if (name == "MuonSound") {
            EXPECT_EQ(peakOf(s), 0);
            EXPECT_LE(s.size(), at(50));
            continue;
        }
        EXPECT_GT(dbfs(peakOf(s)), -30.0) << "too quiet to hear";
        // Starts and ends without a click: near silence at both ends.
        EXPECT_LT(std::abs(s.front()), 100);
        EXPECT_LT(std::abs(s.back()), 100);
    }
}

TEST_F(SynthLibrary, EffectsSitAtMostSixDecibelsAboveTheThemeAndTenAtOnceDoNotClip) {
    const Samples& theme = sound("ThemeSongSound");
    const double themeLoudness = dbfs(loudestRms(theme));
    std::vector<std::pair<int, std::string>> byPeak;
    for (auto& [name, s] : *rendered_) {
        if (name == "MuonSound") continue;
        EXPECT_LE(dbfs(loudestRms(s)), themeLoudness + 6.5) << name;
        byPeak.push_back({peakOf(s), name});
    }
    // The ten loudest, all started at the same instant.
    std::sort(byPeak.rbegin(), byPeak.rend());
    ASSERT_GE(byPeak.size(), 10u);
    std::vector<int> sum;
    for (size_t k = 0; k < 10; ++k) {
        const Samples& s = sound(byPeak[k].second);
        if (sum.size() < s.size()) sum.resize(s.size(), 0);
        for (size_t i = 0; i < s.size(); ++i) sum[i] += s[i];
    }
    // Each enters the mix at the mixer's headroom under its level: their sum stays under full
    // scale even before the limiter after the mix.
    int peak = 0;
    for (int v : sum) peak = std::max(peak, std::abs(v));
    EXPECT_LT(peak * std::pow(10.0, wb::kVoiceHeadroomDb / 20), 32767);
}

// Every effect against the theme, both at the loudness of their loudest 400 ms: none more than
// 6 dB over it; the chimes are C6 D6 E6 G6 A6, equally loud.
TEST_F(SynthLibrary, EffectsStayWithinSixDecibelsOverTheThemeAndTheChimesRise) {
    const double theme = wb::loudestLoudness(sound("ThemeSongSound"));
    for (auto& [name, s] : *rendered_) {
        if (name == "MuonSound" || name == "ThemeSongSound") continue;
        EXPECT_LE(wb::loudestLoudness(s), theme + 6.0) << name;
    }
    const char* const chimes[] = {"KirariSound", "KirariSound2", "KirariSound3", "KirariSound4", "KirariSound5"};
    const double notes[] = {1046.50, 1174.66, 1318.51, 1567.98, 1760.00};  // C6 D6 E6 G6 A6
    const double first = wb::loudestLoudness(sound(chimes[0]));
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(chimes[i]);
        EXPECT_NEAR(pitchOf(sound(chimes[i]), at(2), at(20)), notes[i], notes[i] * 0.006);
        EXPECT_NEAR(wb::loudestLoudness(sound(chimes[i])), first, 0.5);
    }
}

// The impacts carry: about 3 dB over the theme, with most of their energy above the 150 Hz
// that small speakers barely play.
TEST_F(SynthLibrary, ImpactsSitOverTheThemeAboveTheSubBass) {
    const double theme = wb::loudestLoudness(sound("ThemeSongSound"));
    for (const char* name : {"HitSound", "ImpactSound", "BangSound", "ExplosionSound"}) {
        SCOPED_TRACE(name);
        const Samples& s = sound(name);
        EXPECT_NEAR(wb::loudestLoudness(s), theme + 3.0, 1.5);
        // The energy under 150 Hz: a two-stage one-pole low pass.
        const double a = 1 - std::exp(-2 * 3.14159265358979 * 150 / wb::kSynthRate);
        double s1 = 0, s2 = 0, low = 0, all = 0;
        for (int16_t v : s) {
            s1 += a * (v - s1);
            s2 += a * (s1 - s2);
            low += s2 * s2;
            all += static_cast<double>(v) * v;
        }
        EXPECT_LT(low / all, 0.25);
    }
}

TEST_F(SynthLibrary, HitChimesRiseStepByStepOnAPentatonicScale) {
    const char* const chimes[] = {"KirariSound", "KirariSound2", "KirariSound3", "KirariSound4", "KirariSound5"};
    double before = 0;
    for (const char* name : chimes) {
        double f = pitchOf(sound(name), at(2), at(20));
        SCOPED_TRACE(name);
        if (before > 0) {
            double semitones = 12 * std::log2(f / before);
            // A pentatonic step is a whole tone or a minor third.
            EXPECT_GT(semitones, 1.5);
            EXPECT_LT(semitones, 3.5);
        }
        before = f;
    }
}

TEST_F(SynthLibrary, LoopedSoundsJoinTheirEndToTheirStart) {
    for (const char* name : {"ThemeSongSound", "PartyTimeSound"}) {
        SCOPED_TRACE(name);
        const Samples& s = sound(name);
        int largestStep = 0;
        for (size_t i = 1; i < s.size(); ++i)
            largestStep = std::max(largestStep, std::abs(static_cast<int>(s[i]) - s[i - 1]));
        EXPECT_LE(std::abs(static_cast<int>(s.front()) - s.back()), largestStep);
    }
}

TEST(Synth, RendersWhatTheRecipeSays) {
    // A 100 ms tone of 1 kHz normalised to a -20 dBFS peak.
    Samples tone = wb::synthesize(R"({"level": -20, "voices": [{"wave": "sine", "freq": 1000, "dur": 100}]})");
    EXPECT_EQ(tone.size(), at(100));
    EXPECT_NEAR(dbfs(peakOf(tone)), -20.0, 0.1);
    EXPECT_NEAR(pitchOf(tone, at(10), at(20)), 1000.0, 5.0);

    // A glide rises exponentially from its first point to its last: two octaves in 500 ms, so
    // one octave at 250 ms.
    Samples sweep = wb::synthesize(R"({"voices": [{"wave": "square", "freq": [200, 800], "dur": 500}]})");
    EXPECT_NEAR(pitchOf(sweep, at(5), at(10)), 200 * std::pow(4.0, 0.02), 8.0);
    EXPECT_NEAR(pitchOf(sweep, at(245), at(10)), 400.0, 12.0);
    EXPECT_NEAR(pitchOf(sweep, at(470), at(10)), 200 * std::pow(4.0, 0.95), 25.0);

    // A tune at 120 bpm, two steps a beat: A4 held two steps, a rest, then A5; one second in all.
    const char* tune = R"({"tune": {"bpm": 120, "steps": 2, "tracks": [{"wave": "triangle", "score": "A4 - . A5"}]}})";
    Samples t = wb::synthesize(tune);
    EXPECT_EQ(t.size(), at(1000));
    EXPECT_EQ(wb::recipeLengthUs(tune), 1000000);
    EXPECT_NEAR(pitchOf(t, at(100), at(40)), 440.0, 5.0);
    EXPECT_EQ(peakOf(t, at(505), at(745)), 0);
    EXPECT_NEAR(pitchOf(t, at(800), at(40)), 880.0, 10.0);

    // A looped sound keeps its length: what rings past the end comes back at the start.
    Samples loop = wb::synthesize(
        R"({"loop": true, "length": 100, "voices": [{"wave": "sine", "freq": 500, "at": 80, "dur": 40}]})");
    EXPECT_EQ(loop.size(), at(100));
    EXPECT_GT(peakOf(loop, 0, at(15)), 1000);

    // A loudness target: a 1 kHz sine whose loudest 400 ms measure -23 LUFS has a peak of about
    // -20 dBFS (a full-scale 1 kHz sine is -3 LUFS); its peak ceiling wins when it is lower.
    Samples loud = wb::synthesize(R"({"loudness": -23, "level": -6, "voices": [{"wave": "sine", "freq": 1000, "dur": 1000}]})");
    EXPECT_NEAR(wb::loudestLoudness(loud), -23.0, 0.05);
    EXPECT_NEAR(dbfs(peakOf(loud)), -20.0, 0.4);
    Samples capped = wb::synthesize(R"({"loudness": -23, "level": -26, "voices": [{"wave": "sine", "freq": 1000, "dur": 1000}]})");
    EXPECT_NEAR(dbfs(peakOf(capped)), -26.0, 0.1);
    // A sound shorter than 400 ms counts as that block: 100 ms of the same sine, 6 dB less.
    Samples shortTone = wb::synthesize(R"({"level": -20, "voices": [{"wave": "sine", "freq": 1000, "dur": 100, "env": [1, 0, 1, 1]}]})");
    EXPECT_NEAR(wb::loudestLoudness(shortTone), -29.2, 0.4);

    // A recipe of only a length is silence.
    Samples quiet = wb::synthesize(R"({"length": 20})");
    EXPECT_EQ(quiet.size(), at(20));
    EXPECT_EQ(peakOf(quiet), 0);
}

TEST(Synth, BadRecipesThrowNamingTheFault) {
    struct Case {
        const char* recipe;
        const char* fault;
    };
    const Case cases[] = {
        {R"({"voices": [{"wave": "sqare", "freq": 440, "dur": 100}]})", "unknown wave \"sqare\""},
        {R"({"voices": [{"wave": "sine", "freq": 440}]})", "voice 1: missing field \"dur\""},
        {R"({"voices": [{"wave": "sine", "dur": 50}, {"freq": 440, "dur": 50}]})", "voice 1: missing field \"freq\""},
        {R"({"voices": [{"wave": "sine", "freq": 440, "dur": 50}, {"freq": 440, "dur": 50}]})", "voice 2: missing field \"wave\""},
        {R"({"voices": [{"wave": "sine", "freq": "H4", "dur": 50}]})", "bad note name \"H4\""},
        {R"({"voices": [{"wave": "sine", "freq": 440, "dur": 50, "durr": 9}]})", "unknown field \"durr\""},
        {R"({"level": 0, "voices": [{"wave": "sine", "freq": 440, "dur": 50}]})", "\"level\""},
        {R"({"tune": {"bpm": 120, "tracks": [{"wave": "sine", "score": "C5 - Q5"}]}})", "tune track 1, step 3: bad note \"Q5\""},
        {R"({"tune": {"bpm": 120, "tracks": [{"wave": "sine", "score": ". - C5"}]}})", "\"-\" holds no note"},
        {R"({"tune": {"tracks": []}})", "missing field \"bpm\""},
        {R"({})", "needs \"voices\", a \"tune\" or a \"length\""},
        {R"({"voices": [)", "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recipe);
        for (int which = 0; which < 2; ++which) {
            try {
                if (which == 0) wb::synthesize(c.recipe);
                else wb::recipeLengthUs(c.recipe);
                ADD_FAILURE() << "no error";
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
            }
        }
    }
}

}  // namespace
