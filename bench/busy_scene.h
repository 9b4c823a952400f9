// The busy scene the drawing benchmarks share: 500 mini cats, each with a running tween, a
// timer and a frame script, like a party at its fullest, and a score text.
#pragma once
#include <memory>
#include <vector>

#include "engine/library.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/timer.h"

namespace wbbench {

constexpr int kClips = 500;

// A mini cat's worth of art on two frames, and a score text.
inline const char* kSymbols = R"({"symbols": {
  "BenchMc": {"frames": 2, "art": [{"frames": [1, 2], "shapes": [
    {"ellipse": [0, -2, 22, 5], "fill": "#000000@0.15"},
    {"rrect": [-16, -40, 32, 38, 8], "fill": "#F4A340", "stroke": "#3B2A20", "sw": 2},
    {"ellipse": [0, -52, 20, 17], "fill": "#F4A340", "stroke": "#3B2A20", "sw": 2},
    {"poly": [-18, -62, -12, -80, -4, -66], "fill": "#F4A340", "stroke": "#3B2A20", "sw": 2},
    {"poly": [18, -62, 12, -80, 4, -66], "fill": "#F4A340", "stroke": "#3B2A20", "sw": 2},
    {"ellipse": [-7, -54, 3, 4], "fill": "#3B2A20"},
    {"ellipse": [7, -54, 3, 4], "fill": "#3B2A20"}]}]},
  "BenchTickMc": {},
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
        s.transition = wb::Curve::EaseInOutQuad;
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
            auto c = wb::makeGuarded<BenchMc>(wb::ClipInit{rt.get(), &sym});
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

struct RecordingCanvas : wb::Canvas {
    std::vector<wb::Vertex> vertices;
    void triangles(const std::vector<wb::Vertex>& v) override { vertices.insert(vertices.end(), v.begin(), v.end()); }
    void text(const wb::TextDraw&) override {}
};

}  // namespace wbbench
