#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "callback.h"

namespace wb {

class Runtime;

// What a tick reads of its timer. While a runtime holds the timer this lives in the runtime's
// slot for it, beside the handler a repeating tick runs, so that such a tick never reaches the
// timer itself; a timer that has outlived its runtime keeps its own.
struct TimerState {
    int64_t nextDue = 0;
    uint64_t order = 0;
    int intervalMs = 1;
    int repeatCount = 0;
    int count = 0;
    bool running = false;
    // Whether the next tick comes one `intervalUs` after this one, with no end: the runtime then
    // queues it itself before the handlers run (as Timer::fire would).
    bool repeatsEvery(int64_t intervalUs) const {
        return running && repeatCount == 0 && static_cast<int64_t>(intervalMs) * 1000 == intervalUs;
    }
};

// A timer on the virtual clock: tick n comes at start + n x interval, independent of frame
// events. repeatCount 0 repeats without end; otherwise the completion follows the last counted
// tick in the same step.
class Timer {
public:
    Timer(Runtime* rt, int intervalMs, int repeatCount);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void setDelay(int ms) { st().intervalMs = ms; }
    void setRepeatCount(int n) { st().repeatCount = n; }
    int currentCount() const { return st().count; }
    bool running() const { return st().running; }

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
    // The handlers of a repeating tick that the runtime counted and queued again itself (see
    // TimerState::repeatsEvery), when it does not run the one handler from its slot.
    void fireQueued() {
        if (ticks_.size() == 1 && !firing_) {
            runSoleHandler();
            return;
        }
        runHandlers(false);
    }
    int64_t nextDue() const { return st().nextDue; }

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
    void runSoleHandler();  // runHandlers(false) for one handler and no tick under way
    void syncSoleTick();    // tells the runtime the one tick handler, after the handlers change
    TimerState& st();       // in the runtime's slot, or own_
    const TimerState& st() const { return const_cast<Timer*>(this)->st(); }
    void dispatch(const List& l, Firing& f);  // stops when the timer is gone
    void prune();

    Runtime* rt_;  // null once the runtime is gone
    TimerState own_;  // the state once the runtime is gone (its slot holds it until then)
    uint32_t slot_ = 0;  // the runtime's handle on this timer
    uint32_t lane_ = 0;  // where the runtime last queued its tick
    int dispatching_ = 0;
    Firing* firing_ = nullptr;
    bool prune_ = false;
    List ticks_, completes_;
};

}  // namespace wb
