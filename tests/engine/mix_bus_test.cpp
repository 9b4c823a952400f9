// The mix bus: a channel's gain follows its volume sample by sample, so that a stop fades the
// sound out over the stop ramp and a volume change makes no step.
#include "engine/mix_bus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr int kBuffer = 256;  // frames

// Mixes `buffers` buffers of a stereo voice that holds `level` on both channels; `between` runs
// before each buffer (the game's side acting between two audio callbacks).
template <class F>
std::vector<int16_t> renderHeld(wb::MixBus& bus, int16_t level, int buffers, F&& between) {
    std::vector<int16_t> in(kBuffer * 2, level), out;
    for (int b = 0; b < buffers; ++b) {
        between(b);
        std::vector<int16_t> buf(kBuffer * 2, 0);
        bus.add(0, in.data(), static_cast<int>(in.size()));
        bus.finish(buf.data(), static_cast<int>(buf.size()));
        out.insert(out.end(), buf.begin(), buf.end());
    }
    return out;
}

// The largest step between two frames, from frame `from` on.
int largestStep(const std::vector<int16_t>& s, size_t from) {
    int step = 0;
    for (size_t i = std::max<size_t>(2, from * 2); i < s.size(); ++i) step = std::max(step, std::abs(s[i] - s[i - 2]));
    return step;
}

}  // namespace

TEST(MixBus, AStopFadesTheSoundOutOverTheRampWithoutAStep) {
    wb::MixBus bus(kRate, 2, 4);
    const int16_t level = 20000;
    bus.start(0, 1);
    auto out = renderHeld(bus, level, 6, [&](int b) {
        if (b == 3) bus.stop(0);
    });
    const size_t lag = static_cast<size_t>(bus.latencyFrames());
    const size_t stopAt = (3 * kBuffer + lag) * 2;
    const int before = out[stopAt - 2];
    EXPECT_GT(before, 0);
    // Once the held level has begun, no step larger than the ramp allows: that level over the
    // ramp's frames.
    EXPECT_LE(largestStep(out, lag + 1), before / bus.rampFrames() + 2);
    size_t zeroFrom = stopAt;
    while (zeroFrom < out.size() && out[zeroFrom] != 0) zeroFrom += 2;
    const double fadeMs = static_cast<double>(zeroFrom - stopAt) / 2 * 1000 / kRate;
    EXPECT_GE(fadeMs, 3.0);
    EXPECT_LE(fadeMs, 5.0);
    for (size_t i = zeroFrom; i < out.size(); ++i) ASSERT_EQ(out[i], 0) << i;
    EXPECT_TRUE(bus.silent(0));
}

// A sound starts at its full volume at once (it starts from silence by itself); changes of its
// volume and of the global volume glide.
TEST(MixBus, VolumeChangesGlideAndAStartIsImmediate) {
    wb::MixBus bus(kRate, 2, 4);
    const int16_t level = 16000;
    bus.start(0, 0.5);
    auto out = renderHeld(bus, level, 8, [&](int b) {
        if (b == 2) bus.setVolume(0, 1);
        if (b == 4) bus.setGlobalVolume(0);
        if (b == 6) bus.setGlobalVolume(1);
    });
    const size_t lag = static_cast<size_t>(bus.latencyFrames());
    EXPECT_NEAR(out[lag * 2], out[kBuffer * 2 - 2], 1);
    EXPECT_GT(out[lag * 2], 0);
    EXPECT_LE(largestStep(out, lag + 1), level / bus.rampFrames() + 2);
    EXPECT_EQ(out[6 * kBuffer * 2 - 2], 0);               // muted
    EXPECT_NEAR(out.back(), out[4 * kBuffer * 2 - 2], 1);  // back at full volume
    EXPECT_FALSE(bus.silent(0));
}

// The limiter after the mix: what stays under the ceiling passes untouched (only delayed); a
// sum far over it comes out under the ceiling with its shape kept (the gain glides, it does not
// clip), and the gain comes back with the release time.
TEST(SoftLimiter, KeepsTheSumUnderTheCeilingWithoutClippingIt) {
    wb::SoftLimiter lim(kRate, 1);
    const float ceiling = std::pow(10.0f, static_cast<float>(wb::kLimiterCeilingDb) / 20);
    const int lag = lim.latencyFrames();
    auto sine = [](int i, float amp) { return amp * std::sin(2 * 3.14159265f * 440 * static_cast<float>(i) / kRate); };
    const int quiet = kRate / 10, loud = kRate / 5, after = kRate / 2;
    std::vector<float> in, out;
    for (int i = 0; i < quiet + loud + after; ++i) in.push_back(sine(i, i >= quiet && i < quiet + loud ? 3.0f : 0.5f));
    out = in;
    for (size_t at = 0; at < out.size(); at += 512)
        lim.process(out.data() + at, static_cast<int>(std::min<size_t>(512, out.size() - at)));

    for (int i = lag; i < quiet; ++i) ASSERT_FLOAT_EQ(out[static_cast<size_t>(i)], in[static_cast<size_t>(i - lag)]) << i;
    float peak = 0;
    int flat = 0;  // two frames in a row at the ceiling: a clipped crest
    for (size_t i = 0; i < out.size(); ++i) {
        peak = std::max(peak, std::fabs(out[i]));
        if (i > 0 && std::fabs(out[i]) >= ceiling * 0.9999f && std::fabs(out[i - 1]) >= ceiling * 0.9999f) ++flat;
    }
    EXPECT_LE(peak, ceiling);
    EXPECT_GT(peak, ceiling * 0.9f);
    EXPECT_EQ(flat, 0) << "flat tops: the sum was clipped, not limited";
    // The gain, as output over input, at a few crests after the burst: still down 30 ms after
    // it, nearly back 400 ms after it.
    auto gainAt = [&](int i) {
        int crest = i;  // the nearest crest of the input
        for (int k = i; k < i + kRate / 440; ++k)
            if (std::fabs(in[static_cast<size_t>(k)]) > std::fabs(in[static_cast<size_t>(crest)])) crest = k;
        return out[static_cast<size_t>(crest + lag)] / in[static_cast<size_t>(crest)];
    };
    const int end = quiet + loud;
    EXPECT_LT(gainAt(end + kRate * 3 / 100), 0.8f);
    EXPECT_GT(gainAt(end + kRate * 4 / 10), 0.95f);
}
