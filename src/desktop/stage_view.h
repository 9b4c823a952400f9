#pragma once
#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "letterbox.h"
#include "sdl_canvas.h"
#include "sdl_util.h"

namespace wb {
class Clip;
}

namespace wb::desktop {

// Draws over the stage picture, in output pixels; stageToScreen maps stage points there.
// The desktop side of the device bridge (dialogs, toasts) draws this way.
using OverlayDrawer = std::function<void(Canvas& canvas, const Matrix& stageToScreen)>;

// Draws a display tree as the stage of an output of any size: letterbox bars black, the stage
// rectangle filled with the background colour, the tree clipped to the stage rectangle, then
// the overlays (not clipped: a dialog may dim the whole output).
class StageView {
public:
    // A software renderer and the surface it draws into.
    StageView(SDL_Renderer* renderer, SDL_Surface* surface, SdlCanvas::Log log = {});
    SDL_Renderer* renderer() const { return renderer_; }
    SdlCanvas& canvas() { return canvas_; }

    void setBackground(Color c) { background_ = c; }
    Color background() const { return background_; }

    // Draws into the renderer's current target of outputWidth x outputHeight pixels.
    void draw(const Clip& stage, int outputWidth, int outputHeight, const std::vector<OverlayDrawer>& overlays = {});
    // Draws at the renderer's current output size.
    void draw(const Clip& stage, const std::vector<OverlayDrawer>& overlays = {});

    // The stage alone as an 800 x 480 picture (RGB24), overlays included. The renderer's own
    // output is left as it was unless render targets are unsupported.
    SurfacePtr capture(const Clip& stage, const std::vector<OverlayDrawer>& overlays = {});

private:
    SDL_Renderer* renderer_;
    SdlCanvas canvas_;
    Color background_{255, 255, 255, 1};
};

// Writes a surface as a PNG file; throws std::runtime_error naming the file on failure.
void writePng(SDL_Surface* surface, const std::string& path);

// The colour of one pixel of a surface (any format), for tests and tools.
Color pixelAt(SDL_Surface* surface, int x, int y);

}  // namespace wb::desktop
