// The runtime's cost per frame on a busy scene: 500 clips, each with a running tween, a timer
// and a frame script, like a party at its fullest.
//
// Targets (one core; watched here, not asserted anywhere):
//   BM_FrameEvent        one frame event of the scene          at most 2 x BM_PlainLoopFloor
//   BM_DrawSoftware      drawing it in software at 800 x 480   under 3.5 ms, smooth edges
//   BM_FillTriangles     its fill, smooth edges                at most 2 x the hard-edged fill
// BM_PlainLoopFloor is the same work without a runtime: 500 plain structs, each advancing the
// same tween, a timer ticking every 50 ms and a call per frame, each handler, frame script and
// completion called through a function pointer and the ticks run in time order off one queue. BM_FrameEvent
// measures the floor again in its own run and reports itself against it (x_floor), and what one
// of its frame events allocates (allocs_per_frame, 0 as it stands). BM_TimerTick measures a timer
// tick on its own (ns_per_tick) against the floor's tick (floor_ns_per_tick), in the same run.
// BM_Tessellate is the engine's share of BM_DrawSoftware: the display tree turned into
// triangles and texts, handed to a canvas that draws nothing. BM_FillTriangles is the
// software filler's share: the scene's triangles filled into an 800 x 480 surface, with smooth
// edges as the game draws them (bench/raster_bench.cpp fills them with hard and with smooth
// edges side by side, for the ratio).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <vector>

#include "busy_scene.h"
#include "desktop/raster.h"
#include "desktop/sdl_canvas.h"
#include "desktop/sdl_util.h"
#include "desktop/stage_view.h"
#include "engine/library.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/timer.h"

// Every allocation of the program is counted, so that a benchmark can report what its step allocates.
namespace {
std::atomic<long> gAllocations{0};
}
// Out of line, so that the compiler pairs each new with its delete and not with malloc and free.
[[gnu::noinline]] void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using wbbench::kClips;
using wbbench::Scene;
using wbbench::kSymbols;

// The floor: what BenchMc does, written as plain structs without a runtime, but doing what any
// runtime with user callbacks must. The ticks due before the frame run first, in time order
// across all structs, taken off one queue (a ring kept in due order: a tick is queued one
// interval on and sinks past any that come after it), each calling its handler through a
// function pointer; then each struct's frame script runs through a function pointer (it flips
// between its two frames), and its tween moves with the same curve (looked up by name, called
// through its pointer) over a random time; a finished swing calls its completion through a
// function pointer, which starts the next swing.
struct PlainMc;
using PlainCall = void (*)(PlainMc&);
struct PlainMc {
    double x = 0, dir = 1;
    double from = 0, to = 0;
    int64_t startUs = 0, durationUs = 0;
    int frame = 1;
    long work = 0;
    PlainCall tick = nullptr;
    PlainCall scripts[2] = {nullptr, nullptr};
    PlainCall complete = nullptr;
};

struct PlainTick {
    int64_t dueUs;
    uint64_t order;  // ticks due at the same instant run in the order they were queued
    uint32_t mc;
};

// Ticks in the order they run: a ring whose capacity is a power of two.
struct PlainTickQueue {
    std::vector<PlainTick> ring = std::vector<PlainTick>(1024);
    size_t head = 0, size = 0, mask = 1023;
    uint64_t queued = 0;
    const PlainTick& front() const { return ring[head]; }
    void pop() {
        head = (head + 1) & mask;
        --size;
    }
    void push(int64_t due, uint32_t mc) {
        const uint64_t order = ++queued;
        size_t i = size++;
        for (; i > 0; --i) {
            const PlainTick& prev = ring[(head + i - 1) & mask];
            if (prev.dueUs <= due) break;
            ring[(head + i) & mask] = prev;
        }
        ring[(head + i) & mask] = {due, order, mc};
    }
};

struct PlainScene {
    std::vector<PlainMc> mcs;
    PlainTickQueue ticks;
    std::mt19937_64 gen{7};
    std::uniform_real_distribution<double> r{0.0, 1.0};
    wb::EaseFn ease = wb::easing(wb::Curve::EaseInOutQuad);
    int64_t nowUs = 0;
    static constexpr int64_t kTickUs = 50000;
    static PlainScene* current;  // what the completions start the next swing in

    static void tick(PlainMc& m) { ++m.work; }
    static void frameOne(PlainMc& m) { ++m.work; }
    static void frameTwo(PlainMc& m) { ++m.work; }
    static void swingBack(PlainMc& m) {
        m.dir = -m.dir;
        current->swing(m);
    }

