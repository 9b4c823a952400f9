#include "window_frame.h"

#include <SDL_opengl.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>

#include "engine/runtime.h"

namespace wb::desktop {

namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string oneLine(std::string s) {
    std::replace(s.begin(), s.end(), '\n', ' ');
    std::replace(s.begin(), s.end(), '\r', ' ');
    return s;
}

// The probe's answer as the child writes it: "none", or "found" and the facts, a line each.
std::string probeHere() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return "none\n";
    SDL_Window* window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 800, 480, SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) return "none\n";
    RendererFacts f = rendererFacts(renderer);
    return "found\n" + oneLine(f.name) + "\n" + (f.softwareFlag ? "1" : "0") + "\n" + oneLine(f.glRenderer) + "\n";
}

RendererProbe parseProbe(const std::string& text) {
    RendererProbe p;
    std::istringstream in(text);
    std::string word, flag;
    std::getline(in, word);
    if (word == "none") p.outcome = RendererProbe::Outcome::None;
    if (word != "found" || !std::getline(in, p.facts.name) || !std::getline(in, flag) ||
        !std::getline(in, p.facts.glRenderer))
        return p;
    p.facts.softwareFlag = flag == "1";
    p.outcome = RendererProbe::Outcome::Found;
    return p;
}

}  // namespace

RendererFacts rendererFacts(SDL_Renderer* renderer) {
    RendererFacts f;
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0) return f;
    f.name = info.name ? info.name : "";
    f.softwareFlag = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (f.name.rfind("opengl", 0) == 0) {  // "opengl", "opengles2": ask the driver
        auto getString = reinterpret_cast<const GLubyte*(APIENTRY*)(GLenum)>(SDL_GL_GetProcAddress("glGetString"));
        if (const GLubyte* gl = getString ? getString(GL_RENDERER) : nullptr) f.glRenderer = reinterpret_cast<const char*>(gl);
    }
    return f;
}

bool drawsInSoftware(const RendererFacts& f) {
    if (f.softwareFlag || f.name == "software") return true;
    std::string r = lower(f.glRenderer);
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software", "swiftshader"})
        if (r.find(soft) != std::string::npos) return true;
    return false;
}

bool drawsInSoftware(SDL_Renderer* renderer) { return renderer && drawsInSoftware(rendererFacts(renderer)); }

std::string describe(const RendererProbe& p) {
    switch (p.outcome) {
        case RendererProbe::Outcome::Found:
            return "renderer " + p.facts.name + (p.facts.glRenderer.empty() ? "" : " on " + p.facts.glRenderer) +
                   (drawsInSoftware(p.facts) ? ", drawing in software" : "");
        case RendererProbe::Outcome::None: return "no accelerated renderer";
        case RendererProbe::Outcome::Failed: break;
    }
    return "the renderer could not be asked for";
}

RendererProbe probeWindowRenderer(int timeoutMs) {
    RendererProbe failed;
    std::fflush(nullptr);  // nothing buffered is written twice, should the child flush it
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return failed;
    pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return failed;
    }
    if (pid == 0) {  // the child: answer and leave without running anything of the parent's
        ::close(fds[0]);
        std::string answer = probeHere();
        for (size_t at = 0; at < answer.size();) {
            ssize_t n = ::write(fds[1], answer.data() + at, answer.size() - at);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            at += static_cast<size_t>(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string text;
    bool done = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) break;
        pollfd p{fds[0], POLLIN, 0};
        int ready = ::poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char buf[512];
        ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) done = true;  // the child has closed its end: the whole answer is in
        else text.append(buf, static_cast<size_t>(n));
    }
    ::close(fds[0]);
    if (!done) ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!done || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return failed;
    return parseProbe(text);
}

UserHints UserHints::fromEnvironment() {
    UserHints h;
    if (const char* v = std::getenv(SDL_HINT_RENDER_DRIVER)) h.renderDriver = v;
    return h;
}

Presentation choosePresentation(const UserHints& hints, const std::function<RendererProbe()>& probe) {
    if (!hints.renderDriver.empty())
        return lower(hints.renderDriver) == "software" ? Presentation::WindowSurface : Presentation::Renderer;
    // An OpenGL renderer that did not name its device is not known to draw on a GPU.
    RendererProbe p = probe();
    bool opengl = p.facts.name.rfind("opengl", 0) == 0;
    bool gpu = p.outcome == RendererProbe::Outcome::Found && !drawsInSoftware(p.facts) && (!opengl || !p.facts.glRenderer.empty());
    return gpu ? Presentation::Renderer : Presentation::WindowSurface;
}

void preferPlainFramebuffer() { SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT); }

// ---------------------------------------------------------------- SoftwareFrame

