#include "tween.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <unordered_map>
#include <stdexcept>

#include "clip.h"
#include "runtime.h"

namespace wb {

namespace {
// Robert Penner's easing equations on normalised time t in [0, 1], as the tweening library these
// curve names come from has them (its expo curves carry small end corrections).
constexpr double kBack = 1.70158;
double linear(double t) { return t; }
double easeInQuad(double t) { return t * t; }
double easeOutQuad(double t) { return -t * (t - 2); }
double easeInOutQuad(double t) { return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t; }
double easeInCubic(double t) { return t * t * t; }
double easeOutCubic(double t) { double u = t - 1; return u * u * u + 1; }
double easeInOutCubic(double t) { return t < 0.5 ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1; }
double easeInQuart(double t) { return t * t * t * t; }
double easeOutQuart(double t) { double u = t - 1; return 1 - u * u * u * u; }
double easeInOutQuart(double t) {
    if (t < 0.5) return 8 * t * t * t * t;
    double u = 2 * t - 2;
    return 1 - 0.5 * u * u * u * u;
}
double easeInQuint(double t) { return t * t * t * t * t; }
double easeOutQuint(double t) { double u = t - 1; return u * u * u * u * u + 1; }
double easeInOutQuint(double t) {
    if (t < 0.5) return 16 * t * t * t * t * t;
    double u = 2 * t - 2;
    return 0.5 * u * u * u * u * u + 1;
}
double easeInSine(double t) { return 1 - std::cos(t * M_PI / 2); }
double easeOutSine(double t) { return std::sin(t * M_PI / 2); }
double easeInOutSine(double t) { return -0.5 * (std::cos(M_PI * t) - 1); }
double easeInExpo(double t) { return t == 0 ? 0 : std::pow(2, 10 * (t - 1)) - 0.001; }
double easeOutExpo(double t) { return t == 1 ? 1 : 1.001 * (1 - std::pow(2, -10 * t)); }
double easeInOutExpo(double t) {
    if (t == 0 || t == 1) return t;
    return t < 0.5 ? 0.5 * std::pow(2, 10 * (2 * t - 1)) - 0.0005
                   : 0.5 * 1.0005 * (2 - std::pow(2, -10 * (2 * t - 1)));
}
double easeInCirc(double t) { return 1 - std::sqrt(1 - t * t); }
double easeOutCirc(double t) { double u = t - 1; return std::sqrt(1 - u * u); }
double easeInOutCirc(double t) {
    if (t < 0.5) return 0.5 * (1 - std::sqrt(1 - 4 * t * t));
    double u = 2 * t - 2;
    return 0.5 * (std::sqrt(1 - u * u) + 1);
}
double easeInBack(double t) { return t * t * ((kBack + 1) * t - kBack); }
double easeOutBack(double t) { double u = t - 1; return u * u * ((kBack + 1) * u + kBack) + 1; }
double easeInOutBack(double t) {
    double s = kBack * 1.525, u = t * 2;
    if (u < 1) return 0.5 * (u * u * ((s + 1) * u - s));
    u -= 2;
    return 0.5 * (u * u * ((s + 1) * u + s) + 2);
}
double easeOutBounce(double t) {
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) { t -= 1.5 / 2.75; return 7.5625 * t * t + 0.75; }
    if (t < 2.5 / 2.75) { t -= 2.25 / 2.75; return 7.5625 * t * t + 0.9375; }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}
double easeInBounce(double t) { return 1 - easeOutBounce(1 - t); }
double easeInOutBounce(double t) {
    return t < 0.5 ? 0.5 * easeInBounce(2 * t) : 0.5 * easeOutBounce(2 * t - 1) + 0.5;
}
double easeOutElastic(double t) {
    if (t == 0 || t == 1) return t;
    double p = 0.3, s = p / 4;
    return std::pow(2, -10 * t) * std::sin((t - s) * (2 * M_PI) / p) + 1;
}
double easeInElastic(double t) {
    if (t == 0 || t == 1) return t;
    double p = 0.3, s = p / 4, u = t - 1;
    return -(std::pow(2, 10 * u) * std::sin((u - s) * (2 * M_PI) / p));
}
double easeInOutElastic(double t) {
    if (t == 0 || t == 1) return t;
    double p = 0.3 * 1.5, s = p / 4, u = 2 * t - 1;
    if (u < 0) return -0.5 * std::pow(2, 10 * u) * std::sin((u - s) * (2 * M_PI) / p);
    return 0.5 * std::pow(2, -10 * u) * std::sin((u - s) * (2 * M_PI) / p) + 1;
}

// Indexed by the curve's value, in the order of `Curve`.
constexpr EaseFn kEasings[] = {
    linear,
    easeInQuad, easeOutQuad, easeInOutQuad,
    easeInCubic, easeOutCubic, easeInOutCubic,
    easeInQuart, easeOutQuart, easeInOutQuart,
    easeInQuint, easeOutQuint, easeInOutQuint,
    easeInSine, easeOutSine, easeInOutSine,
    easeInExpo, easeOutExpo, easeInOutExpo,
    easeInCirc, easeOutCirc, easeInOutCirc,
    easeInBack, easeOutBack, easeInOutBack,
    easeInBounce, easeOutBounce, easeInOutBounce,
    easeInElastic, easeOutElastic, easeInOutElastic,
};
static_assert(std::size(kEasings) == static_cast<size_t>(Curve::EaseInOutElastic) + 1);

// Names read from data, looked up by hash.
const std::unordered_map<std::string_view, Curve>& curveNames() {
    static const std::unordered_map<std::string_view, Curve> m = {
        {"linear", Curve::Linear},
        {"easeNone", Curve::Linear},
        {"easeInQuad", Curve::EaseInQuad}, {"easeOutQuad", Curve::EaseOutQuad}, {"easeInOutQuad", Curve::EaseInOutQuad},
        {"easeInCubic", Curve::EaseInCubic}, {"easeOutCubic", Curve::EaseOutCubic}, {"easeInOutCubic", Curve::EaseInOutCubic},
        {"easeInQuart", Curve::EaseInQuart}, {"easeOutQuart", Curve::EaseOutQuart}, {"easeInOutQuart", Curve::EaseInOutQuart},
        {"easeInQuint", Curve::EaseInQuint}, {"easeOutQuint", Curve::EaseOutQuint}, {"easeInOutQuint", Curve::EaseInOutQuint},
        {"easeInSine", Curve::EaseInSine}, {"easeOutSine", Curve::EaseOutSine}, {"easeInOutSine", Curve::EaseInOutSine},
        {"easeInExpo", Curve::EaseInExpo}, {"easeOutExpo", Curve::EaseOutExpo}, {"easeInOutExpo", Curve::EaseInOutExpo},
        {"easeInCirc", Curve::EaseInCirc}, {"easeOutCirc", Curve::EaseOutCirc}, {"easeInOutCirc", Curve::EaseInOutCirc},
        {"easeInBack", Curve::EaseInBack}, {"easeOutBack", Curve::EaseOutBack}, {"easeInOutBack", Curve::EaseInOutBack},
        {"easeInBounce", Curve::EaseInBounce}, {"easeOutBounce", Curve::EaseOutBounce}, {"easeInOutBounce", Curve::EaseInOutBounce},
        {"easeInElastic", Curve::EaseInElastic}, {"easeOutElastic", Curve::EaseOutElastic}, {"easeInOutElastic", Curve::EaseInOutElastic},
    };
    return m;
}
}  // namespace

