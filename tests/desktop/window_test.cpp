// How the window presents the picture the game fills itself: which way is chosen from what the
// renderer tells and what the user set, and the window's surface drawn at its size, before and
// after a resize. Runs on SDL's dummy video driver: no display needed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "desktop/window_frame.h"
#include "desktop_fixture.h"

using wb::desktop::Presentation;
using wb::desktop::RendererFacts;
using wb::desktop::RendererProbe;
using wbtest::DrawFixture;
using wbtest::near;

namespace {

// Sets (or unsets) an environment variable for the scope, and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

RendererProbe found(const std::string& name, const std::string& gl, bool softwareFlag = false) {
    return RendererProbe{RendererProbe::Outcome::Found, RendererFacts{name, softwareFlag, gl}};
}

const char* kScene = R"({"symbols": {
  "RedBox": {"art": [{"shapes": [{"rect": [0, 0, 50, 50], "fill": "#FF0000"}]}]},
  "GreenBar": {"art": [{"shapes": [{"rect": [0, 0, 100, 40], "fill": "#00FF00@0.5"}]}]},
  "Edges": {"art": [{"shapes": [{"ellipse": [0, 0, 60, 35], "fill": "#3050C0", "stroke": "#202020", "sw": 3},
                                {"poly": [80, -30, 160, 10, 90, 40], "fill": "#F4A340@0.7"},
                                {"text": "SCORE 42", "at": [0, 50], "size": 28, "fill": "#000000"}]}]}
}})";

// Pixels of two pictures of one size that differ at all.
int differing(SDL_Surface* a, SDL_Surface* b) {
    int n = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            wb::Color p = wb::desktop::pixelAt(a, x, y), q = wb::desktop::pixelAt(b, x, y);
            if (p.r != q.r || p.g != q.g || p.b != q.b) ++n;
        }
    return n;
}

}  // namespace

TEST(Presentation, SoftwareRasterisersAreToldFromRealGpus) {
    struct Case {
        RendererFacts facts;
        bool software;
    } cases[] = {
        {{"opengl", false, "llvmpipe (LLVM 15.0.6, 256 bits)"}, true},
        {{"opengles2", false, "softpipe"}, true},
        {{"opengl", false, "Software Rasterizer"}, true},
        {{"opengles2", false, "Google SwiftShader"}, true},
        {{"software", false, ""}, true},
        {{"whatever", true, ""}, true},  // SDL's own flag
        {{"opengl", false, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)"}, false},
        {{"opengl", false, "NVIDIA GeForce RTX 3060/PCIe/SSE2"}, false},
        {{"opengl", false, "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)"}, false},  // LLVM, not llvmpipe
        {{"direct3d11", false, ""}, false},
        {{"metal", false, ""}, false},
    };
    for (auto& c : cases) EXPECT_EQ(wb::desktop::drawsInSoftware(c.facts), c.software) << c.facts.name << " " << c.facts.glRenderer;
}

// The window presents through a renderer only on a real GPU, unless the user named a renderer,
// whose choice stands without asking.
TEST(Presentation, ARendererOnlyOnARealGpuUnlessTheUserNamedOne) {
    struct Case {
        const char* renderDriver;
        RendererProbe probe;
        Presentation want;
        bool probed;
    } cases[] = {
        {"", found("opengl", "Mesa Intel(R) UHD Graphics 620"), Presentation::Renderer, true},
        {"", found("opengl", "llvmpipe (LLVM 15.0.6, 256 bits)"), Presentation::WindowSurface, true},
        {"", found("software", "", true), Presentation::WindowSurface, true},
        {"", found("opengl", ""), Presentation::WindowSurface, true},  // the device unnamed
        {"", found("direct3d11", ""), Presentation::Renderer, true},
        {"", RendererProbe{RendererProbe::Outcome::None, {}}, Presentation::WindowSurface, true},
        {"", RendererProbe{RendererProbe::Outcome::Failed, {}}, Presentation::WindowSurface, true},
        // The user's own SDL_RENDER_DRIVER: nothing is asked.
        {"opengl", found("opengl", "llvmpipe"), Presentation::Renderer, false},
        {"opengles2", RendererProbe{RendererProbe::Outcome::None, {}}, Presentation::Renderer, false},
        {"software", found("opengl", "NVIDIA GeForce RTX 3060"), Presentation::WindowSurface, false},
        {"Software", found("opengl", "NVIDIA GeForce RTX 3060"), Presentation::WindowSurface, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.renderDriver) + " / " + c.probe.facts.glRenderer);
        int asked = 0;
        auto probe = [&] {
            ++asked;
            return c.probe;
        };
        EXPECT_EQ(wb::desktop::choosePresentation(wb::desktop::UserHints{c.renderDriver}, probe), c.want);
        EXPECT_EQ(asked, c.probed ? 1 : 0);
    }
    ScopedEnv driver(SDL_HINT_RENDER_DRIVER, "software");
    EXPECT_EQ(wb::desktop::UserHints::fromEnvironment().renderDriver, "software");
}

// The framebuffer hint is the game's default only: the user's own value in the environment wins.
TEST(Presentation, TheUsersFramebufferHintWins) {
    for (const char* user : {static_cast<const char*>(nullptr), "1", "opengl"}) {
        SCOPED_TRACE(user ? user : "(unset)");
        ScopedEnv env(SDL_HINT_FRAMEBUFFER_ACCELERATION, user);
        wb::desktop::preferPlainFramebuffer();
        const char* got = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
        ASSERT_NE(got, nullptr);
        EXPECT_STREQ(got, user ? user : "0");
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    }
}

