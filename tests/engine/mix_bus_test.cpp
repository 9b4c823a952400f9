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

int largestStep(const std::vector<int16_t>& s, size_t from = 2) {
    int step = 0;
    for (size_t i = from; i < s.size(); ++i) step = std::max(step, std::abs(s[i] - s[i - 2]));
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
    const size_t stopAt = 3 * kBuffer * 2;
    const int before = out[stopAt - 2];
    EXPECT_GT(before, 0);
    // No step larger than the ramp allows: the held level over the ramp's frames.
    EXPECT_LE(largestStep(out), before / bus.rampFrames() + 2);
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
    EXPECT_NEAR(out[0], out[kBuffer * 2 - 2], 1);
    EXPECT_GT(out[0], 0);
    EXPECT_LE(largestStep(out), level / bus.rampFrames() + 2);
    EXPECT_EQ(out[6 * kBuffer * 2 - 2], 0);                  // muted
    EXPECT_NEAR(out.back(), out[4 * kBuffer * 2 - 2], 1);     // back at full volume
    EXPECT_FALSE(bus.silent(0));
}