EaseFn easing(Curve curve) { return kEasings[static_cast<size_t>(curve)]; }

Curve curveByName(const std::string& name) {
    if (name.empty()) return kDefaultCurve;
    auto& m = curveNames();
    auto it = m.find(std::string_view(name));
    if (it == m.end()) throw std::invalid_argument("unknown tween curve '" + name + "'");
    return it->second;
}

EaseFn easingByName(const std::string& name) { return easing(curveByName(name)); }

enum class Prop { X, Y, Alpha, ScaleX, ScaleY, Rotation };

static double readProp(const Clip& c, Prop p) {
    switch (p) {
        case Prop::X: return c.x;
        case Prop::Y: return c.y;
        case Prop::Alpha: return c.alpha;
        case Prop::ScaleX: return c.scaleX;
        case Prop::ScaleY: return c.scaleY;
        case Prop::Rotation: return c.rotation();
    }
    return 0;
}

// An item names its clip by address only: a clip that goes away tells the list first
// (`forget`), which ends its items and clears their clip.
struct Tweens::Item {
    enum class Kind : uint8_t { Tween, ScaleSpring, RotationSpring } kind = Kind::Tween;
    bool done = false;
    bool begun = false;
    uint8_t trackCount = 0;
    Clip* targetRaw = nullptr;  // null once the clip is gone
    uint64_t createdEvent = 0;
    // Tween
    int64_t startUs = 0, durationUs = 0, endUs = 0;
    EaseFn ease = nullptr;
    struct Track {
        double from, to;
        Prop prop;
        double Clip::*field;
    };
    std::array<Track, 6> tracks;  // one a property at most, kept in the item itself
    Callback onComplete;
    // Springs
    double strength = 0.3;
    SpringCurve curve = SpringCurve::Wobble;
    int64_t springStartUs = -1;
    double fromA = 0, fromB = 0, toA = 0, toB = 0;

