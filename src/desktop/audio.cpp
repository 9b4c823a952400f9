#include "audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engine/library.h"
#include "engine/synth.h"

namespace wb::desktop {

namespace {

// Runs `f` for one recipe, turning its failure into an error that names the symbol and file.
template <class F>
auto forRecipe(const Library& lib, const std::string& symbol, F&& f) {
    try {
        return f();
    } catch (const std::exception& e) {
        const Symbol* s = lib.find(symbol);
        std::string file = s && !s->file.empty() ? s->file + ": " : "";
        throw AssetError(file + "sound '" + symbol + "': bad recipe: " + e.what());
    }
}

void put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

}  // namespace

int mixerLoops(int loops) {
    if (loops >= kLoopForever / 2) return -1;
    return std::max(0, loops - 1);
}

std::vector<uint8_t> wavImage(const std::vector<int16_t>& pcm, int rate) {
    uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
    std::vector<uint8_t> b;
    b.reserve(44 + dataBytes);
    for (char c : std::string("RIFF")) b.push_back(static_cast<uint8_t>(c));
    put32(b, 36 + dataBytes);
    for (char c : std::string("WAVEfmt ")) b.push_back(static_cast<uint8_t>(c));
    put32(b, 16);                               // format chunk size
    put16(b, 1);                                // PCM
    put16(b, 1);                                // mono
    put32(b, static_cast<uint32_t>(rate));      // sample rate
    put32(b, static_cast<uint32_t>(rate) * 2);  // bytes per second
    put16(b, 2);                                // bytes per frame
    put16(b, 16);                               // bits per sample
    for (char c : std::string("data")) b.push_back(static_cast<uint8_t>(c));
    put32(b, dataBytes);
    for (int16_t s : pcm) put16(b, static_cast<uint16_t>(s));
    return b;
}

void busChannelEffect(int channel, void* samples, int len, void* bus) {
    static_cast<MixBus*>(bus)->add(channel, static_cast<const int16_t*>(samples), len / 2);
    std::memset(samples, 0, static_cast<size_t>(len));
}

void busPostMix(void* bus, uint8_t* stream, int len) {
    static_cast<MixBus*>(bus)->finish(reinterpret_cast<int16_t*>(stream), len / 2);
}

SdlMixer::SdlMixer(const Library& lib, int channels) {
    constexpr int kBufferFrames = 1024;
    if (Mix_OpenAudio(kSynthRate, AUDIO_S16SYS, 2, kBufferFrames) != 0)
        throw std::runtime_error(std::string("cannot open the audio device: ") + Mix_GetError());
    slots_ = std::max(Mix_AllocateChannels(std::max(channels, kChannels)), 0);
    int rate = kSynthRate, outChannels = 2;
    Uint16 format = AUDIO_S16SYS;
    Mix_QuerySpec(&rate, &format, &outChannels);
    bus_ = std::make_unique<MixBus>(rate, outChannels, slots_);
    // A stopped channel is halted once its fade has surely been mixed: the fade starts with the
    // next buffer, so it is done within two buffers and the ramp.
    expireMs_ = static_cast<int>(std::ceil(2000.0 * kBufferFrames / rate + kStopRampMs)) + 5;
    try {
        for (auto& [symbol, recipe] : lib.soundRecipes()) {
            auto pcm = forRecipe(lib, symbol, [&] { return synthesize(recipe); });
            auto wav = wavImage(pcm, kSynthRate);
            Mix_Chunk* c = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
            if (!c) throw std::runtime_error("sound '" + symbol + "' cannot be loaded: " + Mix_GetError());
            chunks_[symbol] = c;
        }
    } catch (...) {
        Mix_HaltChannel(-1);
        for (auto& [n, c] : chunks_) Mix_FreeChunk(c);
        Mix_CloseAudio();
        throw;
    }
    Mix_SetPostMix(busPostMix, bus_.get());
}

SdlMixer::~SdlMixer() {
    Mix_HaltChannel(-1);
    Mix_SetPostMix(nullptr, nullptr);
    for (auto& [n, c] : chunks_) Mix_FreeChunk(c);
    Mix_CloseAudio();
}

bool SdlMixer::start(int slot, const std::string& symbol, int loops, double volume) {
    if (slot < 0 || slot >= slots()) return false;
    auto it = chunks_.find(symbol);
    if (it == chunks_.end()) return false;
    // A channel still fading out is silent by now; halting it drops its effect, so the effect is
    // registered afresh, before the first sample is mixed.
    if (Mix_Playing(slot)) Mix_HaltChannel(slot);
    bus_->start(slot, volume);
    Mix_Volume(slot, MIX_MAX_VOLUME);
    if (Mix_RegisterEffect(slot, busChannelEffect, nullptr, bus_.get()) == 0) return false;
    if (Mix_PlayChannel(slot, it->second, mixerLoops(loops)) == slot) return true;
    Mix_UnregisterAllEffects(slot);
    return false;
}

// The handle is inert at once; the channel fades out in the bus and is halted when silent.
void SdlMixer::stop(int slot) {
    if (slot < 0 || slot >= slots()) return;
    bus_->stop(slot);
    Mix_ExpireChannel(slot, expireMs_);
}

void SdlMixer::setVolume(int slot, double volume) {
    if (slot >= 0 && slot < slots()) bus_->setVolume(slot, volume);
}

bool SdlMixer::playing(int slot) const {
    return slot >= 0 && slot < slots() && Mix_Playing(slot) != 0 && !bus_->silent(slot);
}

// The global volume scales every channel at once, sounds already playing included.
void SdlMixer::setGlobalVolume(double v) { bus_->setGlobalVolume(v); }

std::unique_ptr<NullMixer> makeNullMixer(const Library& lib) {
    auto m = std::make_unique<NullMixer>(SdlMixer::kChannels);
    for (auto& [symbol, recipe] : lib.soundRecipes())
        m->setLength(symbol, forRecipe(lib, symbol, [&] { return recipeLengthUs(recipe); }));
    return m;
}

std::unique_ptr<MixerBackend> makeAudioMixer(const Library& lib, const std::function<void(const std::string&)>& note) {
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (note) note(std::string("no audio (") + SDL_GetError() + "); sounds are silent");
        return makeNullMixer(lib);
    }
    try {
        return std::make_unique<SdlMixer>(lib);
    } catch (const AssetError&) {
        throw;
    } catch (const std::exception& e) {
        if (note) note(std::string(e.what()) + "; sounds are silent");
        return makeNullMixer(lib);
    }
}

}  // namespace wb::desktop
