#include "raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace wb::desktop {

namespace {

struct Pixels {
    uint8_t* base;
    int pitch;
    int rs, gs, bs, as;  // channel shifts
    bool hasAlpha;
    bool bytes;     // every channel is a whole byte: blends work on two channels at once
    uint32_t keep;  // the bits a drawn pixel may have set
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

// Pixels::blend of one colour on byte channels, two pixels and four channels per multiply (alpha
// is a channel whose colour value is 255): the same arithmetic, lane by lane. Each 16-bit lane
// holds at most 255 * 255 + 255 + 128, so no lane carries into the next.
class PackedOver {
public:
    PackedOver(uint32_t colour, unsigned a, uint32_t keep)
        : srcLo_(spread(colour & 0x00FF00FFu) * a),
          srcHi_(spread((colour >> 8) & 0x00FF00FFu) * a),
          na_(255 - a),
          keep_(spread(keep & 0x00FF00FFu) | spread((keep >> 8) & 0x00FF00FFu) << 8) {}
    uint64_t operator()(uint64_t d) const {
        constexpr uint64_t kLanes = 0x00FF00FF00FF00FFull, kHalf = 0x0080008000800080ull;
        uint64_t lo = (d & kLanes) * na_ + srcLo_ + kHalf;
        uint64_t hi = ((d >> 8) & kLanes) * na_ + srcHi_ + kHalf;
        lo = ((lo + ((lo >> 8) & kLanes)) >> 8) & kLanes;
        hi = (hi + ((hi >> 8) & kLanes)) & (kLanes << 8);
        return (lo | hi) & keep_;
    }
    void span(uint32_t* p, int n) const {
        for (; n >= 2; n -= 2, p += 2) {
            uint64_t d;
            std::memcpy(&d, p, 8);
            d = (*this)(d);
            std::memcpy(p, &d, 8);
        }
        if (n) *p = static_cast<uint32_t>((*this)(*p));
    }

private:
    static uint64_t spread(uint32_t lanes) { return uint64_t{lanes} | uint64_t{lanes} << 32; }
    uint64_t srcLo_, srcHi_, na_, keep_;
};

// min without a branch (compilers often make std::min one).
inline int lesser(int a, int b) {
    int d = a - b;
    return b + (d & (d >> 31));
}

// Sets n pixels with 16-byte stores at clamped places, so that the common short spans take no
// data-dependent branch (a mispredicted one costs more than the stores).
inline void fillSpan(uint32_t* p, int n, uint32_t value) {
    if (n >= 4) {
        const uint32_t q[4] = {value, value, value, value};
        const int last = n - 4;
        for (int k = 0;; k += 32) {
            std::memcpy(p + lesser(k, last), q, 16);
            std::memcpy(p + lesser(k + 4, last), q, 16);
            std::memcpy(p + lesser(k + 8, last), q, 16);
            std::memcpy(p + lesser(k + 12, last), q, 16);
            std::memcpy(p + lesser(k + 16, last), q, 16);
            std::memcpy(p + lesser(k + 20, last), q, 16);
            std::memcpy(p + lesser(k + 24, last), q, 16);
            std::memcpy(p + lesser(k + 28, last), q, 16);
            if (k + 32 >= n) break;
        }
        return;
    }
    p[0] = value;
    p[lesser(1, n - 1)] = value;
    p[lesser(2, n - 1)] = value;
}

// ceil for values well inside the int range (std::ceil is a library call on baseline x86-64).
inline int ceilInt(double v) {
    int i = static_cast<int>(v);
    return i + (static_cast<double>(i) < v);
}

// Edge crossings in fixed point with 32 fraction bits, stepped row by row in integers.
constexpr int kFrac = 32;
constexpr double kOne = 4294967296.0;
constexpr int64_t kCeil = (int64_t{1} << kFrac) - 1;
// Within the 2^24 pixels a corner may lie out, an edge spanning two rows or more runs at most
// 2^25 pixels sideways per row; a steeper one spans one row and is never stepped.
constexpr double kMaxStep = double(1 << 26);

// An edge from its upper end (ux, uy) down to (lx, ly), ly > uy. At row j, x + (j - j0) * dx
// holds its crossing of the row's centre line, less half a pixel, plus the bias that makes the
// integer part the first column whose centre lies at or right of it. Both triangles along a
// shared edge set it up from the same ends, so they agree on every row.
struct Edge {
    int64_t x, dx;
    int j0;
    int64_t at(int j) const { return x + (j - j0) * dx; }
};

inline Edge edge(double ux, double uy, double lx, double ly) {
    // An edge with no height has no rows and is never stepped: any finite slope does.
    double s = (lx - ux) / std::max(ly - uy, 1e-30);
    int j0 = ceilInt(uy - 0.5);
    double x = ux + s * (j0 + 0.5 - uy) - 0.5;  // the first row lies within the edge's height
    return Edge{static_cast<int64_t>(std::clamp(x, -kMaxStep, kMaxStep) * kOne) + kCeil,
                static_cast<int64_t>(std::clamp(s, -kMaxStep, kMaxStep) * kOne), j0};
}

// The rows [j, end) of a triangle: between the long edge and the short one, which changes from
// the upper to the lower at row jSwitch; the long edge is on the left when longLeft. Only the
// columns whose pixel centres lie in [left, right) are drawn. Selects instead of branches: which
// side is which and where the short edge changes differ from one triangle to the next.
template <bool ClipX, class Span>
inline void rows(int j, int end, int jSwitch, bool longLeft, const Edge& lng, const Edge& upper, const Edge& lower,
                 int cx0, int cx1, Span& span) {
    int64_t xLong = lng.at(j), xShort = j < jSwitch ? upper.at(j) : lower.at(j);
    int64_t dShort = j < jSwitch ? upper.dx : lower.dx;
    const int64_t atSwitch = lower.at(jSwitch), dLower = lower.dx, dLong = lng.dx;
    const int leftIsLong = -static_cast<int>(longLeft);  // all ones or none
    for (; j < end; ++j, xLong += dLong, xShort += dShort) {
        const bool switching = j == jSwitch;
        xShort = switching ? atSwitch : xShort;
        dShort = switching ? dLower : dShort;
        const int iLong = static_cast<int>(xLong >> kFrac), iShort = static_cast<int>(xShort >> kFrac);
        const int swap = (iLong ^ iShort) & leftIsLong;
        int i0 = iShort ^ swap, i1 = iLong ^ swap;
        if constexpr (ClipX) {
            i0 = std::max(i0, cx0);
            i1 = std::min(i1, cx1);
        }
        if (i0 < i1) span(j, i0, i1);
    }
}

uint8_t channel(double v) { return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0) + 0.5); }

