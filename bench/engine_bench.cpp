// The runtime's cost per frame on a busy scene: 500 clips, each with a running tween, a timer
// and a frame script, like a party at its fullest.
//
// Targets (one core; watched here, not asserted anywhere):
//   BM_FrameEvent        one frame event of the scene          under 0.5 ms
//   BM_DrawSoftware      drawing it in software at 800 x 480   under 3 ms
// BM_Tessellate is the engine's share of BM_DrawSoftware: the display tree turned into
// triangles and texts, handed to a canvas that draws nothing. BM_FillTriangles is the
// software filler's share: the scene's triangles filled into an 800 x 480 surface.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "desktop/raster.h"
#include "desktop/sdl_canvas.h"
#include "desktop/sdl_util.h"
#include "desktop/stage_view.h"
#include "engine/library.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/timer.h"

namespace {

constexpr int kClips = 500;

// A mini cat's worth of art on two frames, and a score text.
const char* kSymbols = R"({"symbols": {
  "BenchMc": {"frames": 2, "art": [{"frames": [1, 2], "shapes": [
    {"ellipse": [0, -2, 22, 5], "fill": "#000000@0.15"},
    {"rrect": [-16, -40, 32, 38, 8], "fill": "#F4A340", "stroke": "#3B2A20", "sw": 2},
    {"ellipse": [0, -52, 20, 17], "fill": "#F4A340", "stroke": "#3B2A20", "sw": 2},
    {"poly": [-18, -62, -12, -80, -4, -66], "fill": "#F4A340", "stroke": "#3B2A20", "sw": 2},
    {"poly": [18, -62, 12, -80, 4, -66], "fill": "#F4A340", "stroke": "#3B2A20", "sw": 2},
    {"ellipse": [-7, -54, 3, 4], "fill": "#3B2A20"},
    {"ellipse": [7, -54, 3, 4], "fill": "#3B2A20"}]}]},
  "BenchScoreMc": {"art": [{"shapes": [
    {"text": "12,345", "at": [0, 0], "size": 36, "align": "right", "fill": "#FFFFFF", "stroke": "#3B2A20", "sw": 4}]}]}
}})";

// A clip that keeps a tween running back and forth, ticks a timer every 50 ms and has a script
// on both of its frames, so that one runs at every frame event.
class BenchMc : public wb::Clip {
public:
    explicit BenchMc(const wb::ClipInit& i) : Clip(i) {
        script(1, &BenchMc::frameOne);
        script(2, &BenchMc::frameTwo);
    }
    long work = 0;

private:
    void frameOne() {
        ++work;
        if (timer_) return;
        timer_ = makeTimer(50, 0);
        timer_->onTick(this, &BenchMc::tick);
        timer_->start();
        swing();
    }
    void frameTwo() { ++work; }
    void tick() { ++work; }
    void swing() {
        wb::TweenSpec s;
        s.x = x + dir_ * 60;
        s.time = 0.8 + 0.4 * runtime().r();
        s.transition = "easeInOutQuad";
        s.onComplete = wb::cb(this, [this] {
            dir_ = -dir_;
            swing();
        });
        tween(std::move(s));
    }
    std::shared_ptr<wb::Timer> timer_;
    double dir_ = 1;
};

struct Scene {
    wb::Library lib;
    std::unique_ptr<wb::Runtime> rt;
    Scene() {
        lib.loadJsonText(kSymbols, "bench.json");
        rt = std::make_unique<wb::Runtime>(lib, std::make_unique<wb::NullMixer>());
        rt->trace().setEcho(false);
        rt->random().seed(7);
        const wb::Symbol& sym = lib.get("BenchMc");
        for (int i = 0; i < kClips; ++i) {
            auto c = std::make_shared<BenchMc>(wb::ClipInit{rt.get(), &sym});
            c->x = 40 + rt->r() * 720;
            c->y = 120 + rt->r() * 350;
            c->scaleX = rt->r() < 0.5 ? -1 : 1;
            rt->stage().addChild(c);
        }
        auto score = rt->create("BenchScoreMc");
        score->x = 780;
        score->y = 10;
        rt->stage().addChild(score);
        rt->runFor(1000);  // every clip set up, its tween and timer running
    }
};

void BM_FrameEvent(benchmark::State& state) {
    Scene s;
    for (auto _ : state) s.rt->advanceTo(s.rt->nowUs() + wb::kFrameUs);
    state.counters["tweens"] = s.rt->tweens().activeCount();
    state.counters["timers"] = s.rt->pendingTimers();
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

struct RecordingCanvas : wb::Canvas {
    std::vector<wb::Vertex> vertices;
    void triangles(const std::vector<wb::Vertex>& v) override { vertices.insert(vertices.end(), v.begin(), v.end()); }
    void text(const wb::TextDraw&) override {}
};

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
