// Sound recipes
// =============
//
// Every sound of the game is rendered at start-up from a recipe: the JSON object stored as the
// "recipe" of a sound symbol. The result is mono 16-bit PCM at 44100 Hz. Times are in
// milliseconds, frequencies in hertz (or note names), gains in decibels.
//
// Recipe (an object; it needs at least one of "voices", "tune" or "length"):
//   "voices": [voice, ...]  tones and noises placed on the sound's time line
//   "tune":   {...}         a step-sequenced tune (below)
//   "level":  -14           peak of the finished sound in dBFS, -60 to -6 (default -14). The
//                           voices are summed and the sum is scaled so that its peak lands here.
//   "loudness": -23         instead, how loud the sound is: the loudness of its loudest 400 ms
//                           (see loudestLoudness), -70 to -10. The sum is scaled to it, but its
//                           peak never goes over "level", which becomes a ceiling. Sounds of
//                           one loudness sound about equally loud whatever their shape.
//   "length": ms            length of the sound; default: where the last voice or the tune ends
//   "loop":   false         true for a sound that is played looped: whatever still rings past the
//                           length wraps round onto the start and the ends are not faded, so
//                           the end meets the start without a seam. Other sounds end with a
//                           2 ms fade.
//   A recipe of only a length is silence of that length.
//
// Voice:
//   "wave":    "sine" | "triangle" | "square" | "saw" | "noise"          (required)
//   "dur":     ms the voice sounds, its release included                   (required)
//   "at":      ms from the start of the sound (default 0)
//   "freq":    440, "A4" or a list [from, ..., to]: a list glides exponentially through its
//              points, each leg taking an equal share of the voice's duration. Required for
//              tones. For noise it is optional: the rate at which a new random value is drawn
//              (lower is grittier); without it every sample is fresh (white noise).
//   "notes":   ["C5", "E5", "-", 660]: instead of "freq", the voice plays once per note, each
//              "every" ms (default: dur) after the one before; "-" is a rest.
//   "every":   ms between the starts of successive "notes"
//   "env":     [attack ms, decay ms, sustain 0..1, release ms] (default [2, 0, 1, 10]): rises
//              from 0 to 1 in the attack, falls to the sustain level in the decay, and fades to 0
//              in the release, which ends at "dur". Attack and release are at least 1 ms, so
//              that no voice clicks; when they do not fit in "dur" they are shortened in
//              proportion.
//   "gain":    dB relative to the other voices (default 0)
//   "duty":    square wave pulse width, 0.05 to 0.95 (default 0.5)
//   "vibrato": [rate Hz, depth semitones]
//   "lowpass", "highpass": cut-off in Hz, or a list gliding like "freq"; each filter is two
//              one-pole stages (12 dB per octave). Any wave may be filtered.
//   "seed":    seed of the noise (default: the voice's place in the recipe); the same recipe
//              always renders the same samples.
//
// Tune:
//   "bpm":   quarter-note beats per minute (required)
//   "steps": steps per beat (default 4: sixteenth notes)
//   "at":    ms from the start of the sound (default 0)
//   "tracks": [track, ...]: each track takes the voice fields "wave", "env", "gain", "duty",
//            "vibrato", "lowpass", "highpass", "seed", "freq", plus its "score" (required).
//   A score is a text of tokens separated by spaces: a note name ("C5", "F#4", "Bb3") starts a
//   note one step long; "-" holds the note before one step longer; "." is a rest step; "x" is a
//   hit at the track's own "freq" (drums, or noise); "|" is a bar line and takes no time. A track
//   shorter than the longest starts over until the longest ends, so a one-bar beat can run
//   under a four-bar melody. The tune ends where the longest track ends.
//
// Note names: a letter A to G, then "#" or "b" if wanted, then the octave -1 to 9; A4 is 440 Hz,
// in equal temperament.
//
// Example: a rising square chirp and a quiet click
//   {"level": -14, "voices": [
//     {"wave": "square", "duty": 0.25, "freq": [260, 780], "dur": 150, "env": [2, 60, 0.5, 40]},
//     {"wave": "noise", "highpass": 3000, "dur": 20, "env": [1, 15, 0, 4], "gain": -12}]}

#include "synth.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>

