#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/mix_bus.h"
#include "engine/sound.h"

struct Mix_Chunk;

namespace wb {
class Library;
}

namespace wb::desktop {

// The sound mixer on SDL_mixer: one mixer channel per slot, one chunk per sound symbol,
// synthesised once from its recipe when the mixer is made. SDL_mixer plays the chunks; the mix
// itself is the MixBus's: each channel's effect hands its samples to the bus (with the channel's
// gain, which fades a stopped sound out sample by sample), and the post-mix hook writes the
// bus's limited sum into the output.
class SdlMixer : public MixerBackend {
public:
    static constexpr int kChannels = 32;
    // Opens the audio device (SDL's audio subsystem must be initialised) and synthesises every
    // recipe of the library. Throws std::runtime_error when the device cannot open, AssetError
    // naming the symbol and its file when a recipe is bad.
    explicit SdlMixer(const Library& lib, int channels = kChannels);
    ~SdlMixer() override;
    SdlMixer(const SdlMixer&) = delete;
    SdlMixer& operator=(const SdlMixer&) = delete;

    int slots() const override { return slots_; }
    bool start(int slot, const std::string& symbol, int loops, double volume) override;
    void stop(int slot) override;
    void setVolume(int slot, double volume) override;
    bool playing(int slot) const override;
    void setGlobalVolume(double v) override;

private:
    std::map<std::string, Mix_Chunk*> chunks_;
    std::unique_ptr<MixBus> bus_;
    int slots_ = 0;
    int expireMs_ = 0;
};

// SDL_mixer's per-channel effect (udata: the MixBus): the channel's samples go into the bus,
// and SDL_mixer is left silence to add.
void busChannelEffect(int channel, void* samples, int len, void* bus);
// SDL_mixer's post-mix hook (udata: the MixBus): the bus's limited sum becomes the output.
void busPostMix(void* bus, uint8_t* stream, int len);

// SDL_mixer's loop argument for a play count as the runtime gives it: 0 and 1 play once; a
// count of kLoopForever / 2 or more loops for ever (-1); n plays n times.
int mixerLoops(int loops);

// A 16-bit mono WAV file image of PCM samples (what SDL_mixer loads and converts).
std::vector<uint8_t> wavImage(const std::vector<int16_t>& pcm, int rate);

// The headless mixer, each sound lasting one play of its recipe. Throws AssetError naming the
// symbol and its file when a recipe is bad.
std::unique_ptr<NullMixer> makeNullMixer(const Library& lib);

// The mixer for a window: SdlMixer, or when the audio device cannot open, the headless mixer
// (the reason goes to `note`). Recipe errors are thrown either way.
std::unique_ptr<MixerBackend> makeAudioMixer(const Library& lib, const std::function<void(const std::string&)>& note);

}  // namespace wb::desktop
