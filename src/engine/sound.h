#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace wb {

// The mixer a platform provides. Slots are numbered 0..slots()-1.
class MixerBackend {
public:
    virtual ~MixerBackend() = default;
    virtual int slots() const = 0;
    // Starts `symbol` on `slot`. loops: how many times it plays (0 and 1 both play once; a
    // count of kLoopForever / 2 or more plays for ever).
    virtual bool start(int slot, const std::string& symbol, int loops, double volume) = 0;
    virtual void stop(int slot) = 0;
    virtual void setVolume(int slot, double volume) = 0;
    virtual bool playing(int slot) const = 0;
    virtual void setGlobalVolume(double v) = 0;
    // The virtual clock, for backends that time sounds on it.
    virtual void advance(int64_t /*nowUs*/) {}
};

class SoundSystem;

// A playing sound. Handles are generation-checked: once the sound has ended, its handle never
// touches another sound that reused the slot. A handle from a failed play is inert.
class SoundChannel {
public:
    SoundChannel() = default;
    void stop();
    void setVolume(double v);
    double volume() const { return volume_; }
    bool playing() const;

private:
    friend class SoundSystem;
    std::weak_ptr<SoundSystem*> sys_;
    int slot_ = -1;
    uint64_t gen_ = 0;
    double volume_ = 1;
};

// A library sound made by symbol name.
class Sound {
public:
    Sound() = default;
    Sound(SoundSystem* sys, std::string symbol) : sys_(sys), symbol_(std::move(symbol)) {}
    SoundChannel play(int loops = 0, double volume = 1) const;
    const std::string& symbol() const { return symbol_; }
    explicit operator bool() const { return sys_ != nullptr; }

private:
    SoundSystem* sys_ = nullptr;
    std::string symbol_;
};

constexpr int kLoopForever = 1 << 30;

struct PlayedSound {
    int64_t timeUs;
    std::string symbol;
    double volume;
    int loops;
};

class SoundSystem {
public:
    explicit SoundSystem(std::unique_ptr<MixerBackend> backend);
    ~SoundSystem();
    Sound sound(const std::string& symbol);  // checks the symbol exists
    SoundChannel play(const std::string& symbol, int loops, double volume);
    void setGlobalVolume(double v);
    double globalVolume() const { return global_; }
    // The log of played sounds, kept only while something asked for it (on by default, for tests;
    // a long run that nobody reads turns it off so that it does not grow without end).
    const std::vector<PlayedSound>& played() const { return played_; }
    void clearLog() { played_.clear(); }
    void setKeepLog(bool keep) {
        keepLog_ = keep;
        if (!keep) played_ = {};
    }
    void setClock(const int64_t* nowUs) { now_ = nowUs; }
    void setKnownSymbols(std::vector<std::string> names);
    MixerBackend& backend() { return *backend_; }

private:
    friend class SoundChannel;
    bool valid(int slot, uint64_t gen) const;
    std::unique_ptr<MixerBackend> backend_;
    std::vector<uint64_t> gens_;
    std::shared_ptr<SoundSystem*> self_;
    double global_ = 1;
    std::vector<PlayedSound> played_;
    bool keepLog_ = true;
    const int64_t* now_ = nullptr;
    std::vector<std::string> known_;
};

// Headless mixer: nothing is heard; each sound plays for its length on the virtual clock.
class NullMixer : public MixerBackend {
public:
    explicit NullMixer(int slots = 32) : slots_(slots) {}
    int slots() const override { return static_cast<int>(slots_.size()); }
    bool start(int slot, const std::string& symbol, int loops, double volume) override;
    void stop(int slot) override { slots_[slot].endUs = -1; }
    void setVolume(int slot, double v) override { slots_[slot].volume = v; }
    bool playing(int slot) const override { return slots_[slot].endUs > now_; }
    void setGlobalVolume(double v) override { global_ = v; }
    void advance(int64_t nowUs) override { now_ = nowUs; }
    void setLength(const std::string& symbol, int64_t us);
    double slotVolume(int slot) const { return slots_[slot].volume; }
    double globalVolume() const { return global_; }

private:
    struct Slot {
        int64_t endUs = -1;
        double volume = 1;
    };
    std::vector<Slot> slots_;
    std::vector<std::pair<std::string, int64_t>> lengths_;
    int64_t now_ = 0;
    double global_ = 1;
};

}  // namespace wb
