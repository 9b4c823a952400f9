#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace wb {

// A stopped sound fades to silence over this time instead of being cut.
constexpr double kStopRampMs = 4;
// The mix of the sound channels: each channel's samples are added into one float sum with the
// channel's gain, and the sum goes into the output. The game's thread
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
    // Writes the sum, plus whatever `out` holds already, into `out` and starts the next buffer.
    void finish(int16_t* out, int samples);

    int rampFrames() const { return ramp_; }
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
    std::unique_ptr<Control[]> control_;
    std::vector<State> state_;
    std::atomic<float> global_{1};
    std::vector<float> sum_;
};

}  // namespace wb
