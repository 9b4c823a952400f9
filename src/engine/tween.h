#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "callback.h"

namespace wb {

class Clip;
class Runtime;

using EaseFn = double (*)(double);  // progress 0..1 -> eased progress

// The curves a tween follows. Code names them by value; a name read from data goes through
// `curveByName`.
enum class Curve : uint8_t {
    Linear,
    EaseInQuad, EaseOutQuad, EaseInOutQuad,
    EaseInCubic, EaseOutCubic, EaseInOutCubic,
    EaseInQuart, EaseOutQuart, EaseInOutQuart,
    EaseInQuint, EaseOutQuint, EaseInOutQuint,
    EaseInSine, EaseOutSine, EaseInOutSine,
    EaseInExpo, EaseOutExpo, EaseInOutExpo,
    EaseInCirc, EaseOutCirc, EaseInOutCirc,
    EaseInBack, EaseOutBack, EaseInOutBack,
    EaseInBounce, EaseOutBounce, EaseInOutBounce,
    EaseInElastic, EaseOutElastic, EaseInOutElastic,
};
inline constexpr Curve kDefaultCurve = Curve::EaseOutExpo;

EaseFn easing(Curve curve);
// The curve a name stands for ("linear", "easeNone", "easeInQuad", ...; empty: the default
// curve); throws std::invalid_argument naming an unknown one.
Curve curveByName(const std::string& name);
EaseFn easingByName(const std::string& name);

// A tween of a clip's properties, or (no property) a timed callback.
struct TweenSpec {
    std::optional<double> x, y, alpha, scaleX, scaleY, rotation;
    double time = 0;   // seconds
    double delay = 0;  // seconds
    Curve transition = kDefaultCurve;
    Callback onComplete;
};

// Spring motion: the scale sprung to a target, or the rotation kicked and sprung back.
// A new spring on the same property replaces the old one.
struct Spring;

// The curve a scale spring follows. Wobble: the lively ring that settles within about a second.
// Pop: for small pieces that must stay readable while they move (a digit): it starts two thirds
// of `strength` (at most 0.2) short of its target, overshoots by about a quarter of that and is
// settled 0.3 s later.
enum class SpringCurve { Wobble, Pop };

class Tweens {
public:
    explicit Tweens(Runtime* rt);
    ~Tweens();
    void add(Clip& target, TweenSpec&& want);
    void springScale(Clip& target, double sx, double sy, double strength, SpringCurve curve = SpringCurve::Wobble);
    void kickRotation(Clip& target, double angle, double strength);
    void cancel(const Clip& target);
    void forget(const Clip& target);  // the clip is going: its items end without it
    int countFor(const Clip& target) const;
    int activeCount() const;
    // One frame event's step: tweens, callbacks and springs in creation order.
    void step(int64_t nowUs, uint64_t event);
    void clear();

private:
    struct Item;
    Item& list(Clip& target);  // a fresh item on the target, at the end of the list
    void takeOver(Item& fresh);
    void end(Item& it);
    void purge();
    Runtime* rt_;
    std::vector<Item> items_;
    std::vector<Callback> spare_;  // completions of finished items, destroyed after the purge
    std::vector<Callback> dying_;  // the completions being destroyed (its room kept from step to step)
    size_t ended_ = 0;  // ended items still in the list
    int stepping_ = 0;
};

}  // namespace wb
