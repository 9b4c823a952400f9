#include "runtime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <limits>

#include "library.h"
#include "store.h"

namespace wb {

// ---------------------------------------------------------------- Random, Trace

double Random::next() {
    if (!scripted_.empty()) {
        double v = scripted_.front();
        scripted_.pop_front();
        return v;
    }
    return std::uniform_real_distribution<double>(0.0, 1.0)(gen_);
}

void Trace::write(const std::string& line) {
    if (lines_.size() >= kKeptLines) lines_.pop_front();
    lines_.push_back(line);
    if (echo_) {
        double t = now_ ? static_cast<double>(*now_) / 1e6 : 0.0;
        std::fprintf(stderr, "[%9.3f] %s\n", t, line.c_str());
    }
}

bool Trace::contains(const std::string& s) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](auto& l) { return l.find(s) != std::string::npos; });
}

// ---------------------------------------------------------------- Accelerometer

void Accelerometer::setRequestedUpdateInterval(int ms) {
    intervalMs_ = std::max(1, ms);
    if (timer_) timer_->setDelay(intervalMs_);
}

void Accelerometer::ensureTimer() {
    if (!supported_ || !rt_) return;
    if (!timer_) {
        timer_ = std::make_shared<Timer>(rt_, intervalMs_, 0);
        timer_->onTickCallback(keyOfTag(anchor_.get(), 0),
                               Callback(std::weak_ptr<const void>(anchor_), [this] { tick(); }));
    }
    timer_->start();
}

void Accelerometer::add(HandlerKey key, std::weak_ptr<const void> guard, std::function<void(AccelReading)> fn) {
    auto it = std::find_if(handlers_.begin(), handlers_.end(), [&](auto& h) { return h.key == key; });
    if (it != handlers_.end()) {
        it->guard = std::move(guard);
        it->fn = std::move(fn);
    } else {
        handlers_.push_back({key, std::move(guard), std::move(fn)});
    }
    ensureTimer();
}

// One update: the next scripted reading, if any, becomes the current one; every handler gets
// it, except one removed during this update before its turn.
void Accelerometer::tick() {
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(), [](auto& h) { return h.guard.expired(); }),
                    handlers_.end());
    if (handlers_.empty()) {
        if (timer_) timer_->stop();
        return;
    }
    if (!scripted_.empty()) {
        reading_ = scripted_.front();
        scripted_.pop_front();
    }
    auto list = handlers_;
    AccelReading r = reading_;
    for (auto& h : list) {
        bool still = std::any_of(handlers_.begin(), handlers_.end(), [&](auto& x) { return x.key == h.key; });
        if (!still) continue;
        auto keep = h.guard.lock();
        if (keep) h.fn(r);
    }
}

void Accelerometer::removeUpdate(const void* owner) {
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(), [&](auto& h) { return h.key.object == owner; }),
                    handlers_.end());
}

int Accelerometer::handlerCount() const {
    return static_cast<int>(std::count_if(handlers_.begin(), handlers_.end(), [](auto& h) { return !h.guard.expired(); }));
}

// ---------------------------------------------------------------- AppLifecycle

void AppLifecycle::add(std::vector<E>& l, HandlerKey k, Callback c) {
    for (auto& e : l)
        if (e.key == k) return;
    l.push_back({k, std::move(c)});
}

void AppLifecycle::remove(std::vector<E>& l, const HandlerKey& k) {
    l.erase(std::remove_if(l.begin(), l.end(), [&](auto& e) { return e.key == k; }), l.end());
}

void AppLifecycle::dispatch(std::vector<E>& l) {
    auto snapshot = l;
    for (auto& e : snapshot) {
        bool still = std::any_of(l.begin(), l.end(), [&](auto& x) { return x.key == e.key; });
        if (still) e.fn();
    }
}

// ---------------------------------------------------------------- Runtime

Runtime::Runtime(Library& lib, std::unique_ptr<MixerBackend> mixer) : lib_(lib), tweens_(this) {
    stageSymbol_ = std::make_unique<Symbol>();
    stageSymbol_->name = "stage";
    stageSymbol_->art.resize(1);
    stage_ = makeGuarded<Clip>(ClipInit{this, stageSymbol_.get()});
    stage_->started_ = true;
    stage_->playing_ = false;
    if (!mixer) mixer = std::make_unique<NullMixer>();
    sound_ = std::make_unique<SoundSystem>(std::move(mixer));
    sound_->setClock(&now_);
    std::vector<std::string> sounds;
    for (auto& n : lib_.names())
        if (lib_.get(n).kind == Symbol::Kind::Sound) sounds.push_back(n);
    sound_->setKnownSymbols(std::move(sounds));
    trace_.setClock(&now_);
    accel_.rt_ = this;
}

