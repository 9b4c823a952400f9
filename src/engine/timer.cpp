#include "timer.h"

#include <algorithm>

#include "runtime.h"

namespace wb {

Timer::Timer(Runtime* rt, int intervalMs, int repeatCount)
    : rt_(rt), intervalMs_(std::max(1, intervalMs)), repeatCount_(std::max(0, repeatCount)) {}

void Timer::start() {
    if (running_) return;
    running_ = true;
    order_ = rt_->nextTimerOrder();
    nextDue_ = rt_->nowUs() + static_cast<int64_t>(intervalMs_) * 1000;
    schedule();
}

void Timer::stop() {
    running_ = false;
    ++generation_;  // drops the tick already queued
}

void Timer::reset() {
    stop();
    count_ = 0;
}

void Timer::schedule() {
    ++generation_;
    rt_->scheduleTimer(this);
}

void Timer::fire(uint64_t generation) {
    if (!running_ || generation != generation_) return;
    auto keep = shared_from_this();
    ++count_;
    bool last = repeatCount_ > 0 && count_ >= repeatCount_;
    if (last) {
        running_ = false;
        ++generation_;
    } else {
        // Scheduled before the handlers run so that a stop or reset inside them wins.
        nextDue_ += static_cast<int64_t>(intervalMs_) * 1000;
        schedule();
    }
    dispatch(ticks_);
    // The completion follows the last counted tick, unless a tick handler reset the timer or
    // started it again.
    if (last && !running_ && count_ >= repeatCount_) dispatch(completes_);
}

void Timer::add(List& l, HandlerKey k, Callback c) {
    for (auto& e : l)
        if (e->key == k && !e->removed) return;
    l.push_back(std::make_shared<Entry>(Entry{k, std::move(c)}));
}

void Timer::remove(List& l, const HandlerKey& k) {
    for (auto& e : l)
        if (e->key == k) e->removed = true;
    l.erase(std::remove_if(l.begin(), l.end(), [&](auto& e) { return e->key == k; }), l.end());
}

void Timer::dispatch(const List& l) {
    auto snapshot = l;
    for (auto& e : snapshot)
        if (!e->removed) e->fn();
}

}  // namespace wb