    PlainScene() : mcs(kClips) {
        current = this;
        for (uint32_t i = 0; i < mcs.size(); ++i) {
            auto& m = mcs[i];
            m.x = 40 + r(gen) * 720;
            m.tick = &PlainScene::tick;
            m.scripts[0] = &PlainScene::frameOne;
            m.scripts[1] = &PlainScene::frameTwo;
            m.complete = &PlainScene::swingBack;
            ticks.push(kTickUs, i);
            swing(m);
        }
        for (int i = 0; i < 16; ++i) frame();
    }
    void swing(PlainMc& m) {
        m.from = m.x;
        m.to = m.x + m.dir * 60;
        m.startUs = nowUs;
        m.durationUs = std::llround((0.8 + 0.4 * r(gen)) * 1e6);
    }
    void frame() {
        current = this;
        nowUs += wb::kFrameUs;
        while (ticks.size > 0 && ticks.front().dueUs < nowUs) {  // the timers' ticks, in time order
            const PlainTick t = ticks.front();
            ticks.pop();
            ticks.push(t.dueUs + kTickUs, t.mc);  // the next tick is queued before the handler runs
            PlainMc& m = mcs[t.mc];
            m.tick(m);
        }
        for (auto& m : mcs) {
            m.frame = m.frame == 1 ? 2 : 1;  // the frame script
            m.scripts[m.frame - 1](m);
            int64_t t = nowUs - m.startUs;  // the tween
            if (t >= m.durationUs) {
                m.x = m.to;
                m.complete(m);
            } else {
                m.x = m.from + (m.to - m.from) * ease(static_cast<double>(t) / static_cast<double>(m.durationUs));
            }
        }
        benchmark::DoNotOptimize(mcs.data());
        benchmark::ClobberMemory();
    }
};
PlainScene* PlainScene::current = nullptr;

void BM_PlainLoopFloor(benchmark::State& state) {
    PlainScene p;
    for (auto _ : state) p.frame();
    state.SetLabel("per frame, " + std::to_string(kClips) + " structs");
}
BENCHMARK(BM_PlainLoopFloor)->Unit(benchmark::kMicrosecond);

// Microseconds per frame of the floor, measured here and now: the best of several rounds.
double floorUs() {
    PlainScene p;
    double best = 1e9;
    for (int round = 0; round < 20; ++round) {
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 200; ++i) p.frame();
        best = std::min(best, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / 200);
    }
    return best;
}

void BM_FrameEvent(benchmark::State& state) {
    Scene s;
    for (auto _ : state) s.rt->advanceTo(s.rt->nowUs() + wb::kFrameUs);
    state.counters["tweens"] = s.rt->tweens().activeCount();
    state.counters["timers"] = s.rt->pendingTimers();
    // Against the floor measured in this run: the best of several rounds, like the floor's.
    double best = 1e9;
    for (int round = 0; round < 20; ++round) {
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 200; ++i) s.rt->advanceTo(s.rt->nowUs() + wb::kFrameUs);
        best = std::min(best, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / 200);
    }
    double floor = floorUs();
    state.counters["floor_us"] = floor;
    state.counters["x_floor"] = best / floor;
    // What a frame event of the scene allocates: ticks, tween steps, scripts and the completions
    // that start the next tweens.
    const long before = gAllocations.load();
    constexpr int kCounted = 1000;
    for (int i = 0; i < kCounted; ++i) s.rt->advanceTo(s.rt->nowUs() + wb::kFrameUs);
    state.counters["allocs_per_frame"] = static_cast<double>(gAllocations.load() - before) / kCounted;
    state.SetLabel("per frame, " + std::to_string(kClips) + " clips");
}
BENCHMARK(BM_FrameEvent)->Unit(benchmark::kMicrosecond);

// One timer tick: 500 clips of one frame, each ticking a timer every millisecond, advanced by one
// millisecond at a time (500 ticks, and a frame event every 62.5 of them); per tick against the
// floor's ticks measured in this run (the same queue and calls through a function pointer,
// without a runtime).
class BenchTickMc : public wb::Clip {
public:
    using Clip::Clip;
    long work = 0;
    void start() {
        timer_ = makeTimer(1, 0);
        timer_->onTick(this, &BenchTickMc::tick);
        timer_->start();
    }

private:
    void tick() { ++work; }
    std::shared_ptr<wb::Timer> timer_;
};

