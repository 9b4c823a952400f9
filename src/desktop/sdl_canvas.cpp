/*
 * Draws triangles and texts for a software renderer. Triangles go straight into the surface, while
 * a text passes from text to rendered, which finds or builds a cached texture with the help of
 * renderSurface and font, and is then handed to SDL as a textured quad. Both routes end in the
 * same pixels, so triangles flushes SDL's queue before it writes. The text cache is a list in
 * order of use, an index of iterators into that list and a byte total, and the three have to
 * change together. Open fonts are kept in a smaller cache of their own, by pixel size.
 */
#include "sdl_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "raster.h"
#include "sdl_util.h"

namespace wb::desktop {

namespace {

// A size 500 text at scale 1 is rendered at 320 pixels, and the quad in text stretches it by
// 500/320, about 1.56.
constexpr int kMaxPixelSize = 320;  // larger texts are drawn scaled up from this size
constexpr size_t kMaxFonts = 12;

std::vector<std::string> splitLines(const std::string& s) {
    // Starting with one line keeps the result from being empty, which renderSurface relies on when
    // it takes the line count minus one. "a\n" gives "a" and an empty line.
    std::vector<std::string> out(1);
    for (char c : s) {
        if (c == '\n') out.emplace_back();
        else if (c != '\r') out.back() += c;
    }
    return out;
}

// Porter-Duff "over" of a straight-alpha ARGB8888 surface onto another at (x, y).
void blendOver(SDL_Surface* dst, SDL_Surface* src, int x, int y) {
    for (int sy = 0; sy < src->h; ++sy) {
        int dy = y + sy;
        if (dy < 0 || dy >= dst->h) continue;
        // The pitch counts bytes, so the row is found on byte pointers before the cast to 32-bit
        // pixels.
        auto* s = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) + sy * src->pitch);
        auto* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + dy * dst->pitch);
        for (int sx = 0; sx < src->w; ++sx) {
            int dx = x + sx;
            if (dx < 0 || dx >= dst->w) continue;
            uint32_t sp = s[sx], dp = d[dx];
            double sa = (sp >> 24) / 255.0, da = (dp >> 24) / 255.0;
            // Besides saving work, this keeps oa above zero for the division below.
            if (sa <= 0) continue;
            double oa = sa + da * (1 - sa);
            auto ch = [&](int shift) {
                double sc = (sp >> shift) & 0xFF, dc = (dp >> shift) & 0xFF;
                // Each colour is weighted by its own alpha and divided by the joint one, as the
                // result is straight alpha again. White at alpha 128 over opaque black gives oa =
                // 1 and v = 128.
                double v = (sc * sa + dc * da * (1 - sa)) / oa;
                return static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L)) << shift;
            };
            d[dx] = (static_cast<uint32_t>(std::lround(oa * 255)) << 24) | ch(16) | ch(8) | ch(0);
        }
    }
}

// Takes ownership of s: it is either returned in the handle or freed after the conversion. Null
// passes through, so a failed render can be given to it unchecked.
SurfacePtr toArgb(SDL_Surface* s) {
    if (!s) return nullptr;
    if (s->format->format == SDL_PIXELFORMAT_ARGB8888) return SurfacePtr(s);
    SurfacePtr conv(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0));
    SDL_FreeSurface(s);
    return conv;
}

}  // namespace

TtfSession::TtfSession() {
    if (TTF_Init() != 0) throw std::runtime_error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
}

std::string findFontFile() {
    namespace fs = std::filesystem;
    std::vector<std::string> candidates;
    // The variable only puts its path first: if that is not a regular file, the search goes on
    // through the list.
    if (const char* env = std::getenv("WHISKERBOP_FONT"); env && *env) candidates.push_back(env);
    for (const char* p : {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",  // Debian, Ubuntu
                          "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",           // Fedora
                          "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",              // Arch
                          "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans-Bold.ttf",
                          "/usr/local/share/fonts/DejaVuSans-Bold.ttf",
                          "/usr/local/share/fonts/dejavu/DejaVuSans-Bold.ttf",
                          "/opt/homebrew/share/fonts/DejaVuSans-Bold.ttf",
                          "/Library/Fonts/DejaVuSans-Bold.ttf",
                          "C:/Windows/Fonts/DejaVuSans-Bold.ttf"})
        candidates.push_back(p);
    // With an error code, a path that cannot be examined counts as absent instead of throwing.
    std::error_code ec;
    for (auto& c : candidates)
        if (fs::is_regular_file(c, ec)) return c;
    return "";
}

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, SDL_Surface* surface, std::string fontFile, Log log)
    : renderer_(renderer), surface_(surface), fontFile_(std::move(fontFile)), log_(std::move(log)) {
    // Calling an empty std::function throws, so log_ is filled before its first use below.
    if (!log_) log_ = [](const std::string& l) { SDL_Log("%s", l.c_str()); };
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0)
        maxTexture_ = std::min(info.max_texture_width, info.max_texture_height);
    if (fontFile_.empty()) {
        log_("no DejaVu Sans Bold font found (set WHISKERBOP_FONT); texts are not drawn");
        fontFailReported_ = true;
    }
}

