#include "mix_bus.h"

#include <algorithm>
#include <cmath>

namespace wb {

namespace {

int framesOf(double ms, int rate) { return std::max(1, static_cast<int>(std::lround(ms * rate / 1000))); }

}  // namespace

MixBus::MixBus(int rate, int channels, int voices)
    : channels_(std::max(1, channels)),
      ramp_(framesOf(kStopRampMs, rate)),
      control_(std::make_unique<Control[]>(static_cast<size_t>(std::max(0, voices)))),
      state_(static_cast<size_t>(std::max(0, voices))) {}

void MixBus::start(int voice, double volume) {
    Control& c = control_[static_cast<size_t>(voice)];
    c.volume.store(static_cast<float>(volume));
    c.stopped.store(false);
    c.faded.store(false);
    c.starts.fetch_add(1);
}

void MixBus::stop(int voice) { control_[static_cast<size_t>(voice)].stopped.store(true); }

void MixBus::setVolume(int voice, double volume) {
    control_[static_cast<size_t>(voice)].volume.store(static_cast<float>(volume));
}

void MixBus::setGlobalVolume(double v) { global_.store(static_cast<float>(v)); }

bool MixBus::silent(int voice) const { return control_[static_cast<size_t>(voice)].faded.load(); }

void MixBus::add(int voice, const int16_t* in, int samples) {
    Control& c = control_[static_cast<size_t>(voice)];
    State& s = state_[static_cast<size_t>(voice)];
    const int frames = samples / channels_;
    const size_t end = static_cast<size_t>((s.pos + frames) * channels_);
    if (sum_.size() < end) sum_.resize(end, 0.0f);
    const bool stopped = c.stopped.load();
    const float target =
        stopped ? 0.0f : std::max(0.0f, c.volume.load() * std::clamp(global_.load(), 0.0f, 1.0f));
    const uint32_t starts = c.starts.load();
    if (starts != s.starts) {
        s.starts = starts;
        s.gain = target;  // a sound starts from silence by itself
    }
    // The gain moves towards its target by at most full volume over the ramp, a step a frame.
    const float step = 1.0f / static_cast<float>(ramp_);
    float* out = sum_.data() + static_cast<ptrdiff_t>(s.pos) * channels_;
    for (int f = 0; f < frames; ++f) {
        if (s.gain != target)
            s.gain = s.gain < target ? std::min(target, s.gain + step) : std::max(target, s.gain - step);
        if (s.gain == 0) {
            if (stopped) break;  // faded out: nothing more to add
            continue;
        }
        for (int ch = 0; ch < channels_; ++ch)
            out[f * channels_ + ch] += static_cast<float>(in[f * channels_ + ch]) * s.gain;
    }
    if (stopped && s.gain == 0) c.faded.store(true);
    s.pos += frames;
}

void MixBus::finish(int16_t* out, int samples) {
    const size_t n = static_cast<size_t>(samples);
    if (sum_.size() < n) sum_.resize(n, 0.0f);
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<int16_t>(std::clamp(std::lround(sum_[i] + static_cast<float>(out[i])), -32768L, 32767L));
    std::fill(sum_.begin(), sum_.end(), 0.0f);
    for (auto& s : state_) s.pos = 0;
}

}  // namespace wb