Runtime::~Runtime() {
    saveStores();
    // A store held past the runtime no longer reports through it.
    for (auto& [name, s] : stores_) s->setLog(nullptr);
    // Clips that go from here on (the tree, and any held past the runtime) no longer call in.
    alive_.reset();
    // Tear the tree down while every service still exists.
    while (stage_->numChildren() > 0) stage_->removeChild(stage_->childAt(stage_->numChildren() - 1));
    accel_.timer_.reset();
    auto handlers = std::move(frameHandlers_);
    frameHandlers_.clear();
    handlers.clear();
    tweens_.clear();
    stage_.reset();
    // Timers held past the runtime no longer reach it.
    for (auto& s : timerSlots_)
        if (s.timer) {
            s.timer->own_ = s.state;
            s.timer->rt_ = nullptr;
        }
}

std::shared_ptr<Clip> Runtime::create(const std::string& symbol) { return lib_.instantiate(*this, symbol); }

std::shared_ptr<Store> Runtime::store(const std::string& name) {
    auto it = stores_.find(name);
    if (it != stores_.end()) return it->second;
    std::string path = storeDir_.empty() ? "" : storeDir_ + "/" + name + ".json";
    auto log = [this](const std::string& l) { trace_.write(l); };
    auto s = storeFiles_ ? std::make_shared<Store>(name, storeFiles_(name), log) : std::make_shared<Store>(name, path, log);
    stores_[name] = s;
    return s;
}

void Runtime::post(std::function<void()> fn) { posted_.push_back(std::move(fn)); }

void Runtime::postFromAnyThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(foreignMutex_);
    foreign_.push_back(std::move(fn));
    foreignWaiting_.store(true, std::memory_order_release);
}

// The one thread takes the lock only when another thread has posted something.
void Runtime::drainForeign() {
    if (!foreignWaiting_.load(std::memory_order_acquire)) return;
    std::vector<std::function<void()>> got;
    {
        std::lock_guard<std::mutex> lock(foreignMutex_);
        got.swap(foreign_);
        foreignWaiting_.store(false, std::memory_order_relaxed);
    }
    for (auto& f : got) posted_.push_back(std::move(f));
}

// ---------------------------------------------------------------- timer queue

uint32_t Runtime::adoptTimer(Timer* t) {
    uint32_t slot;
    if (!freeTimerSlots_.empty()) {
        slot = freeTimerSlots_.back();
        freeTimerSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(timerSlots_.size());
        timerSlots_.emplace_back();
    }
    timerSlots_[slot].timer = t;
    timerSlots_[slot].state = TimerState{};
    return slot;
}

void Runtime::releaseTimer(uint32_t slot) {
    auto& s = timerSlots_[slot];
    if (s.queued) --queuedTicks_;
    s.queued = false;
    ++s.generation;
    s.timer = nullptr;
    s.soleTick = Callback();  // it may be running: a callback runs on a copy of its callable
    freeTimerSlots_.push_back(slot);
}

void Runtime::setSoleTick(uint32_t slot, const Callback* handler) {
    timerSlots_[slot].soleTick = handler ? *handler : Callback();
}

// A timer queues its tick in the lane of its interval, which it remembers from its last tick.
Runtime::TickLane& Runtime::laneFor(Timer& t, int64_t interval) {
    for (auto& l : lanes_)
        if (l.intervalUs == interval) {
            t.lane_ = static_cast<uint32_t>(&l - lanes_.data());
            return l;
        }
    // Lanes stay when they run empty (a lone repeating timer empties and refills its lane at
    // every tick); only when many intervals have come and gone are the empty ones dropped.
    if (lanes_.size() >= 32)
        lanes_.erase(std::remove_if(lanes_.begin(), lanes_.end(), [](auto& l) { return l.size == 0; }), lanes_.end());
    TickLane& lane = lanes_.emplace_back();
    lane.intervalUs = interval;
    t.lane_ = static_cast<uint32_t>(lanes_.size() - 1);
    return lane;
}

void Runtime::dropTick(Timer& t) {
    auto& s = timerSlots_[t.slot_];
    if (!s.queued) return;
    s.queued = false;
    ++s.generation;
    --queuedTicks_;
}

void Runtime::TickLane::grow() {
    std::vector<QueuedTick> grown(std::max<size_t>(16, ring.size() * 2));
    for (size_t i = 0; i < size; ++i) grown[i] = at(i);
    ring.swap(grown);
    mask = ring.size() - 1;
    head = 0;
}

