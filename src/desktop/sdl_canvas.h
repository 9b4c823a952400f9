#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render.h"

namespace wb::desktop {

// SDL_ttf for the lifetime of this object (counted: sessions may nest).
class TtfSession {
public:
    TtfSession();
    ~TtfSession() { TTF_Quit(); }
    TtfSession(const TtfSession&) = delete;
    TtfSession& operator=(const TtfSession&) = delete;
};

// The game's one font, DejaVu Sans Bold: $WHISKERBOP_FONT when set, else the first of the
// usual install places that exists; "" when none does.
std::string findFontFile();

// A wb::Canvas on a software renderer and the surface it draws into. Triangles are filled
// straight into the surface by the project's own filler (raster.h), with smooth edges. Texts are rendered by SDL_ttf
// into textures, cached by (text, pixel size, colour, outline), and drawn as a textured quad
// through the text's transform, so rotation and scale apply to them as to shapes.
class SdlCanvas : public Canvas {
public:
    using Log = std::function<void(const std::string&)>;
    // Needs TTF_Init. Without a usable font, texts are skipped (reported once through log).
    SdlCanvas(SDL_Renderer* renderer, SDL_Surface* surface, std::string fontFile = findFontFile(), Log log = {});
    ~SdlCanvas() override;
    SdlCanvas(const SdlCanvas&) = delete;
    SdlCanvas& operator=(const SdlCanvas&) = delete;

    void triangles(const std::vector<Vertex>& v) override;
    void text(const TextDraw& t) override;

    // The stage-to-output scale of the current picture. Texts at this scale are rendered at
    // exactly their pixel size; other scales are rounded up to a step of a quarter octave
    // above it, so that a text being tweened does not render anew on every frame.
    void setBaseScale(double s) { baseScale_ = s > 0 ? s : 1; }

    // Bounds of the text cache: entries and texture bytes. Least recently drawn texts go first.
    void setCacheLimits(size_t entries, size_t bytes);
    size_t cachedTexts() const { return lru_.size(); }
    size_t cachedBytes() const { return cacheBytes_; }
    void clearCache();

    // Width in text units of `text` at `size` as this canvas renders it (0 without a font).
    double measure(const std::string& text, double size);

private:
    struct Rendered {
        std::string key;
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;  // texture pixels, outline included
        int fillWidth = 0;          // widest line of the fill, without the outline
        int outline = 0;            // outline pixels on each side
        size_t bytes = 0;
    };
    TTF_Font* font(int pixelSize);
    const Rendered* rendered(const TextDraw& t, int pixelSize, int outline, bool& tooLarge);
    SDL_Surface* renderSurface(const TextDraw& t, int pixelSize, int outline, int& fillWidth);
    void evict();

    SDL_Renderer* renderer_;
    SDL_Surface* surface_;
    std::string fontFile_;
    Log log_;
    bool fontFailReported_ = false;
    double baseScale_ = 1;
    int maxTexture_ = 0;  // 0: no limit known

    std::map<int, TTF_Font*> fonts_;  // by pixel size; a small bounded set
    std::list<int> fontOrder_;        // most recently used first

    std::list<Rendered> lru_;  // most recently drawn first
    std::unordered_map<std::string, std::list<Rendered>::iterator> index_;
    size_t cacheBytes_ = 0;
    size_t maxEntries_ = 512;
    size_t maxBytes_ = size_t{48} << 20;
};

}  // namespace wb::desktop