// The probe runs in a child: on a video driver without an accelerated renderer it finds none, and
// this process has not started SDL's video. A child that does not answer in time is a failure.
TEST(Presentation, TheProbeAsksInAChildProcess) {
    ScopedEnv video("SDL_VIDEODRIVER", "dummy");
    ScopedEnv driver(SDL_HINT_RENDER_DRIVER, nullptr);
    RendererProbe p = wb::desktop::probeWindowRenderer();
    EXPECT_EQ(p.outcome, RendererProbe::Outcome::None) << p.facts.name << " " << p.facts.glRenderer;
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_EQ(wb::desktop::probeWindowRenderer(0).outcome, RendererProbe::Outcome::Failed);
}

// On the window's own surface, or through a renderer on the window, the picture is the one the
// filler makes headless, pixel for pixel; after a resize it is drawn at the new size; and a
// screenshot of the window is the headless one.
TEST(SoftwareFrame, ShowsTheFillersPictureInTheWindowAndFollowsAResize) {
    ScopedEnv video("SDL_VIDEODRIVER", "dummy");
    ScopedEnv accel(SDL_HINT_FRAMEBUFFER_ACCELERATION, nullptr);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    for (bool viaRenderer : {false, true}) {
        SCOPED_TRACE(viaRenderer ? "through a renderer" : "the window's surface");
        DrawFixture f(kScene, 800, 480);
        f.add("RedBox", 100, 100);
        f.add("GreenBar", -60, 200);
        f.add("Edges", 500, 300)->setRotation(20);
        f.draw();
        wb::desktop::WindowPtr window(SDL_CreateWindow("test", 0, 0, 800, 480, SDL_WINDOW_RESIZABLE));
        ASSERT_TRUE(window) << SDL_GetError();
        wb::desktop::preferPlainFramebuffer();
        wb::desktop::RendererPtr renderer;
        std::optional<wb::desktop::SoftwareFrame> frame;
        auto log = [](const std::string&) {};
        if (viaRenderer) {
            renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
            ASSERT_TRUE(renderer) << SDL_GetError();
            frame.emplace(renderer.get(), log);
        } else {
            frame.emplace(window.get(), log);
        }
        frame->draw(f.rt->stage());
        frame->present();
        SDL_Surface* shown = SDL_GetWindowSurface(window.get());
        ASSERT_TRUE(shown);
        ASSERT_EQ(shown->w, 800);
        EXPECT_EQ(differing(shown, f.target.surface()), 0) << "the window shows the headless picture, edges and texts alike";

        SDL_SetWindowSize(window.get(), 400, 480);  // the stage at half size, bars above and below
        SDL_PumpEvents();
        frame->draw(f.rt->stage());
        frame->present();
        shown = SDL_GetWindowSurface(window.get());
        ASSERT_TRUE(shown);
        EXPECT_EQ(frame->width(), 400);
        EXPECT_EQ(frame->height(), 480);
        ASSERT_EQ(shown->w, 400);
        EXPECT_TRUE(near(wb::desktop::pixelAt(shown, 62, 182), 255, 0, 0)) << "stage (125,125) at half size";
        EXPECT_TRUE(near(wb::desktop::pixelAt(shown, 200, 60), 0, 0, 0)) << "top bar";
        EXPECT_TRUE(near(wb::desktop::pixelAt(shown, 200, 300), 255, 255, 255)) << "background";
        // A screenshot of the window is the headless one, at any window size.
        auto headless = f.view.capture(f.rt->stage()), windowed = frame->capture(f.rt->stage());
        ASSERT_EQ(windowed->w, 800);
        EXPECT_EQ(differing(windowed.get(), headless.get()), 0);
        frame.reset();
        renderer.reset();
    }
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Through a renderer, an output beyond full HD is filled at full HD's pixel count, of the
// output's shape, and scaled up to the whole output.
TEST(SoftwareFrame, ALargeRendererOutputGetsAPictureOfFullHdsPixelsScaledUp) {
    DrawFixture f(kScene, 800, 480);
    f.add("RedBox", 100, 100);
    wb::desktop::SoftwareTarget output(3200, 1920);  // the stage at 4x
    wb::desktop::SoftwareFrame frame(output.renderer(), [](const std::string&) {});
    frame.draw(f.rt->stage());
    SDL_RenderFlush(output.renderer());
    EXPECT_LE(frame.width() * frame.height(), 1920 * 1080);
    EXPECT_GT(frame.width() * frame.height(), 1900 * 1060);
    EXPECT_NEAR(static_cast<double>(frame.width()) / frame.height(), 3200.0 / 1920, 0.01);
    auto at = [&](int x, int y) { return wb::desktop::pixelAt(output.surface(), x, y); };
    EXPECT_TRUE(near(at(500, 500), 255, 0, 0)) << "stage (125,125)";
    EXPECT_TRUE(near(at(380, 500), 255, 255, 255)) << "left of the box";
    EXPECT_TRUE(near(at(3190, 1910), 255, 255, 255)) << "the picture reaches the output's corner";
}
