// The runtime's cost per frame on a busy scene: 500 clips, each with a running tween, a timer
// and a frame script, like a party at its fullest.
//
// Targets (one core; watched here, not asserted anywhere):
//   BM_FrameEvent        one frame event of the scene          at most 3 x BM_PlainLoopFloor
//   BM_DrawSoftware      drawing it in software at 800 x 480   under 3.5 ms, smooth edges
//   BM_FillTriangles     its fill, smooth edges                at most 2 x the hard-edged fill
// BM_PlainLoopFloor is the same work without a runtime: 500 plain structs, each advancing the
// same tween, a timer ticking every 50 ms and a call per frame, in one loop. BM_FrameEvent
// measures the floor again in its own run and reports itself against it (x_floor), and what one
// of its frame events allocates (allocs_per_frame, 0 as it stands).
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

// The floor: what BenchMc does, written as a plain loop over plain structs. Each one swings
// with the same curve (looked up by name, called through its pointer) over a random time, ticks
// its timer every 50 ms and runs its per-frame call, which flips between its two frames.
struct PlainMc {
    double x = 0, dir = 1;
    double from = 0, to = 0;
    int64_t startUs = 0, durationUs = 0;
    int64_t dueUs = 0;
    int frame = 1;
    long work = 0;
};

struct PlainScene {
    std::vector<PlainMc> mcs;
    std::mt19937_64 gen{7};
    std::uniform_real_distribution<double> r{0.0, 1.0};
    wb::EaseFn ease = wb::easingByName("easeInOutQuad");
    int64_t nowUs = 0;
    static constexpr int64_t kTickUs = 50000;

    PlainScene() : mcs(kClips) {
        for (auto& m : mcs) {
            m.x = 40 + r(gen) * 720;
            m.dueUs = kTickUs;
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
        nowUs += wb::kFrameUs;
        for (auto& m : mcs) {
            for (; m.dueUs <= nowUs; m.dueUs += kTickUs) ++m.work;  // the timer's ticks
            m.frame = m.frame == 1 ? 2 : 1;                         // the per-frame call
            ++m.work;
            int64_t t = nowUs - m.startUs;                          // the tween
            if (t >= m.durationUs) {
                m.x = m.to;
                m.dir = -m.dir;
                swing(m);
            } else {
                m.x = m.from + (m.to - m.from) * ease(static_cast<double>(t) / static_cast<double>(m.durationUs));
            }
        }
        benchmark::DoNotOptimize(mcs.data());
        benchmark::ClobberMemory();
    }
};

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
    wb::desktop::StageView view(target.renderer(), [](const std::string&) {}, target.surface());
    for (auto _ : state) {
        view.draw(s.rt->stage());
        SDL_RenderFlush(target.renderer());
    }
    state.SetLabel("per frame, " + std::to_string(kClips) + " clips, 800x480");
}
BENCHMARK(BM_DrawSoftware)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
