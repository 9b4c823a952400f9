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
    stage_ = std::make_shared<Clip>(ClipInit{this, stageSymbol_.get()});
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
}

void Runtime::drainForeign() {
    std::vector<std::function<void()>> got;
    {
        std::lock_guard<std::mutex> lock(foreignMutex_);
        got.swap(foreign_);
    }
    for (auto& f : got) posted_.push_back(std::move(f));
}

void Runtime::scheduleTimer(Timer* t) {
    timers_.push(TimerEntry{t->nextDue(), t->order(), t->generation(), t->weak_from_this()});
}

int Runtime::pendingTimers() const { return static_cast<int>(timers_.size()); }

// The order of events: posted work first (it belongs to the instant that posted it), then
// whatever is due earliest; at the same instant the frame event comes before timers, and
// timers run in the order they were (last) started.
void Runtime::saveStores() {
    for (auto& [name, s] : stores_)
        if (s->unsaved()) s->save();
}

// What one event changed in the stores lands on disk together once it has ended; an event that
// breaks off with an exception leaves nothing of itself in them.
struct Runtime::StoreSaver {
    Runtime& rt;
    int uncaught = std::uncaught_exceptions();
    ~StoreSaver() {
        if (std::uncaught_exceptions() > uncaught) {
            for (auto& [name, s] : rt.stores_) s->discardUnsaved();
        } else {
            rt.saveStores();
        }
    }
};

bool Runtime::runNext(int64_t limitUs) {
    saveStores();  // what changed between events (a press from the platform) lands first
    StoreSaver saver{*this};
    drainForeign();
    if (!posted_.empty()) {
        auto fn = std::move(posted_.front());
        posted_.pop_front();
        fn();
        return true;
    }
    // Skip stale timer entries.
    while (!timers_.empty()) {
        auto& top = timers_.top();
        auto t = top.timer.lock();
        if (t && t->running() && t->generation() == top.generation) break;
        timers_.pop();
    }
    int64_t nextTimer = timers_.empty() ? std::numeric_limits<int64_t>::max() : timers_.top().due;
    int64_t next = std::min(nextFrame_, nextTimer);
    if (next > limitUs) return false;
    now_ = std::max(now_, next);
    sound_->backend().advance(now_);
    if (nextFrame_ <= nextTimer) {
        nextFrame_ += kFrameUs;
        frameEvent();
    } else {
        TimerEntry e = timers_.top();
        timers_.pop();
        if (auto t = e.timer.lock()) t->fire(e.generation);
    }
    return true;
}

void Runtime::advanceTo(int64_t tUs) {
    while (runNext(tUs)) {
    }
    now_ = std::max(now_, tUs);
    sound_->backend().advance(now_);
}

void Runtime::runFor(double ms) { advanceTo(now_ + std::llround(ms * 1000.0)); }

bool Runtime::runUntil(const std::function<bool()>& pred, double maxMs) {
    int64_t end = now_ + std::llround(maxMs * 1000.0);
    if (pred()) return true;
    while (runNext(end))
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
    startPending(*stage_);
    advanceTree(*stage_);

    auto handlers = frameHandlers_;
    for (auto& h : handlers) {
        if (h->removed || h->addedEvent == frameCount_) continue;
        auto owner = h->owner.lock();
        if (!owner) {
            h->removed = true;
            continue;
        }
        if (h->once) h->removed = true;
        h->fn();
    }
    purgeFrameHandlers();

    tweens_.step(now_, frameCount_);
    inFrame_ = false;
    if (drawHook_) drawHook_();
}

// Set-ups, children before their holder. A clip made or added during this frame event waits,
// with what it holds, for the next one; so does one that an earlier set-up took off the tree.
void Runtime::startPending(Clip& c) {
    bool isStage = &c == stage_.get();
    if (!isStage) {
        if (!c.onStage()) return;
        if (!c.started_ && (c.created_ == frameCount_ || c.attached_ == frameCount_)) return;
    }
    auto kids = c.children_;
    for (auto& k : kids)
        if (k->parent_ == &c) startPending(*k);
    if (!isStage && !c.started_ && c.onStage()) c.engineStart();
}

// Holders before their children, back to front. A clip that a script took off the tree during
// this walk plays no further, and neither does anything it holds.
void Runtime::advanceTree(Clip& c) {
    auto keep = c.shared_from_this();
    if (&c != stage_.get()) {
        if (!c.onStage()) return;
        c.engineAdvance(frameCount_);
        if (!c.onStage()) return;
    }
    auto kids = c.children_;
    for (auto& k : kids)
        if (k->parent_ == &c) advanceTree(*k);
}

void Runtime::addFrameHandler(Clip* owner, HandlerKey key, Callback fn, bool once) {
    if (owner->weak_from_this().expired())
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