namespace wb {

namespace {

using nlohmann::json;

constexpr double kPi = 3.14159265358979323846;
constexpr double kMaxLengthMs = 120000;  // no sound of the game is longer than two minutes

enum class Wave { Sine, Triangle, Square, Saw, Noise };

struct Voice {
    Wave wave = Wave::Sine;
    std::vector<double> freq;  // a glide path; empty: white noise
    double at = 0, dur = 0;    // ms
    double attack = 2, decay = 0, sustain = 1, release = 10;
    double gain = 1;  // linear
    double duty = 0.5;
    double vibRate = 0, vibDepth = 0;
    std::vector<double> lowpass, highpass;
    uint32_t seed = 1;
};

struct Plan {
    double level = -14;
    double loudness = 0;  // 0: scaled by the peak alone
    double lengthMs = 0;
    bool loop = false;
    std::vector<Voice> voices;
};

[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw std::runtime_error("bad sound recipe: " + (where.empty() ? what : where + ": " + what));
}

void checkKeys(const json& j, const std::set<std::string>& allowed, const std::string& where) {
    for (auto& [k, v] : j.items())
        if (!allowed.count(k)) fail(where, "unknown field \"" + k + "\"");
}

std::string show(double d) {
    std::ostringstream out;
    out << d;
    return out.str();
}

double number(const json& j, const char* key, const std::string& where, double lo, double hi) {
    const json& v = j.at(key);
    if (!v.is_number()) fail(where, std::string("\"") + key + "\" must be a number");
    double d = v.get<double>();
    if (!(d >= lo && d <= hi))
        fail(where, std::string("\"") + key + "\" must be from " + show(lo) + " to " + show(hi));
    return d;
}

double numberOr(const json& j, const char* key, const std::string& where, double lo, double hi, double dflt) {
    return j.contains(key) ? number(j, key, where, lo, hi) : dflt;
}

// "A4" -> 440. Returns a negative value when the text is not a note name.
double noteFrequency(const std::string& s) {
    static const int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (s.size() < 2 || s[0] < 'A' || s[0] > 'G') return -1;
    int semi = kSemis[s[0] - 'A'];
    size_t i = 1;
    if (s[i] == '#') ++semi, ++i;
    else if (s[i] == 'b') --semi, ++i;
    if (i >= s.size()) return -1;
    bool neg = false;
    if (s[i] == '-') neg = true, ++i;
    if (i + 1 != s.size() || s[i] < '0' || s[i] > '9') return -1;
    int octave = (s[i] - '0') * (neg ? -1 : 1);
    if (neg && octave != -1) return -1;
    int midi = 12 * (octave + 1) + semi;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

double pitch(const json& v, const std::string& where, const char* what) {
    double f = -1;
    if (v.is_number()) f = v.get<double>();
    else if (v.is_string()) {
        f = noteFrequency(v.get<std::string>());
        if (f < 0) fail(where, "bad note name \"" + v.get<std::string>() + "\" in \"" + what + "\"");
    } else {
        fail(where, std::string("\"") + what + "\" needs a number of hertz or a note name");
    }
    if (!(f >= 1 && f <= 20000)) fail(where, std::string("\"") + what + "\" must be from 1 to 20000 Hz");
    return f;
}

std::vector<double> path(const json& j, const char* key, const std::string& where) {
    const json& v = j.at(key);
    std::vector<double> out;
    if (v.is_array()) {
        if (v.empty()) fail(where, std::string("\"") + key + "\" needs at least one point");
        for (auto& p : v) out.push_back(pitch(p, where, key));
    } else {
        out.push_back(pitch(v, where, key));
    }
    return out;
}

Wave waveOf(const json& j, const std::string& where) {
    if (!j.contains("wave")) fail(where, "missing field \"wave\"");
    if (!j["wave"].is_string()) fail(where, "\"wave\" must be a name");
    std::string w = j["wave"].get<std::string>();
    if (w == "sine") return Wave::Sine;
    if (w == "triangle") return Wave::Triangle;
    if (w == "square") return Wave::Square;
    if (w == "saw") return Wave::Saw;
    if (w == "noise") return Wave::Noise;
    fail(where, "unknown wave \"" + w + "\" (known: sine, triangle, square, saw, noise)");
}

// The fields a voice and a tune track share.
void readSound(const json& j, Voice& v, const std::string& where, uint32_t defaultSeed) {
    v.wave = waveOf(j, where);
    if (j.contains("env")) {
        const json& e = j["env"];
        if (!e.is_array() || e.size() != 4)
            fail(where, "\"env\" needs [attack ms, decay ms, sustain 0..1, release ms]");
        for (auto& n : e)
            if (!n.is_number()) fail(where, "\"env\" needs [attack ms, decay ms, sustain 0..1, release ms]");
        v.attack = e[0].get<double>(), v.decay = e[1].get<double>();
        v.sustain = e[2].get<double>(), v.release = e[3].get<double>();
        if (v.attack < 0 || v.decay < 0 || v.release < 0 || v.attack > kMaxLengthMs || v.decay > kMaxLengthMs ||
            v.release > kMaxLengthMs)
            fail(where, "\"env\" times must be from 0 to " + show(kMaxLengthMs) + " ms");
        if (!(v.sustain >= 0 && v.sustain <= 1)) fail(where, "\"env\" sustain must be from 0 to 1");
    }
    v.gain = std::pow(10.0, numberOr(j, "gain", where, -96, 24, 0) / 20.0);
    v.duty = numberOr(j, "duty", where, 0.05, 0.95, 0.5);
    if (j.contains("vibrato")) {
        const json& e = j["vibrato"];
        if (!e.is_array() || e.size() != 2 || !e[0].is_number() || !e[1].is_number())
            fail(where, "\"vibrato\" needs [rate Hz, depth semitones]");
        v.vibRate = e[0].get<double>(), v.vibDepth = e[1].get<double>();
        if (!(v.vibRate >= 0 && v.vibRate <= 100 && v.vibDepth >= 0 && v.vibDepth <= 24))
            fail(where, "\"vibrato\" rate must be 0 to 100 Hz and depth 0 to 24 semitones");
    }
    if (j.contains("lowpass")) v.lowpass = path(j, "lowpass", where);
    if (j.contains("highpass")) v.highpass = path(j, "highpass", where);
    v.seed = static_cast<uint32_t>(numberOr(j, "seed", where, 0, 1e9, defaultSeed));
    if (j.contains("freq")) v.freq = path(j, "freq", where);
}

void readVoice(const json& j, Plan& plan, const std::string& where) {
    static const std::set<std::string> keys = {"wave", "dur", "at", "freq", "notes", "every", "env", "gain",
                                               "duty", "vibrato", "lowpass", "highpass", "seed"};
    if (!j.is_object()) fail(where, "a voice must be an object");
    checkKeys(j, keys, where);
    Voice v;
    readSound(j, v, where, static_cast<uint32_t>(plan.voices.size() + 1));
    if (!j.contains("dur")) fail(where, "missing field \"dur\"");
    v.dur = number(j, "dur", where, 0.01, kMaxLengthMs);
    v.at = numberOr(j, "at", where, 0, kMaxLengthMs, 0);
    if (!j.contains("notes")) {
        if (j.contains("every")) fail(where, "\"every\" belongs with \"notes\"");
        if (v.freq.empty() && v.wave != Wave::Noise) fail(where, "missing field \"freq\" (or \"notes\")");
        plan.voices.push_back(std::move(v));
        return;
    }
    if (j.contains("freq")) fail(where, "give \"freq\" or \"notes\", not both");
    const json& notes = j["notes"];
    if (!notes.is_array() || notes.empty()) fail(where, "\"notes\" needs a list of notes");
    double every = numberOr(j, "every", where, 0.01, kMaxLengthMs, v.dur);
    for (size_t i = 0; i < notes.size(); ++i) {
        if (notes[i].is_string() && notes[i].get<std::string>() == "-") continue;
        Voice n = v;
        n.freq = {pitch(notes[i], where, "notes")};
        n.at = v.at + every * static_cast<double>(i);
        n.seed = v.seed + static_cast<uint32_t>(i) * 7919u;
        plan.voices.push_back(std::move(n));
    }
}

// Lays out the tune's notes as voices; returns where the tune ends (ms).
double readTune(const json& t, Plan& plan) {
    static const std::set<std::string> keys = {"bpm", "steps", "at", "tracks"};
    static const std::set<std::string> trackKeys = {"wave", "env", "gain", "duty", "vibrato", "lowpass",
                                                    "highpass", "seed", "freq", "score"};
    if (!t.is_object()) fail("tune", "must be an object");
    checkKeys(t, keys, "tune");
    if (!t.contains("bpm")) fail("tune", "missing field \"bpm\"");
    double bpm = number(t, "bpm", "tune", 20, 400);
    double steps = numberOr(t, "steps", "tune", 1, 16, 4);
    if (steps != std::floor(steps)) fail("tune", "\"steps\" must be a whole number");
    double at = numberOr(t, "at", "tune", 0, kMaxLengthMs, 0);
    double stepMs = 60000.0 / bpm / steps;
    if (!t.contains("tracks") || !t["tracks"].is_array() || t["tracks"].empty())
        fail("tune", "missing field \"tracks\" (a list of tracks)");

    struct Note {
        size_t step, len;
        double freq;  // 0: the track's own "freq"
    };
    struct Track {
        Voice base;
        std::vector<Note> notes;
        size_t steps = 0;
    };
    std::vector<Track> tracks;
    size_t longest = 0;
    for (size_t p = 0; p < t["tracks"].size(); ++p) {
        const json& j = t["tracks"][p];
        std::string where = "tune track " + std::to_string(p + 1);
        if (!j.is_object()) fail(where, "a track must be an object");
        checkKeys(j, trackKeys, where);
        Track track;
        readSound(j, track.base, where, static_cast<uint32_t>(1000 + p * 131));
        if (!j.contains("score") || !j["score"].is_string()) fail(where, "missing field \"score\" (a text)");
        std::string score = j["score"].get<std::string>();
        size_t pos = 0, step = 0;
        while (pos < score.size()) {
            if (score[pos] == ' ' || score[pos] == '\n' || score[pos] == '\t') {
                ++pos;
                continue;
            }
            size_t end = score.find_first_of(" \n\t", pos);
            if (end == std::string::npos) end = score.size();
            std::string tok = score.substr(pos, end - pos);
            pos = end;
            std::string here = where + ", step " + std::to_string(step + 1);
            if (tok == "|") continue;
            if (tok == ".") {
                ++step;
            } else if (tok == "-") {
                if (track.notes.empty() || track.notes.back().step + track.notes.back().len != step)
                    fail(here, "\"-\" holds no note");
                ++track.notes.back().len;
                ++step;
            } else if (tok == "x") {
                if (track.base.freq.empty() && track.base.wave != Wave::Noise)
                    fail(here, "\"x\" needs the track's own \"freq\"");
                track.notes.push_back({step++, 1, 0});
            } else {
                double f = noteFrequency(tok);
                if (f < 0) fail(here, "bad note \"" + tok + "\"");
                if (f > 20000) fail(here, "note \"" + tok + "\" is too high");
                track.notes.push_back({step++, 1, f});
            }
        }
        if (step == 0) fail(where, "the score is empty");
        track.steps = step;
        longest = std::max(longest, step);
        tracks.push_back(std::move(track));
    }
    for (auto& track : tracks) {
        for (size_t offset = 0; offset < longest; offset += track.steps) {
            for (auto& n : track.notes) {
                size_t s = offset + n.step;
                if (s >= longest) break;
                Voice v = track.base;
                if (n.freq > 0) v.freq = {n.freq};
                v.at = at + stepMs * static_cast<double>(s);
                v.dur = stepMs * static_cast<double>(std::min(n.len, longest - s));
                v.seed = track.base.seed + static_cast<uint32_t>(s) * 7919u;
                plan.voices.push_back(std::move(v));
            }
        }
    }
    return at + stepMs * static_cast<double>(longest);
}

Plan parse(const std::string& text) {
    json j;
    try {
        j = json::parse(text);
    } catch (const json::parse_error& e) {
        fail("", std::string("not valid JSON: ") + e.what());
    }
    if (!j.is_object()) fail("", "a recipe must be an object");
    checkKeys(j, {"voices", "tune", "level", "loudness", "length", "loop"}, "");
    Plan plan;
    plan.level = numberOr(j, "level", "", -60, -6, -14);
    plan.loudness = numberOr(j, "loudness", "", -70, -10, 0);
    if (j.contains("loop")) {
        if (!j["loop"].is_boolean()) fail("", "\"loop\" must be true or false");
        plan.loop = j["loop"].get<bool>();
    }
    if (!j.contains("voices") && !j.contains("tune") && !j.contains("length"))
        fail("", "a recipe needs \"voices\", a \"tune\" or a \"length\"");
    double end = 0;
    if (j.contains("voices")) {
        if (!j["voices"].is_array()) fail("", "\"voices\" must be a list");
        for (size_t i = 0; i < j["voices"].size(); ++i)
            readVoice(j["voices"][i], plan, "voice " + std::to_string(i + 1));
    }
    for (auto& v : plan.voices) end = std::max(end, v.at + v.dur);
    if (j.contains("tune")) end = std::max(end, readTune(j["tune"], plan));
    plan.lengthMs = j.contains("length") ? number(j, "length", "", 0.1, kMaxLengthMs) : end;
    if (plan.lengthMs > kMaxLengthMs) fail("", "the sound is longer than two minutes");
    return plan;
}

int64_t sampleAt(double ms) { return std::llround(ms * kSynthRate / 1000.0); }

// Value at u (0..1) along a path whose legs glide exponentially and take equal time.
double along(const std::vector<double>& p, double u) {
    if (p.size() == 1) return p[0];
    double pos = std::clamp(u, 0.0, 1.0) * static_cast<double>(p.size() - 1);
    size_t leg = std::min(static_cast<size_t>(pos), p.size() - 2);
    double frac = pos - static_cast<double>(leg);
    return p[leg] * std::pow(p[leg + 1] / p[leg], frac);
}

// Band-limited step correction (polyBLEP) for a discontinuity at phase 0.
double blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

struct OnePole {
    double s1 = 0, s2 = 0;
    double low(double x, double a) {
        s1 += a * (x - s1);
        s2 += a * (s1 - s2);
        return s2;
    }
    double high(double x, double a) {
        double h1 = x - s1;
        s1 += a * (x - s1);
        double h2 = h1 - s2;
        s2 += a * (h1 - s2);
        return h2;
    }
};

double poleCoefficient(double hz) { return 1 - std::exp(-2 * kPi * std::min(hz, kSynthRate * 0.45) / kSynthRate); }

void render(const Voice& v, std::vector<float>& mix, bool loop) {
    const int64_t total = static_cast<int64_t>(mix.size());
    const int64_t start = sampleAt(v.at);
    const int64_t count = sampleAt(v.at + v.dur) - start;
    if (count <= 0 || total == 0) return;
    const double durS = static_cast<double>(count) / kSynthRate;
    // Envelope times in seconds; attack and release are at least 1 ms and fit in the duration.
    double a = std::max(v.attack, 1.0) / 1000, d = v.decay / 1000, r = std::max(v.release, 1.0) / 1000;
    if (a + r > durS) {
        double k = durS / (a + r);
        a *= k, r *= k;
    }
    const double relStart = durS - r;
    auto ads = [&](double t) {
        if (t < a) return t / a;
        if (t < a + d) {
            double x = 1 - (t - a) / d;
            return v.sustain + (1 - v.sustain) * x * x;
        }
        return v.sustain;
    };
    const double relLevel = ads(relStart);

    uint32_t rng = v.seed * 2654435761u + 0x9E3779B9u;
    if (rng == 0) rng = 1;
    auto random = [&rng]() {
        rng ^= rng << 13;
        rng ^= rng >> 17;
        rng ^= rng << 5;
        return static_cast<double>(rng) / 2147483648.0 - 1.0;
    };
    double phase = v.wave == Wave::Saw ? 0.5 : 0;
    double held = random();
    const double dc = 2 * v.duty - 1;  // a pulse's mean, taken out so that voices mix evenly
    OnePole lp, hp;
    const bool fixedLp = v.lowpass.size() <= 1, fixedHp = v.highpass.size() <= 1;
    const double lpA = v.lowpass.empty() ? 0 : poleCoefficient(v.lowpass[0]);
    const double hpA = v.highpass.empty() ? 0 : poleCoefficient(v.highpass[0]);

    for (int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSynthRate;
        const double u = t / durS;
        double f = v.freq.empty() ? 0 : along(v.freq, u);
        if (v.vibDepth > 0) f *= std::exp2(v.vibDepth / 12 * std::sin(2 * kPi * v.vibRate * t));
        const double dt = std::min(f / kSynthRate, 0.5);
        double s = 0;
        switch (v.wave) {
            case Wave::Sine: s = std::sin(2 * kPi * phase); break;
            case Wave::Triangle:
                s = phase < 0.25 ? 4 * phase : phase < 0.75 ? 2 - 4 * phase : 4 * phase - 4;
                break;
            case Wave::Saw: s = 2 * phase - 1 - blep(phase, dt); break;
            case Wave::Square: {
                s = phase < v.duty ? 1 : -1;
                s += blep(phase, dt);
                s -= blep(std::fmod(phase + 1 - v.duty, 1.0), dt);
                s -= dc;
                break;
            }
            case Wave::Noise:
                if (v.freq.empty()) s = random();
                else s = held;
                break;
        }
        phase += dt;
        if (phase >= 1) {
            phase -= 1;
            if (v.wave == Wave::Noise) held = random();
        }
        if (!v.lowpass.empty()) s = lp.low(s, fixedLp ? lpA : poleCoefficient(along(v.lowpass, u)));
        if (!v.highpass.empty()) s = hp.high(s, fixedHp ? hpA : poleCoefficient(along(v.highpass, u)));
        const double env = t < relStart ? ads(t) : relLevel * std::max(0.0, (durS - t) / r);
        int64_t at = start + i;
        if (at >= total) {
            if (!loop) break;
            at %= total;
        }
        mix[static_cast<size_t>(at)] += static_cast<float>(s * env * v.gain);
    }
}

}  // namespace

double loudestLoudness(const float* pcm, size_t n) {
    // The two stages of the K filter (a high shelf of +4 dB above about 1.7 kHz, and a high pass
    // at 38 Hz), as biquads at the synthesiser's rate.
    struct Biquad {
        double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        double operator()(double x) {
            const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1, x1 = x, y2 = y1, y1 = y;
            return y;
        }
    };
    auto make = [](double b0, double b1, double b2, double a0, double a1, double a2) {
        return Biquad{b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0};
    };
    const double fs = kSynthRate;
    double a = std::pow(10.0, 3.99984385397 / 40), w = 2 * kPi * 1681.9744509555319 / fs;
    double al = std::sin(w) / (2 * 0.7071752369554193), c = std::cos(w), sa = std::sqrt(a);
    Biquad shelf = make(a * ((a + 1) + (a - 1) * c + 2 * sa * al), -2 * a * ((a - 1) + (a + 1) * c),
                        a * ((a + 1) + (a - 1) * c - 2 * sa * al), (a + 1) - (a - 1) * c + 2 * sa * al,
                        2 * ((a - 1) - (a + 1) * c), (a + 1) - (a - 1) * c - 2 * sa * al);
    w = 2 * kPi * 38.13547087613982 / fs;
    al = std::sin(w) / (2 * 0.5003270373253953), c = std::cos(w);
    Biquad high = make((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + al, -2 * c, 1 - al);

    std::vector<double> sums(n + 1, 0);  // running sum of the weighted squares
    for (size_t i = 0; i < n; ++i) {
        const double k = high(shelf(pcm[i]));
        sums[i + 1] = sums[i] + k * k;
    }
    const size_t block = kSynthRate * 4 / 10, hop = kSynthRate / 10;
    double loudest = n <= block ? sums[n] : 0;
    for (size_t s = 0; n > block && s + block <= n; s += hop) loudest = std::max(loudest, sums[s + block] - sums[s]);
    return -0.691 + 10 * std::log10(std::max(loudest / static_cast<double>(block), 1e-20));
}

double loudestLoudness(const std::vector<int16_t>& pcm) {
    std::vector<float> f(pcm.size());
    for (size_t i = 0; i < pcm.size(); ++i) f[i] = static_cast<float>(pcm[i]) / 32768.0f;
    return loudestLoudness(f.data(), f.size());
}

int64_t recipeLengthUs(const std::string& recipeJson) {
    Plan plan = parse(recipeJson);
    return std::llround(static_cast<double>(sampleAt(plan.lengthMs)) * 1e6 / kSynthRate);
}

std::vector<int16_t> synthesize(const std::string& recipeJson) {
    Plan plan = parse(recipeJson);
    const size_t n = static_cast<size_t>(sampleAt(plan.lengthMs));
    std::vector<float> mix(n, 0.0f);
    for (auto& v : plan.voices) render(v, mix, plan.loop);

    // Sounds that are not looped end with a short fade, in case their length cut a voice short
    // (every voice starts from silence by its own attack).
    if (!plan.loop) {
        const size_t fade = std::min<size_t>(static_cast<size_t>(kSynthRate / 500), n);
        for (size_t i = 0; i < fade; ++i) mix[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }
    double peak = 0;
    for (float s : mix) peak = std::max(peak, static_cast<double>(std::fabs(s)));
    std::vector<int16_t> out(n, 0);
    if (peak <= 1e-9) return out;
    double scale = std::pow(10.0, plan.level / 20) / peak;
    if (plan.loudness != 0) {
        const double loud = loudestLoudness(mix.data(), mix.size());
        scale = std::min(scale, std::pow(10.0, (plan.loudness - loud) / 20));
    }
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<int16_t>(std::clamp(std::lround(mix[i] * scale * 32767), -32767L, 32767L));
    return out;
}

}  // namespace wb
