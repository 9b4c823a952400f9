#pragma once
#include <SDL.h>

#include <memory>
#include <vector>

#include "sdl_util.h"
#include "stage_view.h"

namespace wb::desktop {

// Whether a renderer draws in software: SDL's own software renderer, or OpenGL on a software
// rasteriser (as on a machine without a GPU, or on a virtual display).
bool drawsInSoftware(SDL_Renderer* renderer);

// The picture of a window whose renderer draws in software. Such a renderer blends each of the
// scene's thousands of small triangles at a high cost per triangle; the project's own filler
// (raster.h) fills them into a surface of the window's size instead, and the window gets the
// finished picture as one streaming texture.
class SoftwareFrame {
public:
    SoftwareFrame(SDL_Renderer* window, SdlCanvas::Log log);
    SoftwareFrame(const SoftwareFrame&) = delete;
    SoftwareFrame& operator=(const SoftwareFrame&) = delete;

    // The view that draws into the frame. It is made anew, with its background, when the
    // window's output changes size.
    StageView& view() { return *view_; }
    // Draws the stage and the overlays and copies the picture onto the window renderer's
    // output; presenting it is the caller's.
    void draw(const Clip& stage, const std::vector<OverlayDrawer>& overlays = {});

private:
    void fit(int width, int height);

    SDL_Renderer* window_;
    SdlCanvas::Log log_;
    std::unique_ptr<SoftwareTarget> target_;  // before the view: the view's texts live on it
    std::unique_ptr<StageView> view_;
    TexturePtr texture_;
    int width_ = 0, height_ = 0;
};

}  // namespace wb::desktop