void triangle(const Pixels& px, const SDL_Rect& clip, const Vertex* v) {
    // Sorted by height with selects: the order is anybody's guess, so branches would miss often.
    const Vertex *a = &v[0], *b = &v[1], *c = &v[2];
    auto order = [](const Vertex*& p, const Vertex*& q) {
        const auto pa = reinterpret_cast<uintptr_t>(p), qa = reinterpret_cast<uintptr_t>(q);
        const uintptr_t swap = (pa ^ qa) & (uintptr_t{0} - (q->y < p->y));
        p = reinterpret_cast<const Vertex*>(pa ^ swap);
        q = reinterpret_cast<const Vertex*>(qa ^ swap);
    };
    order(a, b);
    order(a, c);
    order(b, c);
    const double ax = a->x, ay = a->y, bx = b->x, by = b->y, cx = c->x, cy = c->y;
    if (!std::isfinite(ax + ay + bx + by + cx + cy)) return;
    // Rows whose pixel centres lie in [top, bottom); nothing when that misses the clip.
    if (!(ay < clip.y + clip.h) || !(cy > clip.y)) return;
    auto lo = [](double p, double q) { return q < p ? q : p; };
    auto hi = [](double p, double q) { return p < q ? q : p; };
    const double minX = lo(ax, lo(bx, cx)), maxX = hi(ax, hi(bx, cx));
    if (!(minX < clip.x + clip.w) || !(maxX > clip.x)) return;
    // Far out, float corners hold no whole pixels any more (and the rows below no ints).
    constexpr double kFar = 1 << 24;
    if (minX < -kFar || maxX > kFar || ay < -kFar || cy > kFar) return;
    const int jTop = ceilInt(ay - 0.5), jMid = ceilInt(by - 0.5), jBottom = ceilInt(cy - 0.5);
    const int jStart = -lesser(-jTop, -clip.y), jEnd = lesser(jBottom, clip.y + clip.h);
    if (jStart >= jEnd) return;  // no pixel centre row within the clip
    const double area = (bx - ax) * (cy - ay) - (cx - ax) * (by - ay);
    if (area == 0) return;
    uint32_t ca, cb, cc;
    std::memcpy(&ca, &a->r, 4);
    std::memcpy(&cb, &b->r, 4);
    std::memcpy(&cc, &c->r, 4);
    const bool flat = ca == cb && ca == cc;
    if (flat && a->a == 0) return;

    // The long edge a-c lies on one side all the way down: the left one when b lies to its right.
    const bool longLeft = area > 0;
    // Columns need clamping only when the triangle reaches past the clip's sides.
    const bool clipX = minX < clip.x || maxX > clip.x + clip.w;
    const int cx0 = clip.x, cx1 = clip.x + clip.w;
    const Edge ac = edge(ax, ay, cx, cy), ab = edge(ax, ay, bx, by), bc = edge(bx, by, cx, cy);
    auto scan = [&](auto clipped, auto&& span) {
        constexpr bool kClip = decltype(clipped)::value;
        rows<kClip>(jStart, jEnd, jMid, longLeft, ac, ab, bc, cx0, cx1, span);
    };
    auto draw = [&](auto&& span) {
        if (clipX) scan(std::true_type{}, span);
        else scan(std::false_type{}, span);
    };
    if (flat) {
        const Vertex& col = *a;
        if (col.a == 255) {
            const uint32_t value = px.pack(col.r, col.g, col.b, 255);
            draw([&](int j, int i0, int i1) { fillSpan(px.row(j) + i0, i1 - i0, value); });
        } else if (px.bytes) {
            const PackedOver over(px.pack(col.r, col.g, col.b, 255), col.a, px.keep);
            draw([&](int j, int i0, int i1) { over.span(px.row(j) + i0, i1 - i0); });
        } else {
            draw([&](int j, int i0, int i1) {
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
    draw([&](int j, int i0, int i1) {
        const double yc = j + 0.5, x0 = i0 + 0.5;
        double r = pr.at0 + pr.dy * yc + pr.dx * x0, g = pg.at0 + pg.dy * yc + pg.dx * x0,
               bl = pb.at0 + pb.dy * yc + pb.dx * x0, al = pa.at0 + pa.dy * yc + pa.dx * x0;
        uint32_t* row = px.row(j);
        for (int i = i0; i < i1; ++i, r += pr.dx, g += pg.dx, bl += pb.dx, al += pa.dx) {
            uint8_t a8 = channel(al);
            if (a8 == 0) continue;
            uint8_t r8 = channel(r), g8 = channel(g), b8 = channel(bl);
            row[i] = a8 == 255 ? px.pack(r8, g8, b8, 255) : px.blend(row[i], r8, g8, b8, a8);
        }
    });
}

}  // namespace

void fillTriangles(SDL_Surface* dst, const SDL_Rect& clipIn, const Vertex* v, size_t count) {
    if (!dst || dst->format->BytesPerPixel != 4 || count < 3) return;
    SDL_Rect whole{0, 0, dst->w, dst->h}, clip;
    if (!SDL_IntersectRect(&clipIn, &whole, &clip)) return;
    const bool mustLock = SDL_MUSTLOCK(dst);
    if (mustLock && SDL_LockSurface(dst) != 0) return;
    if (dst->pixels) {
        const SDL_PixelFormat* f = dst->format;
        auto byteChannel = [](uint32_t mask, int shift) { return shift % 8 == 0 && mask == 0xFFu << shift; };
        Pixels px{static_cast<uint8_t*>(dst->pixels),
                  dst->pitch,
                  f->Rshift,
                  f->Gshift,
                  f->Bshift,
                  f->Ashift,
                  f->Amask != 0,
                  byteChannel(f->Rmask, f->Rshift) && byteChannel(f->Gmask, f->Gshift) &&
                      byteChannel(f->Bmask, f->Bshift) && (f->Amask == 0 || byteChannel(f->Amask, f->Ashift)),
                  f->Rmask | f->Gmask | f->Bmask | f->Amask};
        for (size_t t = 0; t + 2 < count; t += 3) triangle(px, clip, v + t);
    }
    if (mustLock) SDL_UnlockSurface(dst);
}

}  // namespace wb::desktop