bool Runtime::stale(const QueuedTick& t) const { return timerSlots_[t.slot].generation != t.generation; }

// The lane whose first tick runs next, with stale ticks cleared off the lanes' heads; null when
// no tick is queued. `second` is the earliest first tick of the other lanes (due at the end of
// time when there is none).
Runtime::TickLane* Runtime::earliestLane(QueuedTick& second) {
    constexpr QueuedTick none{std::numeric_limits<int64_t>::max(), std::numeric_limits<uint64_t>::max(), 0, 0};
    TickLane* best = nullptr;
    QueuedTick first = none;
    second = none;
    for (auto& l : lanes_) {
        while (l.size > 0 && stale(l.at(0))) l.pop();
        if (l.size == 0) continue;
        const QueuedTick& h = l.at(0);
        if (h.before(first)) {
            second = first;
            first = h;
            best = &l;
        } else if (h.before(second)) {
            second = h;
        }
    }
    return best;
}

// The lane of the next tick in a run of ticks, after one from `lane`. The other lanes' first
// ticks only come later than they stood at the last look (a stop, a restart or a timer's end
// leaves its tick stale; only this lane pops), unless a tick has been queued since: until then,
// this lane goes on while its first tick comes before `second`.
Runtime::TickLane* Runtime::nextLaneOfRun(TickLane* lane, QueuedTick& second, uint64_t& queuesSeen) {
    if (queuesSeen == tickQueues_) {
        for (; lane->size > 0; lane->pop()) {
            const QueuedTick& h = lane->at(0);
            if (stale(h)) continue;
            if (h.before(second)) return lane;
            break;
        }
    }
    queuesSeen = tickQueues_;
    return earliestLane(second);
}

void Runtime::saveStores() {
    for (auto& [name, s] : stores_)
        if (s->unsaved()) s->save();
}

// What one event changed in the stores lands on disk together once it has ended; an event that
// breaks off with an exception leaves nothing of itself in them.
bool Runtime::runNext(int64_t limitUs, bool tickRuns) {
    saveStores();  // what changed between events (a press from the platform) lands first
    bool ran;
    try {
        ran = runOne(limitUs, tickRuns);
    } catch (...) {
        for (auto& [name, s] : stores_) s->discardUnsaved();
        throw;
    }
    saveStores();
    return ran;
}

// The order of events: posted work first (it belongs to the instant that posted it), then
// whatever is due earliest; at the same instant the frame event comes before timers, and
// timers run in the order they were (last) started. With `tickRuns`, timer ticks that follow one
// another with nothing posted, nothing from other threads and nothing unsaved in between run
// here in turn, each exactly as it would on its own.
bool Runtime::runOne(int64_t limitUs, bool tickRuns) {
    drainForeign();
    if (!posted_.empty()) {
        auto fn = std::move(posted_.front());
        posted_.pop_front();
        fn();
        return true;
    }
    QueuedTick second;
    uint64_t queuesSeen = tickQueues_;
    TickLane* lane = earliestLane(second);
    int64_t nextTimer = lane ? lane->at(0).due : std::numeric_limits<int64_t>::max();
    int64_t next = std::min(nextFrame_, nextTimer);
    if (next > limitUs) return false;
    now_ = std::max(now_, next);
    sound_->backend().advance(now_);
    if (nextFrame_ <= nextTimer) {
        nextFrame_ += kFrameUs;
        frameEvent();
        return true;
    }
    uint32_t slotIndex = lane->at(0).slot;
    for (;;) {
        lane->pop();
        TimerSlot& slot = timerSlots_[slotIndex];
        TimerState& state = slot.state;
        if (state.repeatsEvery(lane->intervalUs)) {
            // Its next tick goes straight back into the lane, queued before the handlers run.
            state.nextDue += lane->intervalUs;
            lane->push(state.nextDue, state.order, slotIndex, ++slot.generation);
            ++state.count;
            // The one handler runs from the slot, without reaching the timer. The handler may
            // end the timer or change its handlers, which destroys or replaces the slot's copy
            // (or moves the slots): the call reads nothing of it afterwards.
            if (slot.soleTick) slot.soleTick();
            else slot.timer->fireQueued();
        } else {
            slot.queued = false;
            --queuedTicks_;
            slot.timer->fire();
        }
        if (!tickRuns || !posted_.empty() || foreignWaiting_.load(std::memory_order_acquire) || storesUnsaved()) break;
        lane = nextLaneOfRun(lane, second, queuesSeen);
        if (!lane) break;
        const QueuedTick& head = lane->at(0);
        const int64_t due = head.due;
        if (due >= nextFrame_ || due > limitUs) break;
        slotIndex = head.slot;
        if (due > now_) {  // ticks due at the same instant leave the clocks as they are
            now_ = due;
            sound_->backend().advance(now_);
        }
    }
    return true;
}

