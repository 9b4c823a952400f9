#pragma once
#include <SDL.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "desktop/sdl_canvas.h"
#include "desktop/sdl_util.h"
#include "desktop/stage_view.h"
#include "engine/library.h"
#include "engine/runtime.h"

namespace wbtest {

// A runtime on an inline library with the headless mixer, and a software renderer of the
// given size: drawing with no display and no SDL video.
struct DrawFixture {
    wb::desktop::TtfSession ttf;
    wb::Library lib;
    std::unique_ptr<wb::Runtime> rt;
    wb::desktop::SoftwareTarget target;
    wb::desktop::StageView view;

    explicit DrawFixture(const std::string& json, int width = 800, int height = 480)
        : lib(load(json)), target(width, height), view(target.renderer(), target.surface(), [](const std::string&) {}) {
        rt = std::make_unique<wb::Runtime>(lib, std::make_unique<wb::NullMixer>());
        rt->trace().setEcho(false);
    }
    ~DrawFixture() { rt.reset(); }

    std::shared_ptr<wb::Clip> add(const std::string& symbol, double x = 0, double y = 0) {
        auto c = rt->create(symbol);
        c->x = x;
        c->y = y;
        rt->stage().addChild(c);
        return c;
    }
    // Draws the stage into the target and returns the colour at an output pixel.
    void draw() {
        view.draw(rt->stage());
        SDL_RenderFlush(target.renderer());
    }
    wb::Color at(int x, int y) const { return wb::desktop::pixelAt(target.surface(), x, y); }

    static wb::Library load(const std::string& json) {
        wb::Library l;
        l.loadJsonText(json, "inline.json");
        return l;
    }
};

inline bool near(const wb::Color& c, int r, int g, int b, int tol = 3) {
    return std::abs(c.r - r) <= tol && std::abs(c.g - g) <= tol && std::abs(c.b - b) <= tol;
}

// A file name in the system's temporary directory, removed at the end of the scope.
struct TempFile {
    std::string path;
    explicit TempFile(const std::string& name)
        : path((std::filesystem::temp_directory_path() / ("wb_desktop_" + std::to_string(::getpid()) + "_" + name)).string()) {}
    ~TempFile() {
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
};

}  // namespace wbtest
