#include "stage_view.h"

#include <SDL_image.h>

#include <cstring>

#include "engine/clip.h"
#include "engine/render.h"
#include "engine/runtime.h"

namespace wb::desktop {

namespace {
constexpr int kW = static_cast<int>(kStageWidth), kH = static_cast<int>(kStageHeight);
}

StageView::StageView(SDL_Renderer* renderer, SdlCanvas::Log log, SDL_Surface* directSurface)
    : renderer_(renderer), canvas_(renderer, findFontFile(), std::move(log)) {
    canvas_.setDirectSurface(directSurface);
}

void StageView::draw(const Clip& stage, int outputWidth, int outputHeight, const std::vector<OverlayDrawer>& overlays) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);  // the letterbox
    SDL_RenderClear(renderer_);

    Letterbox box = Letterbox::fit(outputWidth, outputHeight);
    auto px = box.stagePixels();
    SDL_Rect clip{px.x, px.y, px.w, px.h};
    SDL_RenderSetClipRect(renderer_, &clip);
    SDL_SetRenderDrawColor(renderer_, background_.r, background_.g, background_.b, 255);
    SDL_RenderFillRect(renderer_, &clip);

    Matrix view = box.stageToScreen();
    canvas_.setBaseScale(box.scale);
    drawTree(stage, canvas_, view, Rect::of(px.x, px.y, px.w, px.h));  // nothing outside the clip shows

    SDL_RenderSetClipRect(renderer_, nullptr);
    for (auto& o : overlays)
        if (o) o(canvas_, view);
}

void StageView::draw(const Clip& stage, const std::vector<OverlayDrawer>& overlays) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    draw(stage, w, h, overlays);
}

SurfacePtr StageView::capture(const Clip& stage, const std::vector<OverlayDrawer>& overlays) {
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 24, SDL_PIXELFORMAT_RGB24));
    if (!out) throw sdlError("cannot create a picture surface");
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);

    auto readInto = [&](SDL_Surface* s, const SDL_Rect* r) {
        if (SDL_RenderReadPixels(renderer_, r, s->format->format, s->pixels, s->pitch) != 0)
            throw sdlError("cannot read the picture back");
    };

    if (!previous && ow == kW && oh == kH) {  // the output is the stage itself (headless)
        draw(stage, kW, kH, overlays);
        readInto(out.get(), nullptr);
        return out;
    }
    if (SDL_RenderTargetSupported(renderer_)) {
        TexturePtr target(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kW, kH));
        if (target && SDL_SetRenderTarget(renderer_, target.get()) == 0) {
            draw(stage, kW, kH, overlays);
            readInto(out.get(), nullptr);
            SDL_SetRenderTarget(renderer_, previous);
            return out;
        }
    }
    // No render targets: draw at the output's size and scale the stage rectangle down.
    draw(stage, ow, oh, overlays);
    auto px = Letterbox::fit(ow, oh).stagePixels();
    SDL_Rect r{px.x, px.y, px.w, px.h};
    SurfacePtr full(SDL_CreateRGBSurfaceWithFormat(0, r.w, r.h, 32, SDL_PIXELFORMAT_ARGB8888));
    SurfacePtr scaled(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!full || !scaled) throw sdlError("cannot create a picture surface");
    readInto(full.get(), &r);
    SDL_SetSurfaceBlendMode(full.get(), SDL_BLENDMODE_NONE);
    if (SDL_BlitScaled(full.get(), nullptr, scaled.get(), nullptr) != 0) throw sdlError("cannot scale the picture");
    SDL_BlitSurface(scaled.get(), nullptr, out.get(), nullptr);
    return out;
}

void writePng(SDL_Surface* surface, const std::string& path) {
    if (!surface || IMG_SavePNG(surface, path.c_str()) != 0)
        throw std::runtime_error("cannot write the picture " + path + ": " + IMG_GetError());
}

Color pixelAt(SDL_Surface* surface, int x, int y) {
    if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return Color{0, 0, 0, 0};
    SDL_LockSurface(surface);
    int bpp = surface->format->BytesPerPixel;
    const uint8_t* p = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * bpp;
    Uint32 v = 0;
    switch (bpp) {
        case 1: v = *p; break;
        case 2: v = *reinterpret_cast<const Uint16*>(p); break;
        case 3:
            v = SDL_BYTEORDER == SDL_BIG_ENDIAN ? (p[0] << 16 | p[1] << 8 | p[2]) : (p[0] | p[1] << 8 | p[2] << 16);
            break;
        default: std::memcpy(&v, p, 4); break;
    }
    SDL_UnlockSurface(surface);
    Uint8 r, g, b, a;
    SDL_GetRGBA(v, surface->format, &r, &g, &b, &a);
    return Color{r, g, b, a / 255.0};
}

}  // namespace wb::desktop
