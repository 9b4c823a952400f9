// The window's picture on a busy party frame (attack 9, 13 s into a game steered by the
// autopilot) at the sizes a window takes: what the game's own filling and handing over of the
// picture cost the CPU per picture, whatever then shows it.
//
// BM_WindowPicture/W/H: SoftwareFrame through a renderer (a software one here, so the upload is
// a copy into its texture and the scaling up a software stretch): the filling at the window's
// pixel size up to full HD's pixel count, the letterbox, the texts and the upload.
// BM_WindowSurfacePicture: the same into the window's own surface (the dummy video driver's
// window), always at the window's size.
//
// Watched here, not asserted anywhere: at 800 x 480 a picture should stay near BM_DrawSoftware
// (under 3 ms); up to full HD a picture costs about its pixel count, beyond it no more than at
// full HD but for the scaling. The window draws 16 pictures a second.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "desktop/sdl_canvas.h"
#include "desktop/sdl_util.h"
#include "desktop/window_frame.h"
#include "engine/library.h"
#include "engine/runtime.h"
#include "play/autopilot.h"
#include "root/game_root.h"

namespace {

struct PartyFrame {
    wb::Library lib;
    std::unique_ptr<wb::Runtime> rt;
    PartyFrame() {
        lib.loadDirectory(WB_TEST_ASSET_DIR);
        lib.validate();
        rt = std::make_unique<wb::Runtime>(lib, std::make_unique<wb::NullMixer>());
        rt->trace().setEcho(false);
        rt->random().seed(1);
        auto root = rt->create<wb::GameRoot>("GameRoot");
        root->startLabel = "play";
        root->forcedAttack = 9;
        wb::AutoPilot::attach(*root);
        rt->stage().addChild(root);
        rt->runFor(13000);
    }
    ~PartyFrame() { rt.reset(); }
};

PartyFrame& party() {
    static PartyFrame* p = new PartyFrame();
    return *p;
}

void sizes(benchmark::internal::Benchmark* b) {
    for (auto [w, h] : {std::pair{800, 480}, {1280, 720}, {1920, 1080}, {2560, 1440}, {3840, 2160}}) b->Args({w, h});
}

void BM_WindowPicture(benchmark::State& state) {
    auto& p = party();
    wb::desktop::TtfSession ttf;
    int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    wb::desktop::SoftwareTarget window(w, h);
    wb::desktop::SoftwareFrame frame(window.renderer(), [](const std::string&) {});
    for (auto _ : state) {
        frame.draw(p.rt->stage());
        SDL_RenderFlush(window.renderer());
    }
    state.counters["Mpixels"] = w * h / 1e6;
}
BENCHMARK(BM_WindowPicture)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void BM_WindowSurfacePicture(benchmark::State& state) {
    auto& p = party();
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no video");
        return;
    }
    {
        wb::desktop::TtfSession ttf;
        int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
        wb::desktop::WindowPtr window(SDL_CreateWindow("bench", 0, 0, w, h, 0));
        wb::desktop::preferPlainFramebuffer();
        wb::desktop::SoftwareFrame frame(window.get(), [](const std::string&) {});
        for (auto _ : state) {
            frame.draw(p.rt->stage());
            frame.present();
        }
        state.counters["Mpixels"] = w * h / 1e6;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_WindowSurfacePicture)->Args({800, 480})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
