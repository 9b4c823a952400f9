/*
 * Mixes the sounds of one output buffer in float and limits the sum before it becomes 16-bit
 * again. The game's thread only writes atomics in control_, which add reads on the audio thread,
 * while state_, sum_ and the limiter belong to the audio side. Each buffer takes its add calls
 * first and then one finish, which limits the sum, writes it out and rewinds the voices.
 */
#include "mix_bus.h"

#include <algorithm>
#include <cmath>

namespace wb {

namespace {

float fromDb(double d) { return static_cast<float>(std::pow(10.0, d / 20)); }

// At least one frame, since the results serve as ring sizes and divisors. 1.5 ms at 48000 Hz gives
// 72 frames, 4 ms gives 192.
int framesOf(double ms, int rate) { return std::max(1, static_cast<int>(std::lround(ms * rate / 1000))); }

}  // namespace

// The smoothing ring starts full of ones with smoothSum_ equal to their sum, so the first frames
// pass at gain 1. needs_ has one slot more than look_ because its window holds the current frame
// as well.
SoftLimiter::SoftLimiter(int rate, int channels, double ceilingDb, double releaseMs, double lookaheadMs)
    : channels_(std::max(1, channels)),
      look_(framesOf(lookaheadMs, rate)),
      ceiling_(fromDb(ceilingDb)),
      release_(1 - std::exp(-1000.0 / (releaseMs * rate))),
      delay_(static_cast<size_t>(look_ * channels_), 0.0f),
      needs_(static_cast<size_t>(look_ + 1)),
      smooth_(static_cast<size_t>(look_), 1.0),
      smoothSum_(look_) {}

void SoftLimiter::process(float* io, int frames) {
    const int ring = static_cast<int>(needs_.size());
    for (int f = 0; f < frames; ++f, ++frame_) {
        float* x = io + static_cast<ptrdiff_t>(f) * channels_;
        float peak = 0;
        for (int c = 0; c < channels_; ++c) peak = std::max(peak, std::fabs(x[c]));
        // One gain serves all channels of a frame, which keeps their balance. With a ceiling of
        // 0.891, a peak of 1.2 needs 0.743.
        const float need = peak > ceiling_ ? ceiling_ / peak : 1.0f;

        // The lowest need among this frame and the look_ before it (whose samples are still
        // in the delay line): drop needs that have left, and needs no lower than this one.
        while (needCount_ > 0 && needs_[static_cast<size_t>(needHead_)].frame < frame_ - look_) {
            needHead_ = (needHead_ + 1) % ring;
            --needCount_;
        }
        // An older need that is no lower can never be the minimum again, as the new one outlives
        // it. Needs 0.5, 0.8, 0.9 followed by 0.7 become 0.5, 0.7, so the head is the lowest.
        while (needCount_ > 0 && needs_[static_cast<size_t>((needHead_ + needCount_ - 1) % ring)].gain >= need)
            --needCount_;
        needs_[static_cast<size_t>((needHead_ + needCount_) % ring)] = {frame_, need};
        ++needCount_;
        const double lowest = needs_[static_cast<size_t>(needHead_)].gain;

        // Falls at once to the lowest need, but climbs back only by a fraction of the remaining
        // distance to 1 each frame.
        held_ = std::min(lowest, held_ + (1 - held_) * release_);
        // The mean of the last look_ held gains: each of them is no higher than what the frame
        // leaving the delay line now needs, so their mean is not either.
        smoothSum_ += held_ - smooth_[static_cast<size_t>(smoothPos_)];
        smooth_[static_cast<size_t>(smoothPos_)] = held_;
        smoothPos_ = (smoothPos_ + 1) % look_;
        gain_ = std::min(1.0, smoothSum_ / look_);

        // This slot holds the frame stored look_ frames ago, so it must be read before the new
        // input replaces it.
        float* d = delay_.data() + static_cast<ptrdiff_t>(delayPos_) * channels_;
        for (int c = 0; c < channels_; ++c) {
            const float out = std::clamp(d[c] * static_cast<float>(gain_), -ceiling_, ceiling_);
            d[c] = x[c];
            x[c] = out;
        }
        delayPos_ = (delayPos_ + 1) % look_;
    }
}

MixBus::MixBus(int rate, int channels, int voices)
    : channels_(std::max(1, channels)),
      ramp_(framesOf(kStopRampMs, rate)),
      headroom_(fromDb(kVoiceHeadroomDb)),
      control_(std::make_unique<Control[]>(static_cast<size_t>(std::max(0, voices)))),
      state_(static_cast<size_t>(std::max(0, voices))),
      limiter_(rate, channels_) {}

void MixBus::start(int voice, double volume) {
    Control& c = control_[static_cast<size_t>(voice)];
    c.volume.store(static_cast<float>(volume));
    c.stopped.store(false);
    c.faded.store(false);
    // A count rather than a flag, so add also notices a voice restarted while it still plays.
    c.starts.fetch_add(1);
}

void MixBus::stop(int voice) { control_[static_cast<size_t>(voice)].stopped.store(true); }

void MixBus::setVolume(int voice, double volume) {
    control_[static_cast<size_t>(voice)].volume.store(static_cast<float>(volume));
}

void MixBus::setGlobalVolume(double v) { global_.store(static_cast<float>(v)); }

// Only add sets faded after a stop, so a stopped voice must still be fed until its ramp ends.
bool MixBus::silent(int voice) const { return control_[static_cast<size_t>(voice)].faded.load(); }

void MixBus::add(int voice, const int16_t* in, int samples) {
    Control& c = control_[static_cast<size_t>(voice)];
    State& s = state_[static_cast<size_t>(voice)];
    const int frames = samples / channels_;
    const size_t end = static_cast<size_t>((s.pos + frames) * channels_);
    if (sum_.size() < end) sum_.resize(end, 0.0f);
    const bool stopped = c.stopped.load();
    const float target =
        stopped ? 0.0f : std::max(0.0f, c.volume.load() * std::clamp(global_.load(), 0.0f, 1.0f)) * headroom_;
    const uint32_t starts = c.starts.load();
    if (starts != s.starts) {
        s.starts = starts;
        s.gain = target;  // a sound starts from silence by itself
    }
    // The gain moves towards its target by at most full volume over the ramp, a step a frame.
    const float step = headroom_ / static_cast<float>(ramp_);
    float* out = sum_.data() + static_cast<ptrdiff_t>(s.pos) * channels_;
    for (int f = 0; f < frames; ++f) {
        // The min and max land the last step exactly on the target, so a fade reaches a true 0,
        // which the tests below rely on.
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
    // Counts the whole block even if the loop ended early, so the voice's next block in this
    // buffer lands in the right place.
    s.pos += frames;
}

void MixBus::finish(int16_t* out, int samples) {
    const size_t n = static_cast<size_t>(samples);
    if (sum_.size() < n) sum_.resize(n, 0.0f);
    for (size_t i = 0; i < n; ++i) sum_[i] = (sum_[i] + static_cast<float>(out[i])) / 32768.0f;
    limiter_.process(sum_.data(), samples / channels_);
    // The default ceiling of -1 dB keeps values within about 29205, inside the 16-bit range.
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<int16_t>(std::lround(sum_[i] * 32768.0f));
    std::fill(sum_.begin(), sum_.end(), 0.0f);
    for (auto& s : state_) s.pos = 0;
}

}  // namespace wb
