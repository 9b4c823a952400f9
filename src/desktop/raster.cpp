#include "raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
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

// Sets n pixels, 16 bytes a store. The first 16 pixels are stored at clamped places, so that
// short spans take no data-dependent branch (a mispredicted one costs more than the stores); the
// last store may overlap the one before it.
inline void fillSpan(uint32_t* p, int n, uint32_t value) {
    if (n >= 4) {
        const uint32_t q[4] = {value, value, value, value};
        const int last = n - 4;
        std::memcpy(p, q, 16);
        std::memcpy(p + lesser(4, last), q, 16);
        std::memcpy(p + lesser(8, last), q, 16);
        std::memcpy(p + lesser(12, last), q, 16);
        for (int k = 16; k < last; k += 4) std::memcpy(p + k, q, 16);
        std::memcpy(p + last, q, 16);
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

// Far out, float corners hold no whole pixels any more (and the rows no ints).
constexpr double kFar = 1 << 24;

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

// Calls draw(span) with the span filler for one flat colour.
template <class Draw>
inline void withFlatSpan(const Pixels& px, const Vertex& col, Draw&& draw) {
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
}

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
        withFlatSpan(px, *a, draw);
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

// Rows [j, end) between two edges that do not change: the columns whose pixel centres lie in
// [left, right).
template <bool ClipX, class Span>
inline void band(int j, int end, int64_t xl, int64_t xr, int64_t dl, int64_t dr, int cx0, int cx1, Span& span) {
    for (; j < end; ++j, xl += dl, xr += dr) {
        int i0 = static_cast<int>(xl >> kFrac), i1 = static_cast<int>(xr >> kFrac);
        if constexpr (ClipX) {
            i0 = std::max(i0, cx0);
            i1 = std::min(i1, cx1);
        }
        if (i0 < i1) span(j, i0, i1);
    }
}

struct Corner {
    float x, y;
};

inline bool same(const Corner& a, const Corner& b) { return (a.x == b.x) & (a.y == b.y); }

double cross(const Corner& o, const Corner& a, const Corner& b) {
    return (double{a.x} - o.x) * (double{b.y} - o.y) - (double{a.y} - o.y) * (double{b.x} - o.x);
}

// One side of a convex polygon from its top corner down: the edge in use and the row it ends at.
struct Chain {
    const Corner* pts;
    int n, step, at;
    Edge e{};
    int endRow = std::numeric_limits<int>::min();
    // On to the edge that holds row j (the sides run downwards: see polygon()).
    void reach(int j) {
        for (int steps = 0; endRow <= j && steps < n; ++steps) {
            int next = (at + step + n) % n;
            const Corner &u = pts[at], &l = pts[next];
            e = edge(u.x, u.y, l.x, l.y);
            endRow = ceilInt(l.y - 0.5);
            at = next;
        }
    }
};

// Whether going round the corners the heights fall and rise only once: both sides then run
// downwards from the top corner (as a convex polygon's do).
bool monotone(const Corner* pts, int n) {
    int changes = 0, last = 0, first = 0;
    for (int i = 0; i < n; ++i) {
        float dy = pts[(i + 1) % n].y - pts[i].y;
        int sg = (dy > 0) - (dy < 0);
        if (sg == 0) continue;
        if (first == 0) first = sg;
        else if (sg != last) ++changes;
        last = sg;
    }
    return changes + (last != first) <= 2;
}

struct Box {
    float minX, minY, maxX, maxY;
    void include(const Corner& c) {
        minX = c.x < minX ? c.x : minX;
        maxX = c.x > maxX ? c.x : maxX;
        minY = c.y < minY ? c.y : minY;
        maxY = c.y > maxY ? c.y : maxY;
    }
};

// A convex polygon of one colour, one span a row. Its edges are set up exactly as the triangles
// it was merged from would set them up, so it covers the same pixels as they do. False, with
// nothing drawn, when its sides do not both run downwards from its top corner (a polygon
// convex only by rounding).
bool polygon(const Pixels& px, const SDL_Rect& clip, const Corner* pts, int n, int top, const Box& box,
             bool clockwise, const Vertex& col) {
    const float minX = box.minX, maxX = box.maxX, minY = box.minY, maxY = box.maxY;
    if (!(minY < clip.y + clip.h) || !(maxY > clip.y) || !(minX < clip.x + clip.w) || !(maxX > clip.x)) return true;
    const int jStart = std::max(ceilInt(minY - 0.5), clip.y), jEnd = std::min(ceilInt(maxY - 0.5), clip.y + clip.h);
    if (jStart >= jEnd) return true;
    if (!monotone(pts, n)) return false;
    // Going round clockwise on the screen (y down) from the top corner runs down the right side.
    const int right = clockwise ? 1 : -1;
    Chain l{pts, n, -right, top}, r{pts, n, right, top};
    const bool clipX = minX < clip.x || maxX > clip.x + clip.w;
    const int cx0 = clip.x, cx1 = clip.x + clip.w;
    withFlatSpan(px, col, [&](auto&& span) {
        for (int j = jStart; j < jEnd;) {
            l.reach(j);
            r.reach(j);
            const int stop = std::min(std::min(l.endRow, r.endRow), jEnd);
            if (stop <= j) return;  // out of corners: cannot happen on sides that run downwards
            if (clipX) band<true>(j, stop, l.e.at(j), r.e.at(j), l.e.dx, r.e.dx, cx0, cx1, span);
            else band<false>(j, stop, l.e.at(j), r.e.at(j), l.e.dx, r.e.dx, cx0, cx1, span);
            j = stop;
        }
    });
    return true;
}

// The flat triangles of a fan, merged back into the convex polygon they cover while each next
// one shares the fan's first corner and the corner added last and keeps the polygon convex (the
// shapes' areas come as fans, their stroke segments as two-triangle fans). Merged triangles are
// consecutive and do not overlap, so drawing their polygon in their place keeps the drawing
// order and every pixel's colour.
class Merge {
public:
    static constexpr int kMaxCorners = 512;

    bool empty() const { return n_ == 0; }
    void start(const Vertex* t, double area) {
        first_ = t;
        end_ = t + 3;
        n_ = 3;
        top_ = 0;
        for (int i = 0; i < 3; ++i) {
            pts_[i] = Corner{t[i].x, t[i].y};
            if (pts_[i].y < pts_[top_].y) top_ = i;
        }
        box_ = Box{pts_[0].x, pts_[0].y, pts_[0].x, pts_[0].y};
        box_.include(pts_[1]);
        box_.include(pts_[2]);
        clockwise_ = area > 0;
        std::memcpy(&colour_, &t[0].r, 4);
    }
    // Takes in the next triangle (of one colour) when it extends the fan. Its first two corners
    // are then ones already taken in; the new one is checked here.
    bool add(const Vertex* t, uint32_t colour) {
        const Corner c0{t[0].x, t[0].y}, c1{t[1].x, t[1].y}, w{t[2].x, t[2].y};
        if (!((colour == colour_) & same(c0, pts_[0]) & same(c1, pts_[n_ - 1])) || n_ == kMaxCorners) return false;
        if (!(std::abs(w.x) <= kFar && std::abs(w.y) <= kFar)) return false;  // not finite, or far out
        // Convex at the new corner (strictly: it lies outside the shared edge) and at both ends of
        // that edge.
        const double sign = clockwise_ ? 1 : -1;
        if (!(sign * cross(pts_[n_ - 1], w, pts_[0]) > 0) || sign * cross(pts_[n_ - 2], pts_[n_ - 1], w) < 0 ||
            sign * cross(w, pts_[0], pts_[1]) < 0)
            return false;
        if (w.y < pts_[top_].y) top_ = n_;
        box_.include(w);
        pts_[n_++] = w;
        end_ = t + 3;
        return true;
    }
    void flush(const Pixels& px, const SDL_Rect& clip);

private:
    Corner pts_[kMaxCorners];
    int n_ = 0, top_ = 0;
    Box box_{};
    bool clockwise_ = false;
    uint32_t colour_ = 0;
    // The merged triangles in the caller's array (with those between them that draw nothing).
    const Vertex *first_ = nullptr, *end_ = nullptr;
};

void Merge::flush(const Pixels& px, const SDL_Rect& clip) {
    if (n_ == 0) return;
    if (n_ == 3 || !polygon(px, clip, pts_, n_, top_, box_, clockwise_, first_[0]))
        for (const Vertex* t = first_; t < end_; t += 3) triangle(px, clip, t);
    n_ = 0;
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
        Merge merge;
        for (size_t k = 0; k + 2 < count; k += 3) {
            const Vertex* t = v + k;
            uint32_t c0, c1, c2;
            std::memcpy(&c0, &t[0].r, 4);
            std::memcpy(&c1, &t[1].r, 4);
            std::memcpy(&c2, &t[2].r, 4);
            const bool flat = (c0 == c1) & (c0 == c2);
            if (flat && !merge.empty() && merge.add(t, c0)) continue;
            const double x0 = t[0].x, y0 = t[0].y, x1 = t[1].x, y1 = t[1].y, x2 = t[2].x, y2 = t[2].y;
            const bool usable = std::isfinite(x0 + y0 + x1 + y1 + x2 + y2) && std::abs(x0) <= kFar &&
                                std::abs(y0) <= kFar && std::abs(x1) <= kFar && std::abs(y1) <= kFar &&
                                std::abs(x2) <= kFar && std::abs(y2) <= kFar;
            const double area = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
            if (!flat || !usable) {  // drawn on its own (or not at all)
                merge.flush(px, clip);
                triangle(px, clip, t);
                continue;
            }
            if (t[0].a == 0 || area == 0) continue;  // nothing to draw
            merge.flush(px, clip);
            merge.start(t, area);
        }
        merge.flush(px, clip);
    }
    if (mustLock) SDL_UnlockSurface(dst);
}

}  // namespace wb::desktop
