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
    bool bytes;      // every channel (and the unused byte) is a whole byte: blend two channels at once
    uint32_t keep;   // the bits a drawn pixel may have set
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

// "Over" of one colour on byte channels, two channels per multiply; the same arithmetic as
// Pixels::blend (alpha is a channel whose colour value is 255).
struct PackedOver {
    uint32_t srcLo, srcHi;  // colour * alpha in the even and the odd bytes' lanes
    uint32_t na, keep;
    PackedOver(uint32_t colour, unsigned a, uint32_t keepBits)
        : srcLo((colour & 0x00FF00FFu) * a), srcHi(((colour >> 8) & 0x00FF00FFu) * a), na(255 - a), keep(keepBits) {}
    uint32_t operator()(uint32_t d) const {
        uint32_t lo = (d & 0x00FF00FFu) * na + srcLo + 0x00800080u;
        uint32_t hi = ((d >> 8) & 0x00FF00FFu) * na + srcHi + 0x00800080u;
        lo = ((lo + ((lo >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        hi = (hi + ((hi >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
        return (lo | hi) & keep;
    }
};

// ceil for values well inside the int range (std::ceil is a library call on baseline x86-64).
inline int ceilInt(double v) {
    int i = static_cast<int>(v);
    return i + (static_cast<double>(i) < v);
}

// Edge crossings in fixed point, 32 fraction bits, stepped row by row in integers.
constexpr int kFrac = 32;
constexpr double kOne = 4294967296.0;
constexpr int64_t kCeil = (int64_t{1} << kFrac) - 1;
// Within the 2^24 pixels a corner may lie out, an edge that spans two rows or more runs at most
// 2^25 pixels sideways per row; a steeper one spans one row and is never stepped.
constexpr double kMaxStep = double(1 << 26);

// An edge from its upper end (ux, uy) to its lower end: the crossing of the row j centre, less
// half a pixel, is x0 + (j - j0) * dx, so that two triangles sharing an edge agree on every row.
struct Edge {
    int64_t x0 = 0, dx = 0;
    int j0 = 0;
    int64_t at(int j) const { return x0 + (j - j0) * dx; }
};

Edge edge(double ux, double uy, double lx, double ly) {
    Edge e;
    double s = (lx - ux) / (ly - uy);
    e.j0 = ceilInt(uy - 0.5);
    double x = ux + s * (e.j0 + 0.5 - uy) - 0.5;  // the edge's first row lies within its height
    e.x0 = static_cast<int64_t>(std::clamp(x, -kMaxStep, kMaxStep) * kOne);
    e.dx = static_cast<int64_t>(std::clamp(s, -kMaxStep, kMaxStep) * kOne);
    return e;
}

// Rows [from, to) between a left and a right edge: columns whose pixel centres lie in [left, right).
template <class Span>
inline void rows(const SDL_Rect& clip, int from, int to, const Edge& left, const Edge& right, Span&& span) {
    from = std::max(from, clip.y);
    to = std::min(to, clip.y + clip.h);
    if (from >= to) return;
    const int cx0 = clip.x, cx1 = clip.x + clip.w;
    int64_t xl = left.at(from), xr = right.at(from);
    for (int j = from; j < to; ++j, xl += left.dx, xr += right.dx) {
        int i0 = std::max(cx0, static_cast<int>((xl + kCeil) >> kFrac));
        int i1 = std::min(cx1, static_cast<int>((xr + kCeil) >> kFrac));
        if (i0 < i1) span(j, i0, i1);
    }
}

inline void fillSpan(uint32_t* p, int n, uint32_t value) {
    for (; n >= 4; n -= 4, p += 4) p[0] = p[1] = p[2] = p[3] = value;
    for (; n > 0; --n) *p++ = value;
}

uint8_t lerp8(double v) { return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0) + 0.5); }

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
    const int jTop = ceilInt(ay - 0.5), jMid = ceilInt(by - 0.5), jBottom = ceilInt(cy - 0.5);
    if (jTop >= jBottom) return;  // between two pixel centres' rows
    const double area = (bx - ax) * (cy - ay) - (cx - ax) * (by - ay);
    if (area == 0) return;
    const bool flat = a->r == b->r && a->r == c->r && a->g == b->g && a->g == c->g && a->b == b->b &&
                      a->b == c->b && a->a == b->a && a->a == c->a;
    if (flat && a->a == 0) return;

    // The long edge a-c lies on one side all the way down: the left one when b lies to its right.
    const bool longLeft = area > 0;
    const Edge ac = edge(ax, ay, cx, cy);
    auto both = [&](auto&& span) {
        if (jTop < jMid) {
            Edge ab = edge(ax, ay, bx, by);
            rows(clip, jTop, jMid, longLeft ? ac : ab, longLeft ? ab : ac, span);
        }
        if (jMid < jBottom) {
            Edge bc = edge(bx, by, cx, cy);
            rows(clip, jMid, jBottom, longLeft ? ac : bc, longLeft ? bc : ac, span);
        }
    };
    if (flat) {
        const Vertex& col = *a;
        if (col.a == 255) {
            const uint32_t value = px.pack(col.r, col.g, col.b, 255);
            both([&](int j, int i0, int i1) { fillSpan(px.row(j) + i0, i1 - i0, value); });
        } else if (px.bytes) {
            const PackedOver over(px.pack(col.r, col.g, col.b, 255), col.a, px.keep);
            both([&](int j, int i0, int i1) {
                uint32_t* row = px.row(j);
                for (int i = i0; i < i1; ++i) row[i] = over(row[i]);
            });
        } else {
            both([&](int j, int i0, int i1) {
                uint32_t* row = px.row(j);
                for (int i = i0; i < i1; ++i) row[i] = px.blend(row[i], col.r, col.g, col.b, col.a);
            });
        }
        return;
    }
    // Vertex colours interpolated as planes over the pixel centres: value = at0 + dx * x + dy * y.
    struct Plane {
        double at0, dx, dy;
    };
    auto plane = [&](double va, double vb, double vc) {
        double dx = ((vb - va) * (cy - ay) - (vc - va) * (by - ay)) / area;
        double dy = ((vc - va) * (bx - ax) - (vb - va) * (cx - ax)) / area;
        return Plane{va - dx * ax - dy * ay, dx, dy};
    };
    const Plane pr = plane(a->r, b->r, c->r), pg = plane(a->g, b->g, c->g), pb = plane(a->b, b->b, c->b),
                pa = plane(a->a, b->a, c->a);
    both([&](int j, int i0, int i1) {
        const double yc = j + 0.5, x0 = i0 + 0.5;
        double r = pr.at0 + pr.dy * yc + pr.dx * x0, g = pg.at0 + pg.dy * yc + pg.dx * x0,
               bl = pb.at0 + pb.dy * yc + pb.dx * x0, al = pa.at0 + pa.dy * yc + pa.dx * x0;
        uint32_t* row = px.row(j);
        for (int i = i0; i < i1; ++i, r += pr.dx, g += pg.dx, bl += pb.dx, al += pa.dx) {
            uint8_t a8 = lerp8(al);
            if (a8 == 0) continue;
            uint8_t r8 = lerp8(r), g8 = lerp8(g), b8 = lerp8(bl);
            row[i] = a8 == 255 ? px.pack(r8, g8, b8, 255) : px.blend(row[i], r8, g8, b8, a8);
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
    Pixels px{static_cast<uint8_t*>(dst->pixels), dst->pitch, f->Rshift, f->Gshift, f->Bshift, f->Ashift, f->Amask != 0,
              false, 0};
    auto byteChannel = [](uint32_t mask, int shift) { return mask == 0xFFu << shift && shift % 8 == 0; };
    px.bytes = byteChannel(f->Rmask, f->Rshift) && byteChannel(f->Gmask, f->Gshift) &&
               byteChannel(f->Bmask, f->Bshift) && (f->Amask == 0 || byteChannel(f->Amask, f->Ashift));
    px.keep = f->Rmask | f->Gmask | f->Bmask | f->Amask;
    for (size_t t = 0; t + 2 < count; t += 3) triangle(px, clip, v + t);
    if (locked) SDL_UnlockSurface(dst);
}

}  // namespace wb::desktop