// The renderer and surface are only borrowed, the textures and fonts are owned. The canvas
// therefore has to go before its renderer and before SDL_ttf is shut down.
SdlCanvas::~SdlCanvas() {
    clearCache();
    for (auto& [size, f] : fonts_) TTF_CloseFont(f);
}

void SdlCanvas::clearCache() {
    for (auto& e : lru_) SDL_DestroyTexture(e.texture);
    lru_.clear();
    index_.clear();
    cacheBytes_ = 0;
}

void SdlCanvas::setCacheLimits(size_t entries, size_t bytes) {
    // At least one entry must be allowed, because rendered returns a pointer to the newest one. A
    // byte limit of 0 is fine: evict still keeps that entry.
    maxEntries_ = std::max<size_t>(1, entries);
    maxBytes_ = bytes;
    evict();
}

void SdlCanvas::evict() {
    // The entry drawn last is kept even when it alone is over the byte limit.
    while (lru_.size() > 1 && (lru_.size() > maxEntries_ || cacheBytes_ > maxBytes_)) {
        // e refers to the list node itself, so its key, size and texture are used before pop_back
        // destroys it.
        auto& e = lru_.back();
        index_.erase(e.key);
        cacheBytes_ -= e.bytes;
        SDL_DestroyTexture(e.texture);  // SDL flushes queued drawing that still uses it
        lru_.pop_back();
    }
}

void SdlCanvas::triangles(const std::vector<Vertex>& v) {
    if (v.size() < 3) return;
    SDL_RenderFlush(renderer_);  // what SDL has queued comes first
    // The filler writes past SDL and so past SDL's clip, which has to be passed on by hand.
    SDL_Rect clip{0, 0, surface_->w, surface_->h};
    if (SDL_RenderIsClipEnabled(renderer_)) SDL_RenderGetClipRect(renderer_, &clip);
    fillTriangles(surface_, clip, v.data(), v.size());
}

// The returned font belongs to the cache and may be closed by a later call that opens another
// size.
TTF_Font* SdlCanvas::font(int pixelSize) {
    if (fontFile_.empty()) return nullptr;
    auto it = fonts_.find(pixelSize);
    if (it != fonts_.end()) {
        fontOrder_.remove(pixelSize);
        fontOrder_.push_front(pixelSize);
        return it->second;
    }
    TTF_Font* f = TTF_OpenFont(fontFile_.c_str(), pixelSize);  // 72 dpi: points are pixels
    if (!f) {
        if (!fontFailReported_) log_("cannot open font " + fontFile_ + ": " + TTF_GetError() + "; texts are not drawn");
        fontFailReported_ = true;
        // One failed open ends text drawing for this canvas, even at sizes already open, since
        // font and text both return early on an empty path.
        fontFile_.clear();
        return nullptr;
    }
    fonts_[pixelSize] = f;
    fontOrder_.push_front(pixelSize);
    // The new size is at the front of fontOrder_, so the one closed here is never the font about
    // to be returned.
    while (fonts_.size() > kMaxFonts) {
        int old = fontOrder_.back();
        fontOrder_.pop_back();
        TTF_CloseFont(fonts_[old]);
        fonts_.erase(old);
    }
    return f;
}

