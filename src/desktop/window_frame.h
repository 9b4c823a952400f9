#pragma once
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sdl_util.h"
#include "stage_view.h"

namespace wb::desktop {

// What a renderer tells of itself: SDL's name for it, whether SDL counts it a software one, and
// for an OpenGL one the driver's name of the device that draws (GL_RENDERER).
struct RendererFacts {
    std::string name;
    bool softwareFlag = false;
    std::string glRenderer;
};
// Needs the renderer's OpenGL context current, as it is after the renderer is made.
RendererFacts rendererFacts(SDL_Renderer* renderer);

// Whether a renderer draws in software: SDL's own software renderer, or OpenGL on a software
// rasteriser (as on a machine without a GPU, or on a virtual display).
bool drawsInSoftware(const RendererFacts& facts);
bool drawsInSoftware(SDL_Renderer* renderer);

// How the window shows the picture the game fills itself (see SoftwareFrame).
enum class Presentation {
    WindowSurface,  // written into the window's own surface: no renderer, no GPU stack loaded
    Renderer,       // uploaded as a texture to the window's accelerated renderer (a real GPU)
};

// What became of asking for the accelerated renderer a window would get.
struct RendererProbe {
    enum class Outcome {
        Found,   // one was made; facts tell which
        None,    // there is none (no OpenGL, a video driver without one)
        Failed,  // the asking itself went wrong (it crashed or took too long)
    };
    Outcome outcome = Outcome::Failed;
    RendererFacts facts;
};

// A line for the trace: what the probe found.
std::string describe(const RendererProbe& probe);

// Asks in a child process, which then exits, so that a software OpenGL stack (llvmpipe brings in
// LLVM, tens of MiB and a thread a core) is never loaded into the game's own process. Call it
// before SDL is started in this process: the child starts SDL's video itself.
RendererProbe probeWindowRenderer(int timeoutMs = 5000);

// The user's own SDL settings that bear on the choice, as the environment has them.
struct UserHints {
    std::string renderDriver;  // SDL_RENDER_DRIVER
    static UserHints fromEnvironment();
};

// A renderer the user named is the one used ("software" is the window's surface, which is what
// SDL's software renderer draws into), and then nothing is probed. Otherwise the probe decides:
// a renderer that draws on a real GPU presents (an OpenGL one must name its device), anything
// else writes into the window's surface.
Presentation choosePresentation(const UserHints& hints, const std::function<RendererProbe()>& probe);

// For the window's surface: SDL's framebuffer acceleration off, so that SDL does not put an
// OpenGL renderer behind the surface; set at the lowest priority, so that a user's own
// SDL_FRAMEBUFFER_ACCELERATION in the environment still wins. Call before the surface is made.
void preferPlainFramebuffer();

// The window's picture, filled by the project's own filler (raster.h) into a surface of the
// window's pixel size: the same drawing as the headless pictures, whatever presents it. SDL's
// renderers would blend each of the scene's thousands of small triangles at a high cost per
// triangle in software, and with other edges than the filler's on a GPU. Through a renderer,
// an output larger than full HD gets a picture of full HD's pixel count, scaled up by the GPU.
class SoftwareFrame {
public:
    // Presents as one streaming texture through the window's renderer.
    SoftwareFrame(SDL_Renderer* window, SdlCanvas::Log log);
    // Fills the window's own surface (SDL_GetWindowSurface) and updates it.
    SoftwareFrame(SDL_Window* window, SdlCanvas::Log log);
    SoftwareFrame(const SoftwareFrame&) = delete;
    SoftwareFrame& operator=(const SoftwareFrame&) = delete;
    ~SoftwareFrame();

    // The view that draws into the frame. It is made anew, with its background, when the
    // window's output changes size.
    StageView& view() { return *view_; }
    // Draws the stage and the overlays at the window's present size and hands the picture to the
    // window (a renderer's output, or the window's surface); present() shows it.
    void draw(const Clip& stage, const std::vector<OverlayDrawer>& overlays = {});
    void present();
    // The stage alone as an 800 x 480 picture (RGB24), overlays included, drawn as the headless
    // pictures are, whatever the window's size.
    SurfacePtr capture(const Clip& stage, const std::vector<OverlayDrawer>& overlays = {});
    // The picture's size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }

private:
    struct Target;
    void fit();

    SDL_Renderer* renderer_ = nullptr;
    SDL_Window* window_ = nullptr;
    SdlCanvas::Log log_;
    std::unique_ptr<Target> target_;  // before the view: the view's texts live on it
    std::unique_ptr<StageView> view_;
    TexturePtr texture_;
    int width_ = 0, height_ = 0;
};

}  // namespace wb::desktop