    Track* tracksBegin() { return tracks.data(); }
    Track* tracksEnd() { return tracks.data() + trackCount; }
};

static void checkLive(Clip& target) {
    if (!goingOrHeld(&target))
        throw std::logic_error("clip '" + target.symbolName() +
                               "' cannot be tweened or sprung inside its constructor; do it in its frame-1 script");
}

Tweens::Tweens(Runtime* rt) : rt_(rt) {}
Tweens::~Tweens() = default;

// Every item is counted on its clip while it is listed, so that what concerns one clip's items
// looks at the list only when that clip has any.
Tweens::Item& Tweens::list(Clip& target) {
    checkLive(target);
    Item& it = items_.emplace_back();
    it.targetRaw = &target;
    it.createdEvent = rt_->currentEvent();
    ++target.tweenItems_;
    return it;
}

void Tweens::add(Clip& target, TweenSpec&& want) {
    Item* it = &list(target);
    it->ease = easing(want.transition);
    it->startUs = rt_->nowUs() + static_cast<int64_t>(std::llround(want.delay * 1e6));
    it->durationUs = static_cast<int64_t>(std::llround(want.time * 1e6));
    it->endUs = it->startUs + it->durationUs;
    // The field a track writes; the rotation as given, as setRotation writes it.
    auto fieldOf = [](Prop p) -> double Clip::* {
        switch (p) {
            case Prop::X: return &Clip::x;
            case Prop::Y: return &Clip::y;
            case Prop::Alpha: return &Clip::alpha;
            case Prop::ScaleX: return &Clip::scaleX;
            case Prop::ScaleY: return &Clip::scaleY;
            case Prop::Rotation: return &Clip::rotation_;
        }
        return nullptr;
    };
    auto track = [&](const std::optional<double>& v, Prop p) {
        if (v) it->tracks[it->trackCount++] = {0, *v, p, fieldOf(p)};
    };
    track(want.x, Prop::X);
    track(want.y, Prop::Y);
    track(want.alpha, Prop::Alpha);
    track(want.scaleX, Prop::ScaleX);
    track(want.scaleY, Prop::ScaleY);
    track(want.rotation, Prop::Rotation);
    it->onComplete = std::move(want.onComplete);
}

static double springCurve(double t, double strength, SpringCurve curve);

void Tweens::springScale(Clip& target, double sx, double sy, double strength, SpringCurve curve) {
    checkLive(target);
    if (target.tweenItems_ > 0)
        for (auto& i : items_)
            if (i.targetRaw == &target && i.kind == Item::Kind::ScaleSpring) end(i);
    // Rule: a spring weaker than 0.05 has no visible wobble: it takes the target at once.
    if (strength < 0.05) {
        target.scaleX = sx;
        target.scaleY = sy;
        return;
    }
    Item* it = &list(target);
    it->kind = Item::Kind::ScaleSpring;
    it->strength = strength;
    it->springStartUs = rt_->nowUs();
    it->fromA = target.scaleX;
    it->fromB = target.scaleY;
    it->toA = sx;
    it->toB = sy;
    it->curve = curve;
    if (curve == SpringCurve::Pop) {
        // A pop shows its start at once, not first where the clip was.
        double k = springCurve(0, strength, curve);
        target.scaleX = sx + (it->fromA - sx) * k;
        target.scaleY = sy + (it->fromB - sy) * k;
    }
}