// Renders the text's lines, each aligned within the widest one. An outline is the same glyphs
// rendered with TTF_SetFontOutline in the stroke colour, laid under the fill.
SDL_Surface* SdlCanvas::renderSurface(const TextDraw& t, int pixelSize, int outline, int& fillWidth) {
    TTF_Font* f = font(pixelSize);
    if (!f) return nullptr;
    // Rendered opaque: text applies the alpha when it draws, so a fade can reuse one texture.
    SDL_Color fill{t.color.r, t.color.g, t.color.b, 255};
    auto lines = splitLines(t.text);
    if (lines.size() == 1 && outline == 0) {
        if (lines[0].empty()) return nullptr;
        SDL_Surface* s = toArgb(TTF_RenderUTF8_Blended(f, lines[0].c_str(), fill)).release();
        if (s) fillWidth = s->w;
        return s;
    }
    TTF_SetFontOutline(f, 0);
    int lineSkip = TTF_FontLineSkip(f), lineHeight = TTF_FontHeight(f);
    std::vector<SurfacePtr> fills, strokes;
    int widest = 0;
    for (auto& l : lines) {
        // An empty line keeps a null entry, so that the index of each later line still gives its
        // row.
        fills.push_back(l.empty() ? nullptr : toArgb(TTF_RenderUTF8_Blended(f, l.c_str(), fill)));
        if (fills.back()) widest = std::max(widest, fills.back()->w);
    }
    if (outline > 0 && t.stroke) {
        SDL_Color st{t.stroke->r, t.stroke->g, t.stroke->b, 255};
        TTF_SetFontOutline(f, outline);
        for (auto& l : lines) strokes.push_back(l.empty() ? nullptr : toArgb(TTF_RenderUTF8_Blended(f, l.c_str(), st)));
        // The font is shared through the cache, and the short path above renders without setting
        // an outline, so it must be left at 0.
        TTF_SetFontOutline(f, 0);
    }
    if (widest == 0) return nullptr;
    int w = widest + 2 * outline;
    // Two lines with a skip of 24, a height of 23 and an outline of 3 need 24 + 23 + 6 = 53 rows.
    int h = static_cast<int>(lines.size() - 1) * lineSkip + lineHeight + 2 * outline;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    SDL_FillRect(out, nullptr, 0);
    // Gives the left edge of a line's fill. With a widest line of 100 and an outline of 3, a
    // centred line of 60 starts at 3 + 20 = 23.
    auto lineX = [&](int lineWidth) {
        switch (t.align) {
            case Shape::Align::Left: return outline;
            case Shape::Align::Center: return outline + (widest - lineWidth) / 2;
            case Shape::Align::Right: return outline + widest - lineWidth;
        }
        return outline;
    };
    // Every stroke first, then every fill, so that no line's outline covers another's fill.
    for (size_t i = 0; i < strokes.size(); ++i)
        if (strokes[i] && fills[i])
            blendOver(out, strokes[i].get(), lineX(fills[i]->w) - outline, static_cast<int>(i) * lineSkip);
    for (size_t i = 0; i < fills.size(); ++i)
        if (fills[i]) blendOver(out, fills[i].get(), lineX(fills[i]->w), outline + static_cast<int>(i) * lineSkip);
    fillWidth = widest;
    return out;
}

// The result points into the cache and holds until the entry is evicted or the cache cleared. Null
// with tooLarge unset means that a smaller size is not worth trying.
const SdlCanvas::Rendered* SdlCanvas::rendered(const TextDraw& t, int pixelSize, int outline, bool& tooLarge) {
    tooLarge = false;
    char head[64];
    std::snprintf(head, sizeof head, "%d|%02x%02x%02x|%d|%02x%02x%02x|%d|", pixelSize, t.color.r, t.color.g, t.color.b,
                  outline, t.stroke ? t.stroke->r : 0, t.stroke ? t.stroke->g : 0, t.stroke ? t.stroke->b : 0,
                  static_cast<int>(t.align));
    // The text comes last, after a fixed number of fields, so a bar inside it cannot make two
    // different keys equal.
    std::string key = head + t.text;
    if (auto it = index_.find(key); it != index_.end()) {
        // splice moves the node without invalidating iterators, so index_ needs no update.
        lru_.splice(lru_.begin(), lru_, it->second);
        return &lru_.front();
    }
    int fillWidth = 0;
    SurfacePtr s(renderSurface(t, pixelSize, outline, fillWidth));
    if (!s) return nullptr;
    if (maxTexture_ > 0 && (s->w > maxTexture_ || s->h > maxTexture_)) {
        tooLarge = true;  // the caller tries a smaller size
        return nullptr;
    }
    TexturePtr tex(SDL_CreateTextureFromSurface(renderer_, s.get()));
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex.get(), SDL_ScaleModeLinear);
    Rendered r;
    r.key = key;
    r.width = s->w;
    r.height = s->h;
    r.fillWidth = fillWidth;
    r.outline = outline;
    r.bytes = static_cast<size_t>(s->w) * static_cast<size_t>(s->h) * 4;
    // From here the cache owns the texture, and evict or clearCache destroys it.
    r.texture = tex.release();
    lru_.push_front(std::move(r));
    index_[key] = lru_.begin();
    cacheBytes_ += lru_.front().bytes;
    evict();
    return &lru_.front();
}

