#pragma once
#include <SDL.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace wb::desktop {

// Owning handles for SDL objects.
struct SdlDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using WindowPtr = std::unique_ptr<SDL_Window, SdlDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter>;

// An SDL call failed: the message carries SDL's own reason.
inline std::runtime_error sdlError(const std::string& what) {
    return std::runtime_error(what + ": " + SDL_GetError());
}

// A software renderer drawing into a surface of its own: headless drawing, tests, benchmarks.
// Needs no video subsystem and no display.
class SoftwareTarget {
public:
    SoftwareTarget(int width, int height) {
        surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!surface_) throw sdlError("cannot create a drawing surface");
        renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
        if (!renderer_) throw sdlError("cannot create a software renderer");
    }
    SDL_Renderer* renderer() const { return renderer_.get(); }
    SDL_Surface* surface() const { return surface_.get(); }

private:
    SurfacePtr surface_;  // declared first: the renderer goes before its surface
    RendererPtr renderer_;
};

}  // namespace wb::desktop