bool Runtime::storesUnsaved() const {
    for (auto& [name, s] : stores_)
        if (s->unsaved()) return true;
    return false;
}

void Runtime::advanceTo(int64_t tUs) {
    while (runNext(tUs, true)) {
    }
    now_ = std::max(now_, tUs);
    sound_->backend().advance(now_);
}

void Runtime::runFor(double ms) { advanceTo(now_ + std::llround(ms * 1000.0)); }

bool Runtime::runUntil(const std::function<bool()>& pred, double maxMs) {
    int64_t end = now_ + std::llround(maxMs * 1000.0);
    if (pred()) return true;
    while (runNext(end, false))
        if (pred()) return true;
    now_ = std::max(now_, end);
    sound_->backend().advance(now_);
    return pred();
}

void Runtime::feedRealTime(int64_t elapsedUs) {
    if (elapsedUs > 250000) elapsedUs = kFrameUs;  // after a stall, skip ahead
    if (elapsedUs < 0) elapsedUs = 0;
    advanceTo(now_ + elapsedUs);
}

// One frame event: set-ups of clips added since the last event (children before holders),
// then every playing clip plays on one frame (holders before their children, back to front),
// then frame handlers in the order added, then tweens, callbacks and springs in creation
// order, then the picture. What is made during the event first acts at the next one.
void Runtime::frameEvent() {
    inFrame_ = true;
    struct EndOfStep {  // the step ends even when a script throws out of it
        bool& flag;
        ~EndOfStep() { flag = false; }
    } endOfStep{inFrame_};
    ++frameCount_;
    if (stage_->setUpsBelow_) startPending(*stage_);
    advanceTree(*stage_);

    {
        // The handlers listed when the step began: one added during it is appended and waits
        // for the next event, one removed is only marked until the step ends.
        ++handlerWalks_;
        struct End {
            int& walks;
            ~End() { --walks; }
        } end{handlerWalks_};
        const size_t n = frameHandlers_.size();
        for (size_t i = 0; i < n; ++i) {
            FrameHandler* h = frameHandlers_[i].get();
            if (h->removed || h->addedEvent == frameCount_) continue;
            if (h->owner.expired()) {
                h->removed = true;
                continue;
            }
            if (h->once) h->removed = true;
            Clip::KeepAlive keep(*const_cast<Clip*>(h->ownerRaw));
            h->fn.callInPlace();
        }
    }
    purgeFrameHandlers();

    tweens_.step(now_, frameCount_);
    inFrame_ = false;
    if (drawHook_) drawHook_();
}

// Set-ups, children before their holder. A clip made or added during this frame event waits,
// with what it holds, for the next one; so does one that an earlier set-up took off the tree.
// Both walks are entered only for a clip on the stage; the clips they visit are kept alive by
// the child lists (or the walks' copies of them) they were found in. The walk goes only into
// marked clips; each one's mark is cleared as it is walked, and set again where a clip waits or
// a set-up throws, for the next event.
void Runtime::startPending(Clip& c) {
    bool isStage = &c == stage_.get();
    if (!isStage && !c.started_ && (c.created_ == frameCount_ || c.attached_ == frameCount_)) {
        c.markSetUpsBelow();  // it waits for the next event
        return;
    }
    c.setUpsBelow_ = false;  // what a set-up below adds marks it again
    struct Unfinished {
        Clip& c;
        bool done = false;
        ~Unfinished() {
            if (!done) c.markSetUpsBelow();
        }
    } walk{c};
    OnStage on{treeEpoch_};
    if (!c.children_.empty()) {
        Clip::ChildWalk kids(c);
        for (size_t i = 0; i < kids.size; ++i) {
            Clip* k = kids.at(i);
            if (k->setUpsBelow_ && k->parent_ == &c && stillOnStage(c, on)) startPending(*k);
        }
    }
    if (!isStage && !c.started_ && stillOnStage(c, on)) c.engineStart();
    walk.done = true;
}

