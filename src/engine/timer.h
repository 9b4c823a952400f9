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
class Timer : public std::enable_shared_from_this<Timer> {
public:
    Timer(Runtime* rt, int intervalMs, int repeatCount);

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
    void removeAllHandlers() {
        ticks_.clear();
        completes_.clear();
    }
    bool hasTickHandlers() const { return !ticks_.empty(); }

    // Runtime internals.
    void fire(uint64_t generation);
    uint64_t generation() const { return generation_; }
    int64_t nextDue() const { return nextDue_; }
    uint64_t order() const { return order_; }

private:
    struct Entry {
        HandlerKey key;
        Callback fn;
        bool removed = false;
    };
    using List = std::vector<std::shared_ptr<Entry>>;
    static void add(List& l, HandlerKey k, Callback c);
    static void remove(List& l, const HandlerKey& k);
    static void dispatch(const List& l);
    void schedule();

    Runtime* rt_;
    int intervalMs_;
    int repeatCount_;
    int count_ = 0;
    bool running_ = false;
    int64_t nextDue_ = 0;
    uint64_t generation_ = 0;
    uint64_t order_ = 0;
    List ticks_, completes_;
};

}  // namespace wb