// The surface the filler draws into and a software renderer on it (for the texts and the
// letterbox). On the window's surface it is that surface's own pixels, seen as ARGB8888 (what
// the headless pictures are drawn in; a window without alpha ignores the top byte), when its
// layout allows; else a surface of its own, copied over at each picture.
struct SoftwareFrame::Target {
    SurfacePtr surface;  // first: the renderer goes before it
    RendererPtr renderer;
    // The window surface the pixels belong to, as it was when the target was made.
    SDL_Surface* windowSurface = nullptr;
    void* windowPixels = nullptr;
    int windowPitch = 0;
    bool copied = false;

    Target(int width, int height, SDL_Surface* over) {
        bool alias = over && !SDL_MUSTLOCK(over) && over->w == width && over->h == height &&
                     (over->format->format == SDL_PIXELFORMAT_ARGB8888 || over->format->format == SDL_PIXELFORMAT_RGB888);
        if (alias)
            surface.reset(SDL_CreateRGBSurfaceWithFormatFrom(over->pixels, width, height, 32, over->pitch, SDL_PIXELFORMAT_ARGB8888));
        else
            surface.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!surface) throw sdlError("cannot create the window's picture");
        renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
        if (!renderer) throw sdlError("cannot create a software renderer");
        if (over) {
            windowSurface = over;
            windowPixels = over->pixels;
            windowPitch = over->pitch;
            copied = !alias;
        }
    }
    bool isOver(const SDL_Surface* s) const {
        return s == windowSurface && s->pixels == windowPixels && s->pitch == windowPitch;
    }
};

SoftwareFrame::SoftwareFrame(SDL_Renderer* window, SdlCanvas::Log log) : renderer_(window), log_(std::move(log)) { fit(); }

SoftwareFrame::SoftwareFrame(SDL_Window* window, SdlCanvas::Log log) : window_(window), log_(std::move(log)) { fit(); }

SoftwareFrame::~SoftwareFrame() = default;

namespace {

// The most pixels filled for a renderer's picture: an output up to full HD is filled at its own
// size; a larger one (a 4K screen, a high-density display) gets a picture of this many pixels,
// of its shape, that the GPU scales up, so that the filling costs no more than at full HD.
constexpr double kMaxFilledPixels = 1920.0 * 1080.0;

std::pair<int, int> filledSize(int width, int height) {
    double area = static_cast<double>(width) * height;
    if (area <= kMaxFilledPixels) return {width, height};
    double k = std::sqrt(kMaxFilledPixels / area);
    return {std::max(1, static_cast<int>(width * k)), std::max(1, static_cast<int>(height * k))};
}

}  // namespace

// Made anew when the window's output has another size, or (on the window's surface) when SDL has
// made the surface anew, as it does after a resize: the old pixels are not drawn into again.
void SoftwareFrame::fit() {
    int w = 0, h = 0;
    SDL_Surface* over = nullptr;
    if (renderer_) {
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        std::tie(w, h) = filledSize(std::max(1, w), std::max(1, h));
    } else {
        over = SDL_GetWindowSurface(window_);
        if (!over) throw sdlError("cannot get the window's surface");
        w = over->w;
        h = over->h;
    }
    w = std::max(1, w);
    h = std::max(1, h);
    if (view_ && w == width_ && h == height_ && (!over || target_->isOver(over))) return;
    Color background = view_ ? view_->background() : Color{255, 255, 255, 1};
    texture_.reset();
    view_.reset();
    target_.reset();
    target_ = std::make_unique<Target>(w, h, over);
    view_ = std::make_unique<StageView>(target_->renderer.get(), target_->surface.get(), log_);
    view_->setBackground(background);
    if (renderer_) {
        texture_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h));
        if (!texture_) throw sdlError("cannot create the window's picture");
        SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeLinear);
    }
    width_ = w;
    height_ = h;
}

void SoftwareFrame::draw(const Clip& stage, const std::vector<OverlayDrawer>& overlays) {
    fit();
    view_->draw(stage, width_, height_, overlays);
    SDL_RenderFlush(target_->renderer.get());
    SDL_Surface* s = target_->surface.get();
    if (renderer_) {
        SDL_UpdateTexture(texture_.get(), nullptr, s->pixels, s->pitch);
        SDL_RenderCopy(renderer_, texture_.get(), nullptr, nullptr);
    } else if (target_->copied) {
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(s, nullptr, target_->windowSurface, nullptr);
    }
}

SurfacePtr SoftwareFrame::capture(const Clip& stage, const std::vector<OverlayDrawer>& overlays) {
    SoftwareTarget picture(static_cast<int>(kStageWidth), static_cast<int>(kStageHeight));
    StageView view(picture.renderer(), picture.surface(), log_);
    view.setBackground(view_->background());
    return view.capture(stage, overlays);
}

void SoftwareFrame::present() {
    if (renderer_) SDL_RenderPresent(renderer_);
    else SDL_UpdateWindowSurface(window_);
}

}  // namespace wb::desktop
