// The software filler on the busiest pictures: the busy scene of 500 mini cats and the busiest
// attack frame, filled at 800 x 480 with hard edges and with smooth ones, and by cairo (when it
// was found at build time) as a peer, all in one run.
//
// Targets (one core; watched here, not asserted anywhere):
//   smooth   at most 2 x hard, on both pictures (x_hard)
//   cairo    at least 5 x smooth (x_smooth on the cairo runs)
//   window   the fill of an attack's frames, as a share of one core at 16 frames a second (core_pct)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#if defined(WB_HAVE_CAIRO)
#include <cairo.h>
#endif

#include "busy_scene.h"
#include "desktop/raster.h"
#include "desktop/sdl_util.h"
#include "engine/library.h"
#include "support/game_fixture.h"
#include "play/autopilot.h"
#include "root/game_root.h"

namespace {

using wb::desktop::Edges;

// A picture as the canvas gets it: batches of triangles, one call each (texts come between).
struct Picture {
    std::vector<std::vector<wb::Vertex>> batches;
    size_t triangles() const {
        size_t n = 0;
        for (auto& b : batches) n += b.size() / 3;
        return n;
    }
};

struct BatchCanvas : wb::Canvas {
    Picture picture;
    void triangles(const std::vector<wb::Vertex>& v) override { picture.batches.push_back(v); }
    void text(const wb::TextDraw&) override {}
};

const Picture& busyScene() {
    static const Picture p = [] {
        wbbench::Scene s;
        BatchCanvas c;
        wb::drawTree(s.rt->stage(), c, wb::Matrix{});
        return c.picture;
    }();
    return p;
}

// The game steered by the autopilot with every party drawing `attack`, drawn at `ms`.
Picture gameFrame(int attack, double ms, uint64_t seed) {
    wb::Runtime rt(wbtest::gameLibrary(), std::make_unique<wb::NullMixer>());
    rt.trace().setEcho(false);
    rt.random().seed(seed);
    auto root = rt.create<wb::GameRoot>("GameRoot");
    root->startLabel = "play";
    root->forcedAttack = attack;
    wb::AutoPilot::attach(*root);
    rt.stage().addChild(root);
    rt.runFor(ms);
    BatchCanvas c;
    wb::drawTree(rt.stage(), c, wb::Matrix{});
    return c.picture;
}

// The busiest attack frame found: attack 27 (seed 1) 18.5 s into the game, about 10,500
// triangles. (Found by drawing every attack every half second from 4 s to 30 s and counting.)
const Picture& attackFrame() {
    static const Picture p = gameFrame(27, 18500, 1);
    return p;
}

const Picture& pictureOf(int which) { return which == 0 ? busyScene() : attackFrame(); }
const char* nameOf(int which) { return which == 0 ? "busy scene" : "attack 27 at 18.5 s"; }

struct Target {
    wb::desktop::SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, 800, 480, 32, SDL_PIXELFORMAT_ARGB8888)};
    void fill(const Picture& p, Edges edges) {
        SDL_FillRect(surface.get(), nullptr, 0xFFFFFFFF);
        const SDL_Rect clip{0, 0, 800, 480};
        for (auto& b : p.batches) wb::desktop::fillTriangles(surface.get(), clip, b.data(), b.size(), edges);
    }
};

// Microseconds per picture: the best of several rounds.
template <class F>
double bestUs(F&& fill) {
    double best = 1e18;
    for (int round = 0; round < 15; ++round) {
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 5; ++i) fill();
        best = std::min(best, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / 5);
    }
    return best;
}

void labelled(benchmark::State& state, const Picture& p, int which) {
    state.counters["triangles"] = static_cast<double>(p.triangles());
    state.counters["batches"] = static_cast<double>(p.batches.size());
    state.SetLabel(std::string(nameOf(which)) + ", 800x480");
}

