#include "timer.h"

#include <algorithm>

#include "runtime.h"

namespace wb {

TimerState& Timer::st() { return rt_ ? rt_->timerSlots_[slot_].state : own_; }

Timer::Timer(Runtime* rt, int intervalMs, int repeatCount) : rt_(rt) {
    if (rt_) slot_ = rt_->adoptTimer(this);
    st().intervalMs = std::max(1, intervalMs);
    st().repeatCount = std::max(0, repeatCount);
}

Timer::~Timer() {
    if (rt_) rt_->releaseTimer(slot_);
    if (firing_) {
        Firing* outermost = firing_;
        for (Firing* f = firing_; f; f = f->outer) {
            f->gone = true;
            outermost = f;
        }
        if (!outermost->left) outermost->left = std::make_unique<std::vector<List>>();
        outermost->left->push_back(std::move(ticks_));
        outermost->left->push_back(std::move(completes_));
    }
}

void Timer::start() {
    if (!rt_) return;
    TimerState& s = st();
    if (s.running) return;
    s.running = true;
    s.order = rt_->nextTimerOrder();
    s.nextDue = rt_->nowUs() + static_cast<int64_t>(s.intervalMs) * 1000;
    rt_->queueTick(*this);
}

void Timer::stop() {
    st().running = false;
    if (rt_) rt_->dropTick(*this);  // the tick already queued
}

void Timer::reset() {
    stop();
    st().count = 0;
}

// The handlers listed when the dispatch began, in order, except those removed before their turn.
inline void Timer::dispatch(const List& l, Firing& f) {
    ++dispatching_;
    struct End {
        Timer& t;
        Firing& f;
        ~End() {
            if (!f.gone && --t.dispatching_ == 0 && t.prune_) t.prune();
        }
    } end{*this, f};
    const size_t n = l.size();
    for (size_t i = 0; i < n; ++i) {
        if (l[i].removed) continue;
        l[i].fn();
        if (f.gone) return;
    }
}

void Timer::fire() {
    TimerState& s = st();
    if (!s.running) return;
    ++s.count;
    const bool last = s.repeatCount > 0 && s.count >= s.repeatCount;
    if (last) {
        s.running = false;
    } else {
        // Queued before the handlers run so that a stop or reset inside them wins.
        s.nextDue += static_cast<int64_t>(s.intervalMs) * 1000;
        rt_->queueTick(*this);
    }
    runHandlers(last);
}

void Timer::runHandlers(bool last) {
    if (ticks_.empty() && !last) return;
    Firing firing{firing_};
    firing_ = &firing;
    struct End {
        Timer& t;
        Firing& f;
        ~End() {
            if (!f.gone) t.firing_ = f.outer;
        }
    } end{*this, firing};
    dispatch(ticks_, firing);
    if (firing.gone) return;
    // The completion follows the last counted tick, unless a tick handler reset the timer or
    // started it again.
    if (last && !st().running && st().count >= st().repeatCount) dispatch(completes_, firing);
}

// The same steps as a dispatch of a one-entry list in a tick of its own, without the walk.
void Timer::runSoleHandler() {
    if (ticks_[0].removed) return;
    Firing firing{nullptr};
    firing_ = &firing;
    ++dispatching_;
    struct End {
        Timer& t;
        Firing& f;
        ~End() {
            if (f.gone) return;
            if (--t.dispatching_ == 0 && t.prune_) t.prune();
            if (!f.gone) t.firing_ = nullptr;
        }
    } end{*this, firing};
    ticks_[0].fn();
}

void Timer::syncSoleTick() {
    if (rt_) rt_->setSoleTick(slot_, ticks_.size() == 1 && !ticks_[0].removed ? &ticks_[0].fn : nullptr);
}

void Timer::add(List& l, HandlerKey k, Callback c) {
    for (auto& e : l)
        if (e.key == k && !e.removed) return;
    l.push_back(Entry{k, std::move(c)});
    if (&l == &ticks_) syncSoleTick();
}

void Timer::remove(List& l, const HandlerKey& k) {
    for (auto& e : l)
        if (e.key == k) {
            e.removed = true;
            prune_ = true;
        }
    if (dispatching_ == 0) prune();
    if (&l == &ticks_) syncSoleTick();
}

void Timer::removeAllHandlers() {
    for (auto* l : {&ticks_, &completes_})
        for (auto& e : *l) e.removed = true;
    prune_ = true;
    if (dispatching_ == 0) prune();
    syncSoleTick();
}

bool Timer::hasTickHandlers() const {
    return std::any_of(ticks_.begin(), ticks_.end(), [](auto& e) { return !e.removed; });
}

void Timer::prune() {
    if (!prune_) return;
    prune_ = false;
    // Moved out first: what a handler holds may end a clip whose end reaches this timer.
    List gone;
    for (auto* l : {&ticks_, &completes_}) {
        auto mid = std::stable_partition(l->begin(), l->end(), [](auto& e) { return !e.removed; });
        gone.insert(gone.end(), std::make_move_iterator(mid), std::make_move_iterator(l->end()));
        l->erase(mid, l->end());
    }
    syncSoleTick();
}

}  // namespace wb
