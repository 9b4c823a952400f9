#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "callback.h"
#include "clip.h"
#include "services.h"
#include "sound.h"
#include "timer.h"
#include "tween.h"

namespace wb {

class Library;
class Store;
class StoreFile;

constexpr int64_t kFrameUs = 62500;  // 16 frames a second
constexpr double kStageWidth = 800;
constexpr double kStageHeight = 480;

// One source of random numbers: r uniform in [0, 1). Tests seed it or script the next values.
class Random {
public:
    explicit Random(uint64_t seed = 1) : gen_(seed) {}
    void seed(uint64_t s) { gen_.seed(s); }
    double next();
    void script(std::vector<double> values) { scripted_.insert(scripted_.end(), values.begin(), values.end()); }
    void clearScript() { scripted_.clear(); }

private:
    std::mt19937_64 gen_;
    std::deque<double> scripted_;
};

// Trace lines: standard error with a timestamp. The latest kKeptLines are kept for a look back
// (tests read them); older ones go, so that a run of many hours holds no more than a run of one.
class Trace {
public:
    static constexpr size_t kKeptLines = 1000;
    void write(const std::string& line);
    void setEcho(bool e) { echo_ = e; }
    void setClock(const int64_t* nowUs) { now_ = nowUs; }
    const std::deque<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }
    bool contains(const std::string& s) const;

private:
    bool echo_ = true;
    const int64_t* now_ = nullptr;
    std::deque<std::string> lines_;
};

struct AccelReading {
    double x = 0, y = 0, z = 0;
};

// The accelerometer: supported or not; delivers the platform's current reading to its
// handlers at the requested interval on the runtime's clock.
class Accelerometer {
public:
    bool isSupported() const { return supported_; }
    void setSupported(bool s) { supported_ = s; }
    void setRequestedUpdateInterval(int ms);
    int requestedUpdateInterval() const { return intervalMs_; }
    void setReading(AccelReading r) { reading_ = r; }  // platform side
    // Headless: readings delivered by the next updates in turn; each becomes the current one.
    void script(std::vector<AccelReading> readings) {
        scripted_.insert(scripted_.end(), readings.begin(), readings.end());
    }
    AccelReading reading() const { return reading_; }
    // One handler per owner: adding again for the same owner replaces its handler.
    template <class T, class F>
    void onUpdate(T* owner, F&& f) {
        add(keyOfTag(owner, 0), liveGuardOf(owner), std::function<void(AccelReading)>(std::forward<F>(f)));
    }
    void removeUpdate(const void* owner);
    int handlerCount() const;

private:
    friend class Runtime;
    void add(HandlerKey key, std::weak_ptr<const void> guard, std::function<void(AccelReading)> fn);
    void ensureTimer();
    void tick();
    struct H {
        HandlerKey key;
        std::weak_ptr<const void> guard;
        std::function<void(AccelReading)> fn;
    };
    Runtime* rt_ = nullptr;
    bool supported_ = true;
    int intervalMs_ = 33;
    AccelReading reading_;
    std::deque<AccelReading> scripted_;
    std::vector<H> handlers_;
    std::shared_ptr<Timer> timer_;
    std::shared_ptr<int> anchor_ = std::make_shared<int>(0);
};

// App lifecycle: activate / deactivate events and exit.
class AppLifecycle {
public:
    template <class T, class R, class C>
    void onActivate(T* owner, R (C::*m)()) { add(activate_, keyOf(owner, m), cb(owner, m)); }
    template <class T, class R, class C>
    void removeActivate(T* owner, R (C::*m)()) { remove(activate_, keyOf(owner, m)); }
    template <class T, class R, class C>
    void onDeactivate(T* owner, R (C::*m)()) { add(deactivate_, keyOf(owner, m), cb(owner, m)); }
    template <class T, class R, class C>
    void removeDeactivate(T* owner, R (C::*m)()) { remove(deactivate_, keyOf(owner, m)); }
    int activateHandlers() const { return static_cast<int>(activate_.size()); }
    int deactivateHandlers() const { return static_cast<int>(deactivate_.size()); }
    void activate() { dispatch(activate_); }
    void deactivate() { dispatch(deactivate_); }
    void exit() { exitRequested_ = true; }
    bool exitRequested() const { return exitRequested_; }
    // The screen saver / device sleep is kept off while the game runs.
    void setKeepAwake(bool k) { keepAwake_ = k; }
    bool keepAwake() const { return keepAwake_; }

private:
    struct E {
        HandlerKey key;
        Callback fn;
    };
    static void add(std::vector<E>& l, HandlerKey k, Callback c);
    static void remove(std::vector<E>& l, const HandlerKey& k);
    static void dispatch(std::vector<E>& l);
    std::vector<E> activate_, deactivate_;
    bool exitRequested_ = false;
    bool keepAwake_ = false;
};

