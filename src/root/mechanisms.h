#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/callback.h"
#include "engine/clip.h"
#include "engine/runtime.h"

namespace wb {

// ---- numbers

// Digits grouped in threes from the right by commas: 2500 -> "2,500".
std::string commaGrouped(int64_t n);

// Counter digits: shows `value` on the children prefix1 (ones), prefix2, ... of `owner`, digit d
// at frame d + 2. Only as many places as the number has are set; the others keep what they show.
// A number longer than the places that exist is shown as all nines on the places there are.
void showDigits(Clip& owner, const std::string& prefix, int64_t value);
// Sends places `fromPlace` and above to their blank frame 1, for a display that can shrink.
void blankDigits(Clip& owner, const std::string& prefix, int fromPlace = 1);
// The number of places prefix1, prefix2, ... that exist on `owner`.
int digitPlaces(const Clip& owner, const std::string& prefix);
// Clock digits: always both places, a leading zero included, digit d at frame d + 1.
void showClockDigits(Clip& owner, const std::string& prefix, int value);

// ---- costumes and unlocks

constexpr int kCostumes = 16;
// Costume k (0..15) is frame k + 1 of a player figure's body clip; out-of-range values clamp.
void wearCostume(Clip& body, int costume);
// T(u) = 250 (u + 1)(u + 4): the lifetime total that raises unlock level u (0..14) to u + 1.
int unlockThreshold(int level);
// The level reached from `level` with lifetime total `total`, one step at a time, at most 16
// steps: 0..14 rise while total >= T(u), 15 always rises to 16; never falls.
int caughtUpUnlockLevel(int level, int64_t total);

// ---- shuffle bag

// Values drawn at random positions without repeats; refilled with its fixed values when empty.
template <class T>
class ShuffleBag {
public:
    enum class Refill { Whole, LessDrawn };
    ShuffleBag() = default;
    ShuffleBag(std::vector<T> refill, Refill rule) : refill_(std::move(refill)), rule_(rule) { values_ = refill_; }
    // A bag that starts with an opening value, drawn first.
    static ShuffleBag withOpening(T opening, std::vector<T> refill) {
        ShuffleBag b(std::move(refill), Refill::Whole);
        b.values_ = {opening};
        return b;
    }
    void setValues(std::vector<T> v) { values_ = std::move(v); }
    void setRefill(std::vector<T> r) { refill_ = std::move(r); }
    void fill() { values_ = refill_; }
    const std::vector<T>& values() const { return values_; }
    bool empty() const { return values_.empty(); }

    T draw(Random& r) {
        if (values_.empty()) fill();
        if (values_.empty()) return T{};
        size_t i = static_cast<size_t>(r.next() * static_cast<double>(values_.size()));
        if (i >= values_.size()) i = values_.size() - 1;
        T v = values_[i];
        values_.erase(values_.begin() + static_cast<long>(i));
        if (values_.empty()) {
            values_ = refill_;
            if (rule_ == Refill::LessDrawn && values_.size() > 1)
                for (auto it = values_.begin(); it != values_.end(); ++it)
                    if (*it == v) {
                        values_.erase(it);
                        break;
                    }
        }
        return v;
    }

private:
    std::vector<T> values_;
    std::vector<T> refill_;
    Refill rule_ = Refill::Whole;
};

// ---- clean-up

// On the next frame event, takes `c` off its parent (the usual end of a clip's clean-up frame).
void leaveOnNextFrame(Clip& c);
// A timed callback `delay` seconds from now, on the tween facility, guarded by `c`.
void callLater(Clip& c, double delay, Callback fn);

// ---- slide-in card and pop banner

struct SlideInCard {
    double riseDelay = 0;
    double sinkTime = 2.3;
    Curve sinkCurve = kDefaultCurve;
    Callback atRiseEnd;
};
// Places `card` at (400, 480) in `owner` at `index` (-1: on top), rises it by its own height in
// 0.3 s after the rise delay, sinks it back at the sink time and then takes it off `owner`.
void slideInCard(Clip& owner, const std::shared_ptr<Clip>& card, int index, const SlideInCard& how);

// Creates a pop banner by symbol name on top of `screen`, plays `sound`, and runs its pop.
std::shared_ptr<Clip> popBanner(Clip& screen, const std::string& symbol, const Sound& sound);

}  // namespace wb
