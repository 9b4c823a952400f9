#include "raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace wb::desktop {

namespace {

struct Pixels {
    uint8_t* base;
    int pitch;
    int rs, gs, bs, as;  // channel shifts
    bool hasAlpha;
    uint32_t* row(int y) const { return reinterpret_cast<uint32_t*>(base + static_cast<ptrdiff_t>(y) * pitch); }
    uint32_t pack(uint8_t r, uint8_t g, uint8_t b, uint8_t a) const {
        return (uint32_t{r} << rs) | (uint32_t{g} << gs) | (uint32_t{b} << bs) | (hasAlpha ? uint32_t{a} << as : 0);
    }
    // Straight "over" with 8-bit alpha.
    uint32_t blend(uint32_t d, uint8_t r, uint8_t g, uint8_t b, unsigned a) const {
        unsigned na = 255 - a;
        auto ch = [&](int shift, unsigned s) { return div255(s * a + ((d >> shift) & 0xFF) * na) << shift; };
        uint32_t out = ch(rs, r) | ch(gs, g) | ch(bs, b);
        if (hasAlpha) out |= (a + div255(((d >> as) & 0xFF) * na)) << as;
        return out;
    }
    // x / 255 rounded, for x in 0 .. 255 * 255.
    static unsigned div255(unsigned x) {
        x += 128;
        return (x + (x >> 8)) >> 8;
    }
};

// ceil for values well inside the int range (std::ceil is a library call on baseline x86-64).
inline int ceilInt(double v) {
    int i = static_cast<int>(v);
    return i + (static_cast<double>(i) < v);
}

uint8_t lerp8(double a, double b, double c, double wa, double wb, double wc) {
    return static_cast<uint8_t>(std::clamp(std::lround(a * wa + b * wb + c * wc), 0L, 255L));
}

// The rows of one triangle part between two heights: the long edge from (ax, ay) and the short edge
// from (ex, ey), each crossing found from its upper end with the same arithmetic, so that two
// triangles sharing an edge agree on every row.
template <class Body>
inline void rows(const SDL_Rect& clip, int from, int to, double ax, double ay, double sLong, double ex, double ey,
                 double sShort, bool longLeft, Body&& body) {
    from = std::max(from, clip.y);
    to = std::min(to, clip.y + clip.h);
    const int cx0 = clip.x, cx1 = clip.x + clip.w;
    for (int j = from; j < to; ++j) {
        double yc = j + 0.5;
        double xLong = ax + sLong * (yc - ay), xShort = ex + sShort * (yc - ey);
        double xl = longLeft ? xLong : xShort, xr = longLeft ? xShort : xLong;
        // Columns whose pixel centres lie in [left, right).
        int i0 = std::max(cx0, ceilInt(xl - 0.5));
        int i1 = std::min(cx1, ceilInt(xr - 0.5));
        if (i0 < i1) body(j, i0, i1);
    }
}

void triangle(const Pixels& px, const SDL_Rect& clip, const Vertex* v) {
    const Vertex *a = &v[0], *b = &v[1], *c = &v[2];
    if (b->y < a->y) std::swap(a, b);
    if (c->y < a->y) std::swap(a, c);
    if (c->y < b->y) std::swap(b, c);
    const double ax = a->x, ay = a->y, bx = b->x, by = b->y, cx = c->x, cy = c->y;
    if (!std::isfinite(ax + ay + bx + by + cx + cy)) return;
    // Rows whose pixel centres lie in [top, bottom); nothing when that misses the clip.
    if (!(ay < clip.y + clip.h) || !(cy > clip.y)) return;
    double minX = std::min(ax, std::min(bx, cx)), maxX = std::max(ax, std::max(bx, cx));
    if (!(minX < clip.x + clip.w) || !(maxX > clip.x)) return;
    // Far out, float corners hold no whole pixels any more (and the rows below no ints).
    constexpr double kFar = 1 << 24;
    if (minX < -kFar || maxX > kFar || ay < -kFar || cy > kFar) return;
    const double area = (bx - ax) * (cy - ay) - (cx - ax) * (by - ay);
    if (area == 0) return;
    const bool flat = a->r == b->r && a->r == c->r && a->g == b->g && a->g == c->g && a->b == b->b &&
                      a->b == c->b && a->a == b->a && a->a == c->a;
    if (flat && a->a == 0) return;

    // The long edge a-c lies on one side all the way down: the left one when b lies to its right.
    const bool longLeft = area > 0;
    const double sAC = (cx - ax) / (cy - ay);
    const int jTop = ceilInt(ay - 0.5), jMid = ceilInt(by - 0.5), jBottom = ceilInt(cy - 0.5);
    auto both = [&](auto&& body) {
        if (by > ay) rows(clip, jTop, jMid, ax, ay, sAC, ax, ay, (bx - ax) / (by - ay), longLeft, body);
        if (cy > by) rows(clip, jMid, jBottom, ax, ay, sAC, bx, by, (cx - bx) / (cy - by), longLeft, body);
    };
    if (flat) {
        const Vertex& col = *a;
        if (col.a == 255) {
            const uint32_t value = px.pack(col.r, col.g, col.b, 255);
            both([&](int j, int i0, int i1) {
                uint32_t* row = px.row(j);
                for (int i = i0; i < i1; ++i) row[i] = value;
            });
        } else {
            both([&](int j, int i0, int i1) {
                uint32_t* row = px.row(j);
                for (int i = i0; i < i1; ++i) row[i] = px.blend(row[i], col.r, col.g, col.b, col.a);
            });
        }
        return;
    }
    both([&](int j, int i0, int i1) {
        double yc = j + 0.5;
        uint32_t* row = px.row(j);
        for (int i = i0; i < i1; ++i) {
            double xc = i + 0.5;
            double wa = ((bx - xc) * (cy - yc) - (cx - xc) * (by - yc)) / area;
            double wb = ((cx - xc) * (ay - yc) - (ax - xc) * (cy - yc)) / area;
            double wc = 1 - wa - wb;
            uint8_t al = lerp8(a->a, b->a, c->a, wa, wb, wc);
            if (al == 0) continue;
            uint8_t r = lerp8(a->r, b->r, c->r, wa, wb, wc), g = lerp8(a->g, b->g, c->g, wa, wb, wc),
                    bl = lerp8(a->b, b->b, c->b, wa, wb, wc);
            row[i] = al == 255 ? px.pack(r, g, bl, 255) : px.blend(row[i], r, g, bl, al);
        }
    });
}

}  // namespace

void fillTriangles(SDL_Surface* dst, const SDL_Rect& clipIn, const Vertex* v, size_t count) {
    if (!dst || dst->format->BytesPerPixel != 4 || count < 3) return;
    SDL_Rect whole{0, 0, dst->w, dst->h}, clip;
    if (!SDL_IntersectRect(&clipIn, &whole, &clip)) return;
    const SDL_PixelFormat* f = dst->format;
    bool locked = SDL_MUSTLOCK(dst) && SDL_LockSurface(dst) == 0;
    Pixels px{static_cast<uint8_t*>(dst->pixels), dst->pitch, f->Rshift, f->Gshift, f->Bshift, f->Ashift, f->Amask != 0};
    for (size_t t = 0; t + 2 < count; t += 3) triangle(px, clip, v + t);
    if (locked) SDL_UnlockSurface(dst);
}

}  // namespace wb::desktop
