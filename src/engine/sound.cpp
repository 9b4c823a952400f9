/*
 * Plays sounds on a fixed set of mixer slots and hands out handles that outlive them harmlessly. A
 * play takes the first idle slot and raises that slot's generation; a handle acts only while its
 * generation still matches and the slot is playing. Handles reach the system through a weak
 * pointer, so they go inert once it is destroyed.
 */
#include "sound.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace wb {

SoundSystem::SoundSystem(std::unique_ptr<MixerBackend> backend)
    : backend_(std::move(backend)), self_(std::make_shared<SoundSystem*>(this)) {
    gens_.assign(static_cast<size_t>(backend_->slots()), 0);
}

SoundSystem::~SoundSystem() { *self_ = nullptr; }

void SoundSystem::setKnownSymbols(std::vector<std::string> names) {
    // Sorted because sound() looks names up by binary search; an empty list turns that check off.
    known_ = std::move(names);
    std::sort(known_.begin(), known_.end());
}

Sound SoundSystem::sound(const std::string& symbol) {
    if (!known_.empty() && !std::binary_search(known_.begin(), known_.end(), symbol))
        throw std::runtime_error("unknown sound symbol '" + symbol + "'");
    return Sound(this, symbol);
}

SoundChannel SoundSystem::play(const std::string& symbol, int loops, double volume) {
    // Logged before a slot is sought, so plays that find none or fail to start are recorded too.
    if (keepLog_) played_.push_back({now_ ? *now_ : 0, symbol, volume, loops});
    SoundChannel ch;
    ch.volume_ = volume;
    for (int s = 0; s < backend_->slots(); ++s) {
        if (backend_->playing(s)) continue;
        if (!backend_->start(s, symbol, loops, volume)) return ch;
        // Counted up only after a successful start: a slot's first sound gets 1, its next 2, and
        // the handle holding 1 no longer matches.
        ++gens_[static_cast<size_t>(s)];
        ch.sys_ = self_;
        ch.slot_ = s;
        ch.gen_ = gens_[static_cast<size_t>(s)];
        return ch;
    }
    return ch;  // no free slot: an inert channel
}

bool SoundSystem::valid(int slot, uint64_t gen) const {
    return slot >= 0 && slot < static_cast<int>(gens_.size()) && gens_[static_cast<size_t>(slot)] == gen &&
           backend_->playing(slot);
}

void SoundSystem::setGlobalVolume(double v) {
    global_ = v;
    backend_->setGlobalVolume(v);
}

SoundChannel Sound::play(int loops, double volume) const {
    if (!sys_) return SoundChannel();
    return sys_->play(symbol_, loops, volume);
}

void SoundChannel::stop() {
    auto s = sys_.lock();
    if (!s || !*s) return;
    if ((*s)->valid(slot_, gen_)) (*s)->backend_->stop(slot_);
    slot_ = -1;
}

void SoundChannel::setVolume(double v) {
    volume_ = v;
    auto s = sys_.lock();
    if (!s || !*s) return;
    if ((*s)->valid(slot_, gen_)) (*s)->backend_->setVolume(slot_, v);
}

bool SoundChannel::playing() const {
    auto s = sys_.lock();
    return s && *s && (*s)->valid(slot_, gen_);
}

bool NullMixer::start(int slot, const std::string& symbol, int loops, double volume) {
    int64_t len = 500000;
    for (auto& [n, l] : lengths_)
        if (n == symbol) len = l;
    // With the default length, loops 0 or 1 gives 500000 and 3 gives 1500000. The endless value
    // stays well below INT64_MAX so that adding now_ does not overflow.
    int64_t total = loops >= kLoopForever / 2 ? INT64_MAX / 4 : len * std::max<int64_t>(1, loops);
    slots_[static_cast<size_t>(slot)] = Slot{now_ + std::max<int64_t>(total, 1), volume};
    return true;
}

void NullMixer::setLength(const std::string& symbol, int64_t us) {
    for (auto& p : lengths_)
        if (p.first == symbol) {
            p.second = us;
            return;
        }
    lengths_.push_back({symbol, us});
}

}  // namespace wb
