#include "window_frame.h"

#include <SDL_opengl.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace wb::desktop {

bool drawsInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0) return false;
    std::string name = info.name ? info.name : "";
    if ((info.flags & SDL_RENDERER_SOFTWARE) || name == "software") return true;
    if (name.rfind("opengl", 0) != 0) return false;  // "opengl", "opengles2": ask the driver
    auto getString = reinterpret_cast<const GLubyte*(APIENTRY*)(GLenum)>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* gl = getString ? getString(GL_RENDERER) : nullptr;
    if (!gl) return false;
    std::string r(reinterpret_cast<const char*>(gl));
    std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software", "swiftshader"})
        if (r.find(soft) != std::string::npos) return true;
    return false;
}

SoftwareFrame::SoftwareFrame(SDL_Renderer* window, SdlCanvas::Log log) : window_(window), log_(std::move(log)) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(window_, &w, &h);
    fit(w, h);
}

void SoftwareFrame::fit(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (view_ && width == width_ && height == height_) return;
    Color background = view_ ? view_->background() : Color{255, 255, 255, 1};
    texture_.reset();
    view_.reset();
    target_ = std::make_unique<SoftwareTarget>(width, height);
    view_ = std::make_unique<StageView>(target_->renderer(), log_, target_->surface());
    view_->setBackground(background);
    texture_.reset(SDL_CreateTexture(window_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height));
    if (!texture_) throw sdlError("cannot create the window's picture");
    SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_NONE);
    width_ = width;
    height_ = height;
}

void SoftwareFrame::draw(const Clip& stage, const std::vector<OverlayDrawer>& overlays) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(window_, &w, &h);
    fit(w, h);
    view_->draw(stage, width_, height_, overlays);
    SDL_RenderFlush(target_->renderer());
    SDL_Surface* s = target_->surface();
    SDL_UpdateTexture(texture_.get(), nullptr, s->pixels, s->pitch);
    SDL_RenderCopy(window_, texture_.get(), nullptr, nullptr);
}

}  // namespace wb::desktop
