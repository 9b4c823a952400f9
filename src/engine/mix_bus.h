#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace wb {

// Every sound enters the mix this much under its own level, so that several loud sounds at once
// leave the limiter little to do.
constexpr double kVoiceHeadroomDb = -6;
// A stopped sound fades to silence over this time instead of being cut.
constexpr double kStopRampMs = 4;
// The limiter after the mix: no sample goes above this level.
constexpr double kLimiterCeilingDb = -1;
constexpr double kLimiterReleaseMs = 100;
constexpr double kLimiterLookaheadMs = 1.5;

// Keeps the sum of the mix under a ceiling without clipping it: each frame's gain is the lowest
// any frame of the coming lookahead needs (so that the gain is down before a peak arrives),
// smoothed over the lookahead, and rises back with the release time. The output is delayed by
// the lookahead. Interleaved frames of `channels` samples.
class SoftLimiter {
public:
    SoftLimiter(int rate, int channels, double ceilingDb = kLimiterCeilingDb,
                double releaseMs = kLimiterReleaseMs, double lookaheadMs = kLimiterLookaheadMs);
    // Limits `frames` frames of `io` in place.
    void process(float* io, int frames);
    int latencyFrames() const { return look_; }

private:
    int channels_, look_;
    float ceiling_;
    double release_;
    std::vector<float> delay_;  // look_ frames of the input, a ring
    int delayPos_ = 0;
    // The lowest needed gain over the lookahead: a ring of (frame, gain), gains rising.
    struct Need {
        int64_t frame;
        float gain;
    };
    std::vector<Need> needs_;
    int needHead_ = 0, needCount_ = 0;
    double held_ = 1;                // the needed gain with its release
    std::vector<double> smooth_;     // the last look_ held gains, a ring
    double smoothSum_ = 0;
    int smoothPos_ = 0;
    double gain_ = 1;
    int64_t frame_ = 0;
};

// The mix of the sound channels: each channel's samples are added into one float sum with the
// channel's gain, and the sum goes through the limiter into the output. The game's thread
// controls the channels (start, stop, volume); the audio thread mixes. A channel's gain follows
// its volume at most from full to silence in the stop ramp, sample by sample, so that neither a
// stop nor a volume change makes a step.
class MixBus {
public:
    MixBus(int rate, int channels, int voices);

    // The game's side.
    void start(int voice, double volume);  // a new sound begins on `voice` at this volume
    void stop(int voice);                  // fades out; silent after the stop ramp
    void setVolume(int voice, double volume);
    void setGlobalVolume(double v);
    // True once a stopped voice has faded out (or was never started).
    bool silent(int voice) const;

    // The audio thread's side: adds `samples` samples of `voice` (interleaved frames) into the sum
    // at the voice's place in this buffer, and moves that place on.
    void add(int voice, const int16_t* in, int samples);
    // Writes the limited sum, plus whatever `out` holds already, into `out` and starts the next
    // buffer.
    void finish(int16_t* out, int samples);

    int rampFrames() const { return ramp_; }
    // The output lags the channels by the limiter's lookahead.
    int latencyFrames() const { return limiter_.latencyFrames(); }
    int channels() const { return channels_; }

private:
    struct Control {
        std::atomic<uint32_t> starts{0};
        std::atomic<bool> stopped{true};
        std::atomic<bool> faded{true};
        std::atomic<float> volume{1};
    };
    struct State {
        uint32_t starts = 0;
        float gain = 0;
        int pos = 0;
    };
    int channels_, ramp_;
    float headroom_;
    std::unique_ptr<Control[]> control_;
    std::vector<State> state_;
    std::atomic<float> global_{1};
    std::vector<float> sum_;
    SoftLimiter limiter_;
};

}  // namespace wb