// The kick springs back to where the clip rested before it: a kick while an earlier kick still
// wobbles keeps that kick's rest rather than the angle the wobble happens to show.
void Tweens::kickRotation(Clip& target, double angle, double strength) {
    checkLive(target);
    double rest = target.rotation();
    if (target.tweenItems_ > 0)
        for (auto& i : items_)
            if (i.targetRaw == &target && i.kind == Item::Kind::RotationSpring && !i.done) {
                rest = i.toA;
                end(i);
            }
    Item* it = &list(target);
    it->kind = Item::Kind::RotationSpring;
    it->strength = strength;
    it->springStartUs = rt_->nowUs();
    it->toA = rest;
    target.setRotation(rest + angle);
    it->fromA = rest + angle;
}

void Tweens::cancel(const Clip& target) {
    if (target.tweenItems_ == 0) return;
    for (auto& i : items_)
        if (i.targetRaw == &target) end(i);
}

void Tweens::forget(const Clip& target) {
    if (target.tweenItems_ == 0) return;
    for (auto& i : items_)
        if (i.targetRaw == &target) {
            end(i);
            i.targetRaw = nullptr;
        }
}

int Tweens::countFor(const Clip& target) const {
    if (target.tweenItems_ == 0) return 0;
    int n = 0;
    for (auto& i : items_)
        if (!i.done && i.targetRaw == &target) ++n;
    return n;
}

int Tweens::activeCount() const {
    int n = 0;
    for (auto& i : items_)
        if (!i.done) ++n;
    return n;
}

// The runtime's end: the clips are gone or no longer reach the runtime, so nothing is counted
// back on them.
void Tweens::clear() {
    auto gone = std::move(items_);
    auto completions = std::move(spare_);
    items_.clear();
    spare_.clear();
    ended_ = 0;
}

// The spring curves: the share of the distance still to go after t seconds.
// Wobble: a damped cosine at 3 Hz whose decay time grows with the strength (0.3: a first
// overshoot of about a third, and it rings twice more), faded out over its last 0.4 s so that
// it reaches the target at 1.1 s without a visible jump.
// Pop: a short, tightly damped cosine at 3.5 Hz that starts at two thirds of the strength (at
// most 0.2): at 0.3, from a scale of 0, it shows 0.8 at once, about 1.05 at its one overshoot,
// and it has faded into the target at 0.3 s.
constexpr double kSpringEnd = 1.1, kSpringFade = 0.4;
constexpr double kPopEnd = 0.3, kPopFade = 0.1, kPopShare = 0.2;
static double springEnd(SpringCurve curve) { return curve == SpringCurve::Pop ? kPopEnd : kSpringEnd; }
static double springCurve(double t, double strength, SpringCurve curve) {
    double end = springEnd(curve);
    if (t >= end) return 0;
    double k, fade;
    if (curve == SpringCurve::Pop) {
        k = std::clamp(strength * 2 / 3, 0.0, kPopShare) * std::exp(-t / 0.1) * std::cos(2 * M_PI * 3.5 * t);
        fade = kPopFade;
    } else {
        double tau = 0.06 + 0.45 * std::clamp(strength, 0.0, 1.0);  // decay time in seconds
        k = std::exp(-t / tau) * std::cos(2 * M_PI * 3.0 * t);
        fade = kSpringFade;
    }
    double fadeFrom = end - fade;
    if (t > fadeFrom) k *= 0.5 + 0.5 * std::cos(M_PI * (t - fadeFrom) / fade);
    return k;
}