// Holders before their children, back to front. A clip that a script took off the tree during
// this walk plays no further, and neither does anything it holds. `c` is on the stage.
void Runtime::advanceTree(Clip& c) {
    if (c.children_.empty()) return;
    const uint64_t event = frameCount_;
    OnStage on{treeEpoch_};
    Clip::ChildWalk kids(c);
    for (size_t i = 0; i < kids.size; ++i) {
        Clip* k = kids.at(i);
        if (i + 2 < kids.size) kids.at(i + 2)->prefetchFrameFields();
        if (k->parent_ != &c || !stillOnStage(c, on)) continue;
        if (k->playsOn(event)) {
            const uint64_t epoch = treeEpoch_;
            k->playOn(event);
            if (treeEpoch_ != epoch && !k->onStage()) continue;
        }
        if (!k->children_.empty()) advanceTree(*k);
    }
}

void Runtime::addFrameHandler(Clip* owner, HandlerKey key, Callback fn, bool once) {
    if (!goingOrHeld(owner))
        throw std::logic_error("a frame handler cannot be added to clip '" + owner->symbolName() +
                               "' inside its constructor; add it in its frame-1 script");
    for (auto& h : frameHandlers_)
        if (!h->removed && h->ownerRaw == owner && h->key == key) return;
    auto h = std::make_shared<FrameHandler>();
    h->owner = owner->weak_from_this();
    h->ownerRaw = owner;
    h->key = key;
    h->fn = std::move(fn);
    h->once = once;
    h->addedEvent = currentEvent();
    frameHandlers_.push_back(std::move(h));
}

void Runtime::removeFrameHandler(const Clip* owner, const HandlerKey& key) {
    for (auto& h : frameHandlers_)
        if (h->ownerRaw == owner && h->key == key) h->removed = true;
    if (!inFrame_) purgeFrameHandlers();
}

void Runtime::removeFrameHandlersOf(const Clip* owner) {
    for (auto& h : frameHandlers_)
        if (h->ownerRaw == owner) h->removed = true;
    if (!inFrame_) purgeFrameHandlers();
}

// Drops removed handlers and those whose clip is gone. They are destroyed only once the list is
// whole again: what a handler holds may take a clip with it, whose end removes handlers too.
void Runtime::purgeFrameHandlers() {
    if (handlerWalks_ > 0) return;  // the step purges when it ends
    auto mid = std::stable_partition(frameHandlers_.begin(), frameHandlers_.end(),
                                     [](auto& h) { return !h->removed && !h->owner.expired(); });
    std::vector<std::shared_ptr<FrameHandler>> gone(std::make_move_iterator(mid),
                                                    std::make_move_iterator(frameHandlers_.end()));
    frameHandlers_.erase(mid, frameHandlers_.end());
}

bool Runtime::hasFrameHandlers(const Clip* owner) const {
    return std::any_of(frameHandlers_.begin(), frameHandlers_.end(),
                       [&](auto& h) { return !h->removed && h->ownerRaw == owner && !h->owner.expired(); });
}

int Runtime::frameHandlerCount() const {
    return static_cast<int>(std::count_if(frameHandlers_.begin(), frameHandlers_.end(),
                                          [](auto& h) { return !h->removed && !h->owner.expired(); }));
}

static Clip* findHit(Clip& c, Point p) {
    if (!c.visible || !c.takesTaps()) return nullptr;
    for (int i = c.numChildren() - 1; i >= 0; --i)
        if (Clip* h = findHit(*c.childAt(i), p)) return h;
    if (const FrameArt* art = c.symbol().frameArt(c.currentFrame())) {
        Point local = c.stageToLocal(p);
        for (auto& s : art->shapes)
            if (s.bounds().contains(local)) return &c;
    }
    return nullptr;
}

Clip* Runtime::hitClipAt(double x, double y) {
    for (int i = stage_->numChildren() - 1; i >= 0; --i)
        if (Clip* h = findHit(*stage_->childAt(i), {x, y})) return h;
    return nullptr;
}

bool Runtime::handCursorAt(double x, double y) {
    if (!(x >= 0 && y >= 0 && x <= kStageWidth && y <= kStageHeight)) return false;
    for (Clip* c = hitClipAt(x, y); c; c = c->parent())
        if (c->handCursor) return true;
    return false;
}

Clip* Runtime::press(double x, double y) {
    if (!(x >= 0 && y >= 0 && x <= kStageWidth && y <= kStageHeight)) return nullptr;  // NaN too
    lastPress_ = {x, y};
    Clip* hit = hitClipAt(x, y);
    std::vector<std::shared_ptr<Clip>> chain;
    for (Clip* c = hit; c; c = c->parent()) chain.push_back(c->shared_from_this());
    if (chain.empty() || chain.back().get() != stage_.get()) chain.push_back(stage_);
    for (auto& c : chain) c->dispatchPress();
    return hit;
}

}  // namespace wb