// The platform's services beyond the display: banner ads, sharing and opening addresses.
struct PlatformServices {
    std::shared_ptr<BannerAdService> bannerAds = std::make_shared<UnsupportedBannerAds>();
    bool sharingSupported = true;
    std::function<std::shared_ptr<SharingService>()> makeSharing;  // null: not supported
    std::shared_ptr<UrlOpener> urlOpener = std::make_shared<RecordingUrlOpener>();
};

// The runtime: one virtual clock and one thread that runs frame events, timer ticks,
// tweens and timed callbacks, and everything posted to it, in turn.
class Runtime {
public:
    Runtime(Library& lib, std::unique_ptr<MixerBackend> mixer);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // ---- clock
    int64_t nowUs() const { return now_; }
    double nowMs() const { return static_cast<double>(now_) / 1000.0; }
    uint64_t frameEvents() const { return frameCount_; }
    bool inFrameEvent() const { return inFrame_; }
    uint64_t currentEvent() const { return inFrame_ ? frameCount_ : 0; }
    // Runs every event due up to and including `t`.
    void advanceTo(int64_t tUs);
    void runFor(double ms);  // ms rounded to the nearest microsecond
    // Runs until pred() holds (checked after each event, so the clock stops at the event that
    // made it hold) or maxMs passes; true when it held.
    bool runUntil(const std::function<bool()>& pred, double maxMs = 600000);
    // Desktop: feeds real elapsed time. Rule: after a stall of more than 250 ms the clock moves
    // on by one frame only, and the rest of the stall is dropped, not replayed.
    void feedRealTime(int64_t elapsedUs);

    // ---- the one thread
    void post(std::function<void()> fn);                // delivered after the current event
    void postFromAnyThread(std::function<void()> fn);  // thread-safe; delivered between events

    // ---- display
    Clip& stage() { return *stage_; }
    std::shared_ptr<Clip> create(const std::string& symbol);  // throws naming an unknown symbol
    template <class T>
    std::shared_ptr<T> create(const std::string& symbol) {
        auto c = std::dynamic_pointer_cast<T>(create(symbol));
        if (!c) throw std::runtime_error("symbol '" + symbol + "' is not of the expected class");
        return c;
    }
    Library& library() { return lib_; }
    // A press at a stage point: the topmost visible clip under it that takes taps, then its
    // ancestors. Presses outside the stage ([0, 800] x [0, 480], edges in) are ignored. Returns the clip
    // that was hit. A clip that takes no taps takes none for its children either.
    Clip* press(double x, double y);
    Clip* hitClipAt(double x, double y);
    // Whether the pointer at a stage point is over a clip that shows the hand cursor.
    bool handCursorAt(double x, double y);
    template <class T, class R, class C>
    void onStagePress(T* owner, R (C::*m)()) { stage_->onPress(owner, m); }
    Point lastPress() const { return lastPress_; }