// A tween that starts takes its properties over from the tweens of the same clip that are already
// running: they stop writing those properties, and one left with none of its own ends there
// without its completion. Timed callbacks (no property) and tweens still in their delay are
// never taken over.
void Tweens::takeOver(Item& fresh) {
    if (fresh.trackCount == 0 || fresh.targetRaw->tweenItems_ <= 1) return;  // none but itself
    for (auto& o : items_) {
        if (&o == &fresh || o.done || o.kind != Item::Kind::Tween || !o.begun || o.trackCount == 0 ||
            o.targetRaw != fresh.targetRaw)
            continue;
        auto taken = [&](const Item::Track& tr) {
            for (auto* f = fresh.tracksBegin(); f != fresh.tracksEnd(); ++f)
                if (f->prop == tr.prop) return true;
            return false;
        };
        o.trackCount = static_cast<uint8_t>(std::remove_if(o.tracksBegin(), o.tracksEnd(), taken) - o.tracksBegin());
        if (o.trackCount == 0) end(o);
    }
}

// The items listed when the step began, in order: one added during it is appended (and, made in
// this event, waits for the next), one finished or cancelled is only marked until the step ends.
// A completion may add items, which can move the list: nothing of its item is read after it.
void Tweens::step(int64_t nowUs, uint64_t event) {
    ++stepping_;
    struct End {
        int& stepping;
        ~End() { --stepping; }
    } stepEnd{stepping_};
    const size_t n = items_.size();
    for (size_t i = 0; i < n; ++i) {
        Item* it = &items_[i];
        if (it->done || it->createdEvent == event) continue;
        Clip* target = it->targetRaw;  // alive: a clip that goes ends its items first
        if (it->kind != Item::Kind::Tween) {
            double t = static_cast<double>(nowUs - it->springStartUs) / 1e6;
            bool done = t >= springEnd(it->curve);
            double k = done ? 0 : springCurve(t, it->strength, it->curve);
            if (it->kind == Item::Kind::ScaleSpring) {
                target->scaleX = it->toA + (it->fromA - it->toA) * k;
                target->scaleY = it->toB + (it->fromB - it->toB) * k;
            } else {
                target->setRotation(it->toA + (it->fromA - it->toA) * k);
            }
            if (done) end(*it);
            continue;
        }
        if (nowUs < it->startUs) continue;
        if (!it->begun) {
            // Start values are read when the delay has run out.
            it->begun = true;
            for (auto* tr = it->tracksBegin(); tr != it->tracksEnd(); ++tr) tr->from = readProp(*target, tr->prop);
            takeOver(*it);
        }
        bool done = it->durationUs <= 0 || nowUs >= it->endUs;
        double p = done ? 1.0 : it->ease(static_cast<double>(nowUs - it->startUs) / static_cast<double>(it->durationUs));
        for (auto* tr = it->tracksBegin(); tr != it->tracksEnd(); ++tr)
            target->*tr->field = done ? tr->to : tr->from + (tr->to - tr->from) * p;
        if (done) {
            if (it->onComplete) {
                // The clip lives while its completion runs.
                Clip::KeepAlive keep(*target);
                Callback completion = std::move(it->onComplete);
                end(*it);
                completion.callInPlace();
            } else {
                end(*it);
            }
        }
    }
    if (stepping_ == 1) purge();
}

// An item ends: it no longer counts on its clip, and its completion (one that never ran) waits
// in `spare_` to be destroyed at the end of the step, when nothing walks the list.
void Tweens::end(Item& it) {
    if (it.done) return;
    it.done = true;
    ++ended_;
    if (it.targetRaw) --it.targetRaw->tweenItems_;
    if (it.onComplete) spare_.push_back(std::move(it.onComplete));
}

// Ended items stay in the list, skipped, until they are half of it; then the list closes up in
// one pass. A completion that goes may hold the last reference to a clip, whose end reaches
// this list: the completions are destroyed only once the list is whole again.
void Tweens::purge() {
    if (ended_ > 16 && ended_ * 2 > items_.size()) {
        items_.erase(std::remove_if(items_.begin(), items_.end(), [](const Item& i) { return i.done; }), items_.end());
        ended_ = 0;
    }
    if (spare_.empty() || !dying_.empty()) return;  // not while the last ones are being destroyed
    dying_.swap(spare_);
    dying_.clear();
}

}  // namespace wb