void BM_FillHard(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const Picture& p = pictureOf(which);
    Target t;
    for (auto _ : state) t.fill(p, Edges::Hard);
    labelled(state, p, which);
}
BENCHMARK(BM_FillHard)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Smooth edges, and against hard ones measured again here (x_hard).
void BM_FillSmooth(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const Picture& p = pictureOf(which);
    Target t;
    for (auto _ : state) t.fill(p, Edges::Smooth);
    const double smooth = bestUs([&] { t.fill(p, Edges::Smooth); }), hard = bestUs([&] { t.fill(p, Edges::Hard); });
    state.counters["hard_us"] = hard;
    state.counters["x_hard"] = smooth / hard;
    labelled(state, p, which);
}
BENCHMARK(BM_FillSmooth)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A window drawn in software fills the picture after every frame event (16 a second): the fill
// over an attack, every fourth frame from 12 s to 24 s of attack 27, per frame, and the share of
// one core that makes at 16 frames a second (core_pct).
const std::vector<Picture>& attackFrames() {
    static const std::vector<Picture> frames = [] {
        std::vector<Picture> out;
        wb::Runtime rt(wbtest::gameLibrary(), std::make_unique<wb::NullMixer>());
        rt.trace().setEcho(false);
        rt.random().seed(1);
        auto root = rt.create<wb::GameRoot>("GameRoot");
        root->startLabel = "play";
        root->forcedAttack = 27;
        wb::AutoPilot::attach(*root);
        rt.stage().addChild(root);
        rt.runFor(12000);
        for (int f = 0; f < 48; ++f) {
            BatchCanvas c;
            wb::drawTree(rt.stage(), c, wb::Matrix{});
            out.push_back(std::move(c.picture));
            rt.runFor(4 * wb::kFrameUs / 1000.0);
        }
        return out;
    }();
    return frames;
}

void BM_FillAttackFrames(benchmark::State& state) {
    const Edges edges = state.range(0) ? Edges::Smooth : Edges::Hard;
    const auto& frames = attackFrames();
    Target t;
    size_t n = 0;
    for (auto _ : state) {
        t.fill(frames[n % frames.size()], edges);
        ++n;
    }
    size_t triangles = 0;
    for (auto& f : frames) triangles += f.triangles();
    state.counters["triangles"] = static_cast<double>(triangles / frames.size());
    const double us = bestUs([&] {
        for (auto& f : frames) t.fill(f, edges);
    }) / static_cast<double>(frames.size());
    state.counters["frame_us"] = us;
    state.counters["core_pct"] = us / static_cast<double>(wb::kFrameUs) * 100;
    state.SetLabel(std::string(edges == Edges::Smooth ? "smooth" : "hard") + ", per frame, 800x480");
}
BENCHMARK(BM_FillAttackFrames)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

#if defined(WB_HAVE_CAIRO)
// The peer: cairo's antialiased fill of the same triangles, each run of one colour as one path
// (so that the triangles of a shape meet without seams in cairo too).
void cairoFill(cairo_t* cr, const Picture& p) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (auto& b : p.batches) {
        for (size_t i = 0; i + 2 < b.size();) {
            const wb::Vertex& c = b[i];
            auto sameColour = [&](const wb::Vertex& v) { return v.r == c.r && v.g == c.g && v.b == c.b && v.a == c.a; };
            size_t end = i;
            for (; end + 2 < b.size() && sameColour(b[end]); end += 3) {
                cairo_move_to(cr, b[end].x, b[end].y);
                cairo_line_to(cr, b[end + 1].x, b[end + 1].y);
                cairo_line_to(cr, b[end + 2].x, b[end + 2].y);
                cairo_close_path(cr);
            }
            cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
            cairo_fill(cr);
            i = end;
        }
    }
    cairo_surface_flush(cairo_get_target(cr));
}

void BM_FillCairo(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const Picture& p = pictureOf(which);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 800, 480);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    for (auto _ : state) cairoFill(cr, p);
    Target t;
    const double peer = bestUs([&] { cairoFill(cr, p); }), ours = bestUs([&] { t.fill(p, Edges::Smooth); });
    state.counters["smooth_us"] = ours;
    state.counters["x_smooth"] = peer / ours;
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    labelled(state, p, which);
}
BENCHMARK(BM_FillCairo)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
