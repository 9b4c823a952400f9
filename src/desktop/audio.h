#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/sound.h"

struct Mix_Chunk;

namespace wb {
class Library;
}

namespace wb::desktop {

// The sound mixer on SDL_mixer: one mixer channel per slot, one chunk per sound symbol,
// synthesised once from its recipe when the mixer is made.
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

    int slots() const override { return static_cast<int>(volumes_.size()); }
    bool start(int slot, const std::string& symbol, int loops, double volume) override;
    void stop(int slot) override;
    void setVolume(int slot, double volume) override;
    bool playing(int slot) const override;
    void setGlobalVolume(double v) override;

private:
    void apply(int slot);
    std::map<std::string, Mix_Chunk*> chunks_;
    std::vector<double> volumes_;
    double global_ = 1;
};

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