void SdlCanvas::text(const TextDraw& t) {
    if (t.text.empty() || fontFile_.empty() || t.size <= 0) return;
    double alpha = std::clamp(t.alpha * t.color.a, 0.0, 1.0);
    if (alpha <= 0) return;
    const Matrix& m = t.transform;
    // The longer of the two transformed axes counts, so a text stretched one way has enough pixels
    // in that direction.
    double scale = std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
    if (!std::isfinite(scale) || !std::isfinite(m.tx) || !std::isfinite(m.ty)) return;
    if (t.size * scale < 0.5) return;  // below half a pixel: nothing to see
    double rel = scale / baseScale_;
    // A rel of 1.1 gives log2 × 4 = 0.55, rounded up to 1, so step is 2^(1/4), about 1.19, and a
    // size 20 text at base scale 1 is rendered at 24 pixels. The small subtraction keeps a value
    // that is on a step, give or take rounding, from jumping to the next.
    double step = std::abs(rel - 1) < 1e-3 ? 1.0 : std::exp2(std::ceil(std::log2(rel) * 4 - 1e-3) / 4);
    int pixelSize = std::clamp(static_cast<int>(std::lround(t.size * step * baseScale_)), 1, kMaxPixelSize);

    const Rendered* e = nullptr;
    // Halves the size until the texture fits the renderer, giving up after a failure at 4 pixels
    // or less. The outline is worked out anew each time to keep its proportion: a stroke of 4 on
    // size 20 is 4 pixels at pixel size 40 and 2 at 20.
    for (;;) {
        // The stroke is centred on the glyph edge like a shape's stroke: half of it lies outside
        // the fill, which is what the outline adds around the glyphs.
        int outline = t.stroke && t.strokeWidth > 0
                          ? std::max(1, static_cast<int>(std::lround(t.strokeWidth / 2 * pixelSize / t.size)))
                          : 0;
        bool tooLarge = false;
        e = rendered(t, pixelSize, outline, tooLarge);
        if (e) break;
        if (!tooLarge || pixelSize <= 4) return;
        pixelSize /= 2;
    }

    double k = pixelSize / t.size;  // texture pixels per text unit
    double fillW = e->fillWidth / k;
    // The text's origin is the left edge, middle or right edge of the fill. The outline is left
    // out, so adding a stroke does not shift the glyphs.
    double left = t.align == Shape::Align::Left ? 0 : t.align == Shape::Align::Center ? -fillW / 2 : -fillW;
    double x0 = left - e->outline / k, y0 = -e->outline / k;
    double x1 = x0 + e->width / k, y1 = y0 + e->height / k;
    Point p[4] = {m.apply({x0, y0}), m.apply({x1, y0}), m.apply({x1, y1}), m.apply({x0, y1})};
    // Unrotated and at one texture pixel per output pixel: land on whole pixels, so the text is
    // as crisp as SDL_ttf made it.
    if (std::abs(m.b) < 1e-9 && std::abs(m.c) < 1e-9 && std::abs(m.a - k) < 1e-6 * k && std::abs(m.d - k) < 1e-6 * k) {
        // Only the first corner is rounded and the others follow by whole texture sizes; rounding
        // each alone could stretch the quad by a pixel.
        double sx = std::round(p[0].x), sy = std::round(p[0].y);
        p[0] = {sx, sy};
        p[1] = {sx + e->width, sy};
        p[2] = {sx + e->width, sy + e->height};
        p[3] = {sx, sy + e->height};
    }
    Uint8 a = static_cast<Uint8>(std::lround(alpha * 255));
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = SDL_Vertex{SDL_FPoint{static_cast<float>(p[i].x), static_cast<float>(p[i].y)}, SDL_Color{255, 255, 255, a},
                          SDL_FPoint{uv[i][0], uv[i][1]}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, e->texture, v, 4, idx, 6);
}

double SdlCanvas::measure(const std::string& text, double size) {
    int px = std::clamp(static_cast<int>(std::lround(size)), 1, kMaxPixelSize);
    TTF_Font* f = font(px);
    if (!f) return 0;
    int widest = 0;
    for (auto& l : splitLines(text)) {
        int w = 0, h = 0;
        if (!l.empty() && TTF_SizeUTF8(f, l.c_str(), &w, &h) == 0) widest = std::max(widest, w);
    }
    // Measured at a whole pixel size and scaled back: size 12.4 is measured at 12 and multiplied
    // by 12.4/12.
    return widest * size / px;
}

}  // namespace wb::desktop