    // ---- services
    Random& random() { return random_; }
    double r() { return random_.next(); }
    Trace& trace() { return trace_; }
    void traceLine(const std::string& s) { trace_.write(s); }
    SoundSystem& sound() { return *sound_; }
    Sound makeSound(const std::string& symbol) { return sound_->sound(symbol); }
    Tweens& tweens() { return tweens_; }
    Accelerometer& accelerometer() { return accel_; }
    AppLifecycle& app() { return app_; }
    std::shared_ptr<Store> store(const std::string& name);
    void setStoreDirectory(std::string dir) { storeDir_ = std::move(dir); }
    // Where stores opened from now on keep their contents instead of the directory (tests).
    void setStoreFiles(std::function<std::unique_ptr<StoreFile>(const std::string& name)> f) { storeFiles_ = std::move(f); }
    // Saves what the stores hold unsaved; the runtime does so after each event by itself.
    void saveStores();
    void collectGarbage() {}  // nothing to collect
    PlatformServices& platform() { return platform_; }
    // Expires when the runtime goes: what outlives it (a clip held past it) stops calling in.
    std::weak_ptr<const void> aliveToken() const { return alive_; }
    // Clips of this runtime that exist now (tests check that what a game made is gone again).
    int liveClips() const { return liveClips_; }
    // Called when code asks a clip for a child its symbol places on no frame (tests: a
    // misspelt name fails at the lookup).
    using UnknownChildWatch = std::function<void(const Clip& holder, const std::string& name)>;
    void setUnknownChildWatch(UnknownChildWatch w) { unknownChildWatch_ = std::move(w); }
    const UnknownChildWatch& unknownChildWatch() const { return unknownChildWatch_; }

    // ---- frame event internals
    void addFrameHandler(Clip* owner, HandlerKey key, Callback fn, bool once);
    void removeFrameHandler(const Clip* owner, const HandlerKey& key);
    void removeFrameHandlersOf(const Clip* owner);
    bool hasFrameHandlers(const Clip* owner) const;
    int frameHandlerCount() const;
    uint64_t nextTimerOrder() { return ++timerOrder_; }
    uint32_t adoptTimer(Timer* t);
    void releaseTimer(uint32_t slot);
    void queueTick(Timer& t);  // its next tick, at t.nextDue()
    void setSoleTick(uint32_t slot, const Callback* handler);  // null: none, or more than one
    void dropTick(Timer& t);   // the tick it has queued, if any
    void treeChanged() { ++treeEpoch_; }  // a child list is about to change
    // Called after each frame event's step, to draw the picture.
    void setDrawHook(std::function<void()> f) { drawHook_ = std::move(f); }
    // The ticks queued for running timers.
    int pendingTimers() const { return queuedTicks_; }

private:
    // Runs the next posted work or due event; false: none. `tickRuns`: a run of timer ticks may
    // go as one.
    bool runNext(int64_t limitUs, bool tickRuns);
    bool runOne(int64_t limitUs, bool tickRuns);  // runNext without the stores' saving
    bool storesUnsaved() const;
    void frameEvent();
    // Whether a clip the walk found on the stage is still there: looked up again only after
    // the tree has changed.
    struct OnStage {
        uint64_t epoch;
        bool on = true;
    };
    bool stillOnStage(const Clip& c, OnStage& s) {
        if (s.epoch != treeEpoch_) {
            s.epoch = treeEpoch_;
            s.on = c.onStage();
        }
        return s.on;
    }
    void startPending(Clip& c);
    void purgeFrameHandlers();
    void advanceTree(Clip& c);
    void drainForeign();

    Library& lib_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    friend class Clip;
    friend class Timer;
    int liveClips_ = 0;
    int64_t now_ = 0;
    int64_t nextFrame_ = kFrameUs;
    uint64_t frameCount_ = 0;
    bool inFrame_ = false;
    uint64_t treeEpoch_ = 0;
    int handlerWalks_ = 0;  // frame handler dispatches under way
    std::shared_ptr<Clip> stage_;
    std::unique_ptr<Symbol> stageSymbol_;
    Random random_;
    Trace trace_;
    std::unique_ptr<SoundSystem> sound_;
    Tweens tweens_;
    Accelerometer accel_;
    AppLifecycle app_;
    PlatformServices platform_;
    std::map<std::string, std::shared_ptr<Store>> stores_;
    std::string storeDir_;
    std::function<std::unique_ptr<StoreFile>(const std::string& name)> storeFiles_;
    std::function<void()> drawHook_;
    UnknownChildWatch unknownChildWatch_;
    Point lastPress_;

