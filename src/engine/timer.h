#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "callback.h"

namespace wb {

class Runtime;

// A timer on the virtual clock: tick n comes at start + n x interval, independent of frame
// events. repeatCount 0 repeats without end; otherwise the completion follows the last counted
// tick in the same step.
class Timer {
public:
    Timer(Runtime* rt, int intervalMs, int repeatCount);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    int delay() const { return intervalMs_; }
    void setDelay(int ms) { intervalMs_ = ms; }
    int repeatCount() const { return repeatCount_; }
    void setRepeatCount(int n) { repeatCount_ = n; }
    int currentCount() const { return count_; }
    bool running() const { return running_; }

    void start();  // a running timer runs on; a stopped one starts a full interval
    void stop();
    void reset();  // stop and zero the count

    template <class T, class R, class C>
    void onTick(T* owner, R (C::*m)()) {
        add(ticks_, keyOf(owner, m), cb(owner, m));
    }
    template <class T, class R, class C>
    void removeTick(T* owner, R (C::*m)()) {
        remove(ticks_, keyOf(owner, m));
    }
    template <class T, class R, class C>
    void onComplete(T* owner, R (C::*m)()) {
        add(completes_, keyOf(owner, m), cb(owner, m));
    }
    template <class T, class R, class C>
    void removeComplete(T* owner, R (C::*m)()) {
        remove(completes_, keyOf(owner, m));
    }
    // Lambda handlers: the tag tells them apart for removal.
    template <class T, class F>
    void onTickFn(T* owner, int tag, F&& f) {
        add(ticks_, keyOfTag(owner, tag), cb(owner, std::forward<F>(f)));
    }
    void onTickCallback(HandlerKey k, Callback c) { add(ticks_, k, std::move(c)); }
    void removeTickTag(const void* owner, int tag) { remove(ticks_, keyOfTag(owner, tag)); }
    void removeAllHandlers();
    bool hasTickHandlers() const;

    // Runtime internals.
    void fire();  // the tick the runtime took off its queue
    // Whether the next tick comes one `intervalUs` after this one, with no end: the runtime then
    // queues it itself before the handlers run (as fire would) and calls fireQueued.
    bool repeatsEvery(int64_t intervalUs) const {
        return running_ && repeatCount_ == 0 && static_cast<int64_t>(intervalMs_) * 1000 == intervalUs;
    }
    // `sole`: the runtime's copy of the one tick handler, if the timer has exactly one.
    void fireQueued(const Callback& sole) {
        ++count_;
        if (!firing_) {
            if (sole) {
                runSoleHandler(sole);
                return;
            }
            if (ticks_.size() == 1) {
                if (!ticks_[0].removed) runSoleHandler(ticks_[0].fn);
                return;
            }
        }
        runHandlers(false);
    }
    int64_t nextDue() const { return nextDue_; }
    uint64_t order() const { return order_; }

private:
    friend class Runtime;
    struct Entry {
        HandlerKey key;
        Callback fn;
        bool removed = false;
    };
    // Handlers added while a dispatch runs are appended (and first run at the next one), removed
    // ones are only marked until it ends; a handler runs without referring to its entry, which
    // an addition may move.
    using List = std::vector<Entry>;
    // A tick under way. A handler may drop the last holder of the timer: the timer then tells
    // every tick under way that it is gone and leaves its handlers to the outermost one, which
    // ends them when it returns.
    struct Firing {
        Firing* outer;
        bool gone = false;
        std::unique_ptr<std::vector<List>> left;  // made only when the timer goes
    };
    void add(List& l, HandlerKey k, Callback c);
    void remove(List& l, const HandlerKey& k);
    void runHandlers(bool last);  // the tick handlers, then after the last tick the completion
    // runHandlers(false) for one handler (`fn`, its callable or the runtime's copy of it) and no
    // tick under way.
    void runSoleHandler(const Callback& fn);
    void syncSoleTick();  // tells the runtime the one tick handler, after the handlers change
    void dispatch(const List& l, Firing& f);  // stops when the timer is gone
    void prune();

    Runtime* rt_;  // null once the runtime is gone
    int intervalMs_;
    int repeatCount_;
    int count_ = 0;
    bool running_ = false;
    int64_t nextDue_ = 0;
    uint64_t order_ = 0;
    uint32_t slot_ = 0;  // the runtime's handle on this timer
    uint32_t lane_ = 0;  // where the runtime last queued its tick
    int dispatching_ = 0;
    Firing* firing_ = nullptr;
    bool prune_ = false;
    List ticks_, completes_;
};

}  // namespace wb