struct PlainTicks {
    std::vector<PlainMc> mcs = std::vector<PlainMc>(kClips);
    PlainTickQueue ticks;
    int64_t nowUs = 0;
    static constexpr int64_t kTickUs = 1000;
    PlainTicks() {
        for (uint32_t i = 0; i < mcs.size(); ++i) {
            mcs[i].tick = &PlainScene::tick;
            ticks.push(kTickUs, i);
        }
    }
    void advance() {
        nowUs += kTickUs;
        while (ticks.size > 0 && ticks.front().dueUs <= nowUs) {
            const PlainTick t = ticks.front();
            ticks.pop();
            ticks.push(t.dueUs + kTickUs, t.mc);
            PlainMc& m = mcs[t.mc];
            m.tick(m);
        }
        benchmark::DoNotOptimize(mcs.data());
        benchmark::ClobberMemory();
    }
};

void BM_TimerTick(benchmark::State& state) {
    wb::Library lib;
    lib.loadJsonText(kSymbols, "bench.json");
    wb::Runtime rt(lib, std::make_unique<wb::NullMixer>());
    rt.trace().setEcho(false);
    const wb::Symbol& sym = lib.get("BenchTickMc");
    for (int i = 0; i < kClips; ++i) rt.stage().addChild(wb::makeGuarded<BenchTickMc>(wb::ClipInit{&rt, &sym}));
    for (int i = 0; i < kClips; ++i) static_cast<BenchTickMc*>(rt.stage().childAt(i))->start();
    rt.runFor(100);
    for (auto _ : state) rt.advanceTo(rt.nowUs() + 1000);
    // Nanoseconds per tick, each the best of several rounds, the floor's in this run too.
    auto bestNsPerTick = [](auto&& advance) {
        double best = 1e9;
        for (int round = 0; round < 20; ++round) {
            auto t0 = std::chrono::steady_clock::now();
            for (int i = 0; i < 200; ++i) advance();
            best = std::min(best, std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() / (200.0 * kClips));
        }
        return best;
    };
    const double tick = bestNsPerTick([&] { rt.advanceTo(rt.nowUs() + 1000); });
    PlainTicks plain;
    const double floorTick = bestNsPerTick([&] { plain.advance(); });
    state.counters["ns_per_tick"] = tick;
    state.counters["floor_ns_per_tick"] = floorTick;
    state.counters["x_floor"] = tick / floorTick;
    state.SetLabel("per millisecond, " + std::to_string(kClips) + " ticks");
}
BENCHMARK(BM_TimerTick)->Unit(benchmark::kMicrosecond);

struct NullCanvas : wb::Canvas {
    size_t vertices = 0;
    void triangles(const std::vector<wb::Vertex>& v) override { vertices += v.size(); }
    void text(const wb::TextDraw&) override {}
};

void BM_Tessellate(benchmark::State& state) {
    Scene s;
    NullCanvas canvas;
    for (auto _ : state) wb::drawTree(s.rt->stage(), canvas, wb::Matrix{});
    state.counters["triangles"] = static_cast<double>(canvas.vertices / 3 / std::max<size_t>(1, state.iterations()));
    state.SetLabel("per frame, " + std::to_string(kClips) + " clips");
}
BENCHMARK(BM_Tessellate)->Unit(benchmark::kMicrosecond);

using wbbench::RecordingCanvas;

void BM_FillTriangles(benchmark::State& state) {
    Scene s;
    RecordingCanvas scene;
    wb::drawTree(s.rt->stage(), scene, wb::Matrix{});
    wb::desktop::SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 800, 480, 32, SDL_PIXELFORMAT_ARGB8888));
    const SDL_Rect clip{0, 0, 800, 480};
    for (auto _ : state) {
        SDL_FillRect(surface.get(), nullptr, 0xFFFFFFFF);
        wb::desktop::fillTriangles(surface.get(), clip, scene.vertices.data(), scene.vertices.size());
    }
    state.counters["triangles"] = static_cast<double>(scene.vertices.size() / 3);
    state.SetLabel("per frame, " + std::to_string(kClips) + " clips, 800x480");
}
BENCHMARK(BM_FillTriangles)->Unit(benchmark::kMicrosecond);

void BM_DrawSoftware(benchmark::State& state) {
    Scene s;
    wb::desktop::TtfSession ttf;
    wb::desktop::SoftwareTarget target(800, 480);
    wb::desktop::StageView view(target.renderer(), target.surface(), [](const std::string&) {});
    for (auto _ : state) {
        view.draw(s.rt->stage());
        SDL_RenderFlush(target.renderer());
    }
    state.SetLabel("per frame, " + std::to_string(kClips) + " clips, 800x480");
}
BENCHMARK(BM_DrawSoftware)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