    struct FrameHandler {
        std::weak_ptr<Clip> owner;
        const Clip* ownerRaw;
        HandlerKey key;
        Callback fn;
        bool once;
        bool removed = false;
        uint64_t addedEvent;
    };
    std::vector<std::shared_ptr<FrameHandler>> frameHandlers_;

    // Timers are known by slot: a queued tick names its timer's slot and the slot's generation
    // when it was queued, so a tick that a stop, a restart or the timer's end dropped is seen
    // as stale without touching the timer. The slot also holds the timer's clock and count, and
    // a copy of its tick handler while it has exactly one (copied whenever the timer's handlers
    // change, never on a tick): a repeating tick with one handler is served from the slot and
    // reads neither the timer, nor its handler list, nor its entry. Aligned, a slot (120 bytes)
    // spans two cache lines, never three.
    struct alignas(64) TimerSlot {
        TimerState state;  // the timer's clock and count
        Timer* timer = nullptr;
        uint32_t generation = 0;
        bool queued = false;
        Callback soleTick;  // the timer's one tick handler, while it has exactly one
    };
    struct QueuedTick {
        int64_t due;
        uint64_t order;  // timers due at the same instant run in the order they were started
        uint32_t slot;
        uint32_t generation;
        bool before(const QueuedTick& o) const { return due != o.due ? due < o.due : order < o.order; }
    };
    // The ticks of timers with one interval, in the order they run. A tick is queued one interval
    // after the instant it is queued at, so each lane fills almost in order: it is a ring that
    // takes a new tick at the back and lets it sink past the few that come after it.
    struct TickLane {
        int64_t intervalUs = 0;
        std::vector<QueuedTick> ring;  // capacity a power of two
        size_t mask = 0;               // its capacity less one, once it has room
        size_t head = 0, size = 0;
        QueuedTick& at(size_t i) { return ring[(head + i) & mask]; }
        // Field by field: the tick is written where it lands, never copied whole through the
        // stack. Ticks of one interval come almost in order: a new one usually goes straight to
        // the back.
        void push(int64_t due, uint64_t order, uint32_t slot, uint32_t generation) {
            if (size == ring.size()) grow();
            size_t i = size++;
            for (; i > 0; --i) {
                const QueuedTick& prev = ring[(head + i - 1) & mask];
                if (prev.due < due || (prev.due == due && prev.order < order)) break;
                ring[(head + i) & mask] = prev;
            }
            QueuedTick& t = ring[(head + i) & mask];
            t.due = due;
            t.order = order;
            t.slot = slot;
            t.generation = generation;
        }
        void grow();
        void pop() {
            head = (head + 1) & mask;
            --size;
        }
    };
    bool stale(const QueuedTick& t) const;
    TickLane& laneFor(Timer& t, int64_t interval);
    // The lane whose first tick runs next; `second` is the earliest first tick of the others.
    TickLane* earliestLane(QueuedTick& second);
    TickLane* nextLaneOfRun(TickLane* lane, QueuedTick& second, uint64_t& queuesSeen);
    std::vector<TimerSlot> timerSlots_;
    std::vector<uint32_t> freeTimerSlots_;
    std::vector<TickLane> lanes_;
    int queuedTicks_ = 0;
    uint64_t tickQueues_ = 0;  // ticks queued by timers that started or ran on: lanes may have changed
    uint64_t timerOrder_ = 0;
    std::deque<std::function<void()>> posted_;
    std::mutex foreignMutex_;
    std::atomic<bool> foreignWaiting_{false};
    std::vector<std::function<void()>> foreign_;
};

// A timer queues its tick in the lane of its interval, which it remembers from its last tick.
inline void Runtime::queueTick(Timer& t) {
    TimerSlot& s = timerSlots_[t.slot_];
    if (!s.queued) ++queuedTicks_;
    s.queued = true;
    ++tickQueues_;
    const int64_t interval = static_cast<int64_t>(s.state.intervalMs) * 1000;
    TickLane& lane = t.lane_ < lanes_.size() && lanes_[t.lane_].intervalUs == interval ? lanes_[t.lane_] : laneFor(t, interval);
    lane.push(s.state.nextDue, s.state.order, t.slot_, ++s.generation);
}

}  // namespace wb
