#include "raster.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

class Smooth;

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
    // Draws what was taken in, with smooth edges when sm is given.
    void flush(const Pixels& px, const SDL_Rect& clip, Smooth* sm);

private:
    Corner pts_[kMaxCorners];
    int n_ = 0, top_ = 0;
    Box box_{};
    bool clockwise_ = false;
    uint32_t colour_ = 0;
    // The merged triangles in the caller's array (with those between them that draw nothing).
    const Vertex *first_ = nullptr, *end_ = nullptr;
};


// ---- Smooth edges: sparse 16x multisampling ----
//
// Every pixel has 16 sample points, one in each sixteenth of its height, at columns that differ
// from row to row (no two share a column, so that edges near the vertical and near the
// horizontal both see 16 steps). A triangle covers a sample when the sample lies inside it by the
// same left-and-top rule as above, worked out on sample rows and columns: triangles that share an
// edge set it up from the same ends and so split every sample along it between them, exactly;
// no sample is covered twice and none is missed, within one shape as between two shapes that
// meet along an edge.
// A pixel whose 16 samples one triangle covers is filled as a whole, as without smoothing. A pixel
// it covers only partly keeps its samples apart until the call ends: as two colours and the mask
// of the samples holding the second (most edge pixels), or as 16 colours when a third comes. A
// later triangle that covers such a pixel wholly in an opaque colour makes it one colour again.
// At the end every pixel kept apart gets the average of its samples. The canvas draws texts
// between its calls here, so each call ends with its pixels whole and the drawing order holds;
// only shapes that meet across a text drawn between them are averaged apart.

constexpr int kSamples = 16;
// The column (in sixteenths) of the sample in each sixteenth row of a pixel.
constexpr int kSampleColumn[kSamples] = {10, 15, 4, 9, 3, 13, 1, 7, 11, 5, 2, 14, 6, 12, 8, 0};
constexpr uint32_t kAllSamples = 0xFFFF;

// One column for each of the sixteen sample rows of a pixel row (16-bit lanes): where an edge
// crosses them, or where a shape's span on them begins or ends; or such columns less a whole
// column common to all sixteen.
#if defined(__SSE2__)
struct Lanes {
    __m128i a, b;  // rows 0-7, 8-15
};
inline Lanes splat(int v) { return {_mm_set1_epi16(static_cast<int16_t>(v)), _mm_set1_epi16(static_cast<int16_t>(v))}; }
#else
struct Lanes {
    int16_t v[kSamples];
};
inline Lanes splat(int v) {
    Lanes l;
    std::fill(l.v, l.v + kSamples, static_cast<int16_t>(v));
    return l;
}
#endif

// An edge on sample rows: at sample row r (sixteenths of pixel rows), its crossing is
// x + (r - r0) * dx in pixels (32 fraction bits, with the ceiling's bias), and the first column
// whose sample in that row lies at or right of it is (crossing - column offset) >> 32.
//
// Unless it runs a pixel and a half or more sideways per sample row, an edge is stepped: on the
// sample rows of pixel row j its columns are whole + ((part + s[k]) >> 10), where whole and part
// are the whole pixels and the first ten fraction bits of its crossing of the row's first sample
// row, and s[k] is k * dx less the sample's column offset, in 2^-10 pixels (see columnsOf). The
// least and the greatest of the sixteen then come from the least and the greatest s[k] alone.
// Both triangles along an edge set it up alike and so get the same columns, as with the exact
// 64-bit sums that the flattest edges take.
struct SubEdge {
    int64_t x = 0, dx = 0;
    int r0 = 0;
    bool stepped = false;
    int sMin = 0, sMax = 0;
    Lanes s{};
    int64_t at(int j) const { return x + (int64_t{j} * kSamples - r0) * dx; }
};

constexpr int64_t sampleOffset(int k) { return int64_t{2 * kSampleColumn[k] + 1} << (kFrac - 5); }
constexpr int64_t kStepLimit = int64_t{3} << (kFrac - 1);  // a pixel and a half

inline int wholeOf(int64_t crossing) { return static_cast<int>(crossing >> kFrac); }
inline int partOf(int64_t crossing) { return static_cast<int>((crossing >> (kFrac - 10)) & 1023); }

void setUp(SubEdge& e, double ux, double uy, double lx, double ly) {
    double s = (lx - ux) / std::max(ly - uy, 1e-30);
    int r0 = ceilInt(uy * kSamples - 0.5);
    double x = ux + s * ((r0 + 0.5) / kSamples - uy);
    e.x = static_cast<int64_t>(std::clamp(x, -kMaxStep, kMaxStep) * kOne) + kCeil;
    e.dx = static_cast<int64_t>(std::clamp(s / kSamples, -kMaxStep, kMaxStep) * kOne);
    e.r0 = r0;
    e.stepped = e.dx > -kStepLimit && e.dx < kStepLimit;
    if (!e.stepped) return;
    auto off = [](int k) { return (2 * kSampleColumn[k] + 1) << 5; };
    // k * dx in 2^-26 pixels fits 32 bits for k < 16.
    const int d = static_cast<int>(e.dx >> (kFrac - 26));
#if defined(__SSE2__)
    alignas(16) static constexpr int16_t kOff[kSamples] = {off(0),  off(1),  off(2),  off(3), off(4),  off(5),
                                                          off(6),  off(7),  off(8),  off(9), off(10), off(11),
                                                          off(12), off(13), off(14), off(15)};
    const __m128i d4 = _mm_set1_epi32(4 * d);
    const __m128i k0 = _mm_setr_epi32(0, d, 2 * d, 3 * d), k1 = _mm_add_epi32(k0, d4), k2 = _mm_add_epi32(k1, d4),
                  k3 = _mm_add_epi32(k2, d4);
    e.s.a = _mm_sub_epi16(_mm_packs_epi32(_mm_srai_epi32(k0, 16), _mm_srai_epi32(k1, 16)),
                          _mm_load_si128(reinterpret_cast<const __m128i*>(kOff)));
    e.s.b = _mm_sub_epi16(_mm_packs_epi32(_mm_srai_epi32(k2, 16), _mm_srai_epi32(k3, 16)),
                          _mm_load_si128(reinterpret_cast<const __m128i*>(kOff + 8)));
    __m128i lo = _mm_min_epi16(e.s.a, e.s.b), hi = _mm_max_epi16(e.s.a, e.s.b);
    lo = _mm_min_epi16(lo, _mm_shuffle_epi32(lo, 0x4E));
    hi = _mm_max_epi16(hi, _mm_shuffle_epi32(hi, 0x4E));
    lo = _mm_min_epi16(lo, _mm_shuffle_epi32(lo, 0xB1));
    hi = _mm_max_epi16(hi, _mm_shuffle_epi32(hi, 0xB1));
    lo = _mm_min_epi16(lo, _mm_shufflelo_epi16(lo, 0xB1));
    hi = _mm_max_epi16(hi, _mm_shufflelo_epi16(hi, 0xB1));
    e.sMin = static_cast<int16_t>(_mm_extract_epi16(lo, 0));
    e.sMax = static_cast<int16_t>(_mm_extract_epi16(hi, 0));
#else
    e.sMin = std::numeric_limits<int>::max();
    e.sMax = std::numeric_limits<int>::min();
    for (int k = 0; k < kSamples; ++k) {
        e.s.v[k] = static_cast<int16_t>(((k * d) >> 16) - off(k));
        e.sMin = std::min<int>(e.sMin, e.s.v[k]);
        e.sMax = std::max<int>(e.sMax, e.s.v[k]);
    }
#endif
}

constexpr int64_t kSampleOffsets[kSamples] = {
    sampleOffset(0),  sampleOffset(1),  sampleOffset(2),  sampleOffset(3), sampleOffset(4),  sampleOffset(5),
    sampleOffset(6),  sampleOffset(7),  sampleOffset(8),  sampleOffset(9), sampleOffset(10), sampleOffset(11),
    sampleOffset(12), sampleOffset(13), sampleOffset(14), sampleOffset(15)};

#if defined(__SSE2__)
// A stepped edge's columns on a pixel row whose crossing has the given part, less its whole.
inline Lanes columnsOf(const SubEdge& e, int part) {
    const __m128i p = _mm_set1_epi16(static_cast<int16_t>(part));
    return {_mm_srai_epi16(_mm_add_epi16(p, e.s.a), 10), _mm_srai_epi16(_mm_add_epi16(p, e.s.b), 10)};
}

// The columns of edge e on the sample rows of pixel row j, clamped to [cx0, cx1].
inline Lanes edgeLanes(const SubEdge& e, int j, int cx0, int cx1) {
    const __m128i lo16 = _mm_set1_epi16(static_cast<int16_t>(cx0)), hi16 = _mm_set1_epi16(static_cast<int16_t>(cx1));
    const int64_t base = e.at(j);
    if (e.stepped) {
        const Lanes rel = columnsOf(e, partOf(base));
        const __m128i whole = _mm_set1_epi32(wholeOf(base));
        auto wide = [&](__m128i v, bool upper) {  // four lanes sign-extended, plus whole
            const __m128i twice = upper ? _mm_unpackhi_epi16(v, v) : _mm_unpacklo_epi16(v, v);
            return _mm_add_epi32(_mm_srai_epi32(twice, 16), whole);
        };
        const __m128i a = _mm_packs_epi32(wide(rel.a, false), wide(rel.a, true));
        const __m128i b = _mm_packs_epi32(wide(rel.b, false), wide(rel.b, true));
        return {_mm_min_epi16(_mm_max_epi16(a, lo16), hi16), _mm_min_epi16(_mm_max_epi16(b, lo16), hi16)};
    }
    alignas(16) static constexpr int64_t kOff[kSamples] = {
        kSampleOffsets[0], kSampleOffsets[1], kSampleOffsets[2],  kSampleOffsets[3],  kSampleOffsets[4],  kSampleOffsets[5],
        kSampleOffsets[6], kSampleOffsets[7], kSampleOffsets[8],  kSampleOffsets[9],  kSampleOffsets[10], kSampleOffsets[11],
        kSampleOffsets[12], kSampleOffsets[13], kSampleOffsets[14], kSampleOffsets[15]};
    auto off = [](int m) { return _mm_load_si128(reinterpret_cast<const __m128i*>(kOff + 2 * m)); };
    const __m128i v0 = _mm_set_epi64x(base + e.dx, base), d2 = _mm_set1_epi64x(2 * e.dx);
    const __m128i d4 = _mm_add_epi64(d2, d2), d8 = _mm_add_epi64(d4, d4);
    const __m128i v1 = _mm_add_epi64(v0, d2), v2 = _mm_add_epi64(v0, d4), v3 = _mm_add_epi64(v1, d4);
    const __m128i v4 = _mm_add_epi64(v0, d8), v5 = _mm_add_epi64(v1, d8), v6 = _mm_add_epi64(v2, d8),
                  v7 = _mm_add_epi64(v3, d8);
    auto high = [](__m128i p, __m128i q) {  // the upper halves of four 64-bit lanes
        return _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(p), _mm_castsi128_ps(q), _MM_SHUFFLE(3, 1, 3, 1)));
    };
    __m128i a = _mm_packs_epi32(high(_mm_sub_epi64(v0, off(0)), _mm_sub_epi64(v1, off(1))),
                                high(_mm_sub_epi64(v2, off(2)), _mm_sub_epi64(v3, off(3))));
    __m128i b = _mm_packs_epi32(high(_mm_sub_epi64(v4, off(4)), _mm_sub_epi64(v5, off(5))),
                                high(_mm_sub_epi64(v6, off(6)), _mm_sub_epi64(v7, off(7))));
    return {_mm_min_epi16(_mm_max_epi16(a, lo16), hi16), _mm_min_epi16(_mm_max_epi16(b, lo16), hi16)};
}
// `into` with its rows [k0, k1) taken from `from`.
inline Lanes pick(const Lanes& into, const Lanes& from, int k0, int k1) {
    const __m128i ia = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7), ib = _mm_setr_epi16(8, 9, 10, 11, 12, 13, 14, 15);
    const __m128i lo = _mm_set1_epi16(static_cast<int16_t>(k0 - 1)), hi = _mm_set1_epi16(static_cast<int16_t>(k1));
    const __m128i sa = _mm_and_si128(_mm_cmpgt_epi16(ia, lo), _mm_cmpgt_epi16(hi, ia));
    const __m128i sb = _mm_and_si128(_mm_cmpgt_epi16(ib, lo), _mm_cmpgt_epi16(hi, ib));
    return {_mm_or_si128(_mm_and_si128(sa, from.a), _mm_andnot_si128(sa, into.a)),
            _mm_or_si128(_mm_and_si128(sb, from.b), _mm_andnot_si128(sb, into.b))};
}
// The least and the greatest of lo and of hi.
inline void bounds(const Lanes& lo, const Lanes& hi, int& loMin, int& loMax, int& hiMin, int& hiMax) {
    const __m128i mins = _mm_unpacklo_epi64(_mm_min_epi16(lo.a, lo.b), _mm_min_epi16(hi.a, hi.b));
    const __m128i maxs = _mm_unpacklo_epi64(_mm_max_epi16(lo.a, lo.b), _mm_max_epi16(hi.a, hi.b));
    const __m128i minsHi = _mm_unpackhi_epi64(_mm_min_epi16(lo.a, lo.b), _mm_min_epi16(hi.a, hi.b));
    const __m128i maxsHi = _mm_unpackhi_epi64(_mm_max_epi16(lo.a, lo.b), _mm_max_epi16(hi.a, hi.b));
    // Lanes 0-3: lo's, 4-7: hi's.
    __m128i m = _mm_min_epi16(mins, minsHi), x = _mm_max_epi16(maxs, maxsHi);
    m = _mm_min_epi16(m, _mm_shuffle_epi32(m, 0xB1));
    x = _mm_max_epi16(x, _mm_shuffle_epi32(x, 0xB1));
    m = _mm_min_epi16(m, _mm_shufflehi_epi16(_mm_shufflelo_epi16(m, 0xB1), 0xB1));
    x = _mm_max_epi16(x, _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, 0xB1), 0xB1));
    loMin = static_cast<int16_t>(_mm_extract_epi16(m, 0));
    hiMin = static_cast<int16_t>(_mm_extract_epi16(m, 4));
    loMax = static_cast<int16_t>(_mm_extract_epi16(x, 0));
    hiMax = static_cast<int16_t>(_mm_extract_epi16(x, 4));
}
// Bit k set where row k's column is greater than i.
inline uint32_t above(const Lanes& l, int i) {
    const __m128i v = _mm_set1_epi16(static_cast<int16_t>(i));
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(_mm_cmpgt_epi16(l.a, v), _mm_cmpgt_epi16(l.b, v))));
}
#else
inline Lanes columnsOf(const SubEdge& e, int part) {
    Lanes l;
    for (int k = 0; k < kSamples; ++k) l.v[k] = static_cast<int16_t>((part + e.s.v[k]) >> 10);
    return l;
}
inline Lanes edgeLanes(const SubEdge& e, int j, int cx0, int cx1) {
    Lanes l;
    int64_t x = e.at(j);
    const Lanes rel = columnsOf(e, partOf(x));
    for (int k = 0; k < kSamples; ++k, x += e.dx) {
        const int64_t c = e.stepped ? int64_t{wholeOf(e.at(j))} + rel.v[k] : (x - kSampleOffsets[k]) >> kFrac;
        l.v[k] = static_cast<int16_t>(c < cx0 ? cx0 : c > cx1 ? cx1 : c);
    }
    return l;
}
inline Lanes pick(const Lanes& into, const Lanes& from, int k0, int k1) {
    Lanes l = into;
    std::copy(from.v + k0, from.v + k1, l.v + k0);
    return l;
}
inline void bounds(const Lanes& lo, const Lanes& hi, int& loMin, int& loMax, int& hiMin, int& hiMax) {
    loMin = *std::min_element(lo.v, lo.v + kSamples);
    loMax = *std::max_element(lo.v, lo.v + kSamples);
    hiMin = *std::min_element(hi.v, hi.v + kSamples);
    hiMax = *std::max_element(hi.v, hi.v + kSamples);
}
inline uint32_t above(const Lanes& l, int i) {
    uint32_t m = 0;
    for (int k = 0; k < kSamples; ++k) m |= uint32_t{l.v[k] > i} << k;
    return m;
}
#endif

// The set bits of a 16-bit mask (std::popcount is a library call on baseline x86-64).
inline uint32_t bitCount16(uint32_t m) {
    m = m - ((m >> 1) & 0x5555u);
    m = (m & 0x3333u) + ((m >> 2) & 0x3333u);
    m = (m + (m >> 4)) & 0x0F0Fu;
    return (m + (m >> 8)) & 0x1Fu;
}

// x / 16 rounded, for each byte channel of a sum of 16 pixels held as two halves.
inline uint32_t average16(uint32_t lo, uint32_t hi) {
    return (((lo + 0x00080008u) >> 4) & 0x00FF00FFu) | ((((hi + 0x00080008u) >> 4) & 0x00FF00FFu) << 8);
}

// What a shape paints one pixel with: an opaque value, or a colour over what is there.
struct Paint {
    uint32_t value;  // the colour packed, alpha 255
    unsigned a;
    PackedOver over;
    Paint(uint32_t v, unsigned alpha, uint32_t keep) : value(v), a(alpha), over(v, alpha, keep) {}
    bool opaque() const { return a == 255; }
    uint32_t on(uint32_t d) const { return a == 255 ? value : static_cast<uint32_t>(over(d)); }
};

// The pixels kept apart during one call. Such a pixel holds its first colour (a) in the surface,
// with its second colour (b) and the mask of the samples holding b beside it; or, with kBlock in
// the mask, the index of a block of its 16 samples. Kept from call to call (by thread) so that a
// picture's calls allocate nothing once warm; none is kept between calls.
struct SampleStore {
    static constexpr uint32_t kBlock = 1u << 16;
    struct Aux {
        uint32_t b, mask;
    };
    struct Block {
        uint32_t s[kSamples];
    };
    int w = 0, h = 0, words = 0;
    std::vector<Aux> aux;         // per pixel; meaningful while the pixel is kept
    std::vector<uint64_t> kept;   // per pixel one bit: whether it is kept apart (words per row)
    std::vector<Block> blocks;

    void prepare(int width, int height) {
        if (width == w && height == h) return;
        w = width;
        h = height;
        words = (width + 63) / 64;
        aux.assign(static_cast<size_t>(w) * h, Aux{0, 0});
        kept.assign(static_cast<size_t>(words) * h, 0);
    }
    uint64_t* bits(int j) { return kept.data() + static_cast<size_t>(j) * words; }
    bool isKept(int j, int i) { return (bits(j)[i >> 6] >> (i & 63)) & 1; }
    void release(int j, int i) { bits(j)[i >> 6] &= ~(uint64_t{1} << (i & 63)); }
    // Releases the pixels [i0, i1) of row j.
    void release(int j, int i0, int i1) {
        uint64_t* row = bits(j);
        const int w0 = i0 >> 6, w1 = (i1 - 1) >> 6;
        const uint64_t first = ~uint64_t{0} << (i0 & 63), last = ~uint64_t{0} >> (63 - ((i1 - 1) & 63));
        if (w0 == w1) {
            row[w0] &= ~(first & last);
            return;
        }
        row[w0] &= ~first;
        for (int k = w0 + 1; k < w1; ++k) row[k] = 0;
        row[w1] &= ~last;
    }
    // The first kept pixel at or after i, before end; end when there is none.
    int nextKept(int j, int i, int end) {
        const uint64_t* row = bits(j);
        int wi = i >> 6;
        uint64_t word = row[wi] & (~uint64_t{0} << (i & 63));
        const int last = (end - 1) >> 6;
        while (!word) {
            if (++wi > last) return end;
            word = row[wi];
        }
        const int found = (wi << 6) + std::countr_zero(word);
        return found < end ? found : end;
    }
    Aux& at(int j, int i) { return aux[static_cast<size_t>(j) * w + i]; }
};

SampleStore& sampleStore() {
    static thread_local SampleStore store;
    return store;
}

class Smooth {
public:
    Smooth(const Pixels& px, const SDL_Rect& clip, SampleStore& st) : px_(px), clip_(clip), st_(st) {}

    // A convex polygon whose sides both run downwards from its top corner, painted through shade.
    // False, with nothing drawn, when its sides do not run so.
    template <class Shade>
    bool polygon(const Corner* pts, int n, int top, const Box& box, bool clockwise, Shade&& shade);

    // Averages the pixels kept apart into the surface and forgets them.
    void resolve();

    // Paints pixel (i, j) wholly.
    void whole(int j, int i, const Paint& p);
    // One pixel row's pixels, kept bits and second colours.
    struct Row {
        int j;
        uint32_t* px;
        uint64_t* bits;
        SampleStore::Aux* aux;
    };
    Row row(int j) { return {j, px_.row(j), st_.bits(j), st_.aux.data() + static_cast<size_t>(j) * st_.w}; }
    // Paints the samples m of pixel i of a row.
    void part(const Row& r, int i, uint32_t m, const Paint& p) {
        if (m == 0) return;
        if (m == kAllSamples) return whole(r.j, i, p);
        partOnly(r, i, m, p);
    }
    // The same for samples m that neither none nor all of the pixel's are.
    void partOnly(const Row& r, int i, uint32_t m, const Paint& p) {
        uint64_t& word = r.bits[i >> 6];
        const uint64_t bit = uint64_t{1} << (i & 63);
        if (word & bit) {
            // Most often the samples join those of the second colour, the same colour as here.
            SampleStore::Aux& x = r.aux[i];
            const uint32_t joined = x.mask | m;
            if (!(p.opaque() && x.b == p.value && joined != kAllSamples && !(x.mask & SampleStore::kBlock)))
                return partKept(r.j, i, m, p);
            x.mask = joined;
            return;
        }
        // A pixel kept apart from now on (an opaque colour needs nothing of what is there).
        r.aux[i] = {p.opaque() ? p.value : static_cast<uint32_t>(p.over(r.px[i])), m};
        word |= bit;
    }
    // Ahead of row j: the places of its kept pixels' colours about columns i0 and i1.
    void prefetch(int j, int i0, int i1) {
        if (j >= clip_.y + clip_.h) return;
        __builtin_prefetch(&st_.at(j, i0), 1);
        __builtin_prefetch(&st_.at(j, i1), 1);
    }
    // Paints pixels [i0, i1) of row j wholly in one paint.
    void span(int j, int i0, int i1, const Paint& p);

private:
    uint32_t& pixel(int j, int i) { return px_.row(j)[i]; }
    void partKept(int j, int i, uint32_t m, const Paint& p);
    void expand(uint32_t a, SampleStore::Aux& x);
    // A kept pixel's other paint: over its second colour or its samples.
    void overKept(int j, int i, const Paint& p) {
        SampleStore::Aux& x = st_.at(j, i);
        if (x.mask & SampleStore::kBlock) {
            for (uint32_t& c : st_.blocks[x.b].s) c = p.on(c);
        } else {
            x.b = p.on(x.b);
        }
    }

    const Pixels& px_;
    SDL_Rect clip_;
    SampleStore& st_;
    int rowsFrom_ = std::numeric_limits<int>::max(), rowsTo_ = std::numeric_limits<int>::min();  // rows drawn on
};

void Smooth::expand(uint32_t a, SampleStore::Aux& x) {
    SampleStore::Block b;
#if defined(__SSE2__)
    // Each sample's colour picked by its bit of the mask, four samples a step.
    const __m128i ca = _mm_set1_epi32(static_cast<int>(a)), cb = _mm_set1_epi32(static_cast<int>(x.b));
    const __m128i bit = _mm_setr_epi32(1, 2, 4, 8);
    for (int k = 0; k < kSamples; k += 4) {
        const __m128i sel = _mm_cmpeq_epi32(_mm_and_si128(_mm_set1_epi32(static_cast<int>(x.mask >> k)), bit), bit);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(b.s + k),
                         _mm_or_si128(_mm_and_si128(sel, cb), _mm_andnot_si128(sel, ca)));
    }
#else
    for (int k = 0; k < kSamples; ++k) b.s[k] = (x.mask >> k) & 1 ? x.b : a;
#endif
    x.b = static_cast<uint32_t>(st_.blocks.size());
    x.mask = SampleStore::kBlock;
    st_.blocks.push_back(b);
}

void Smooth::whole(int j, int i, const Paint& p) {
    uint32_t& d = pixel(j, i);
    if (!st_.isKept(j, i)) {
        d = p.on(d);
    } else if (p.opaque()) {
        d = p.value;
        st_.release(j, i);
    } else {
        d = p.on(d);
        overKept(j, i, p);
    }
}

void Smooth::partKept(int j, int i, uint32_t m, const Paint& p) {
    uint32_t& d = pixel(j, i);
    SampleStore::Aux& x = st_.at(j, i);
    if (!(x.mask & SampleStore::kBlock)) {
        const uint32_t mb = x.mask, ma = ~mb & kAllSamples;
        if (p.opaque()) {
            if (p.value == x.b) {
                x.mask = mb | m;
            } else if (p.value == d) {
                x.mask = mb & ~m;
            } else if ((mb & ~m) == 0) {  // every sample of b painted over
                x = {p.value, m};
            } else if ((ma & ~m) == 0) {  // every sample of a painted over
                d = p.value;
                x.mask = mb & ~m;
            } else {
                expand(d, x);
            }
            if (!(x.mask & SampleStore::kBlock)) {
                if (x.mask == 0 || x.mask == kAllSamples) {  // one colour again
                    if (x.mask) d = x.b;
                    st_.release(j, i);
                }
                return;
            }
        } else if (m == ma) {
            d = p.on(d);
            return;
        } else if (m == mb) {
            x.b = p.on(x.b);
            return;
        } else {
            expand(d, x);
        }
    }
    uint32_t* c = st_.blocks[x.b].s;
    for (uint32_t bits = m; bits; bits &= bits - 1) {
        const int k = std::countr_zero(bits);
        c[k] = p.on(c[k]);
    }
}

void Smooth::span(int j, int i0, int i1, const Paint& p) {
    uint32_t* row = px_.row(j) + i0;
    if (p.opaque()) {  // kept pixels become one colour
        fillSpan(row, i1 - i0, p.value);
        st_.release(j, i0, i1);
        return;
    }
    p.over.span(row, i1 - i0);
    for (int i = st_.nextKept(j, i0, i1); i < i1; i = st_.nextKept(j, i + 1, i1)) overKept(j, i, p);
}

void Smooth::resolve() {
    const uint32_t keep = px_.keep;
    for (int j = std::max(clip_.y, rowsFrom_); j < std::min(clip_.y + clip_.h, rowsTo_); ++j) {
        uint64_t* row = st_.bits(j);
        for (int wi = clip_.x >> 6; wi <= (clip_.x + clip_.w - 1) >> 6; ++wi) {
            for (uint64_t word = row[wi]; word; word &= word - 1) {
                const int i = (wi << 6) + std::countr_zero(word);
                const SampleStore::Aux& x = st_.at(j, i);
                uint32_t& d = pixel(j, i);
                if (x.mask & SampleStore::kBlock) {
                    uint32_t lo = 0, hi = 0;
                    for (uint32_t c : st_.blocks[x.b].s) {
                        lo += c & 0x00FF00FFu;
                        hi += (c >> 8) & 0x00FF00FFu;
                    }
                    d = average16(lo, hi) & keep;
                } else {
                    const uint32_t n = bitCount16(x.mask), na = kSamples - n;
                    d = average16((d & 0x00FF00FFu) * na + (x.b & 0x00FF00FFu) * n,
                                  ((d >> 8) & 0x00FF00FFu) * na + ((x.b >> 8) & 0x00FF00FFu) * n) &
                        keep;
                }
            }
            row[wi] = 0;
        }
    }
    st_.blocks.clear();
}

template <class Shade>
bool Smooth::polygon(const Corner* pts, int n, int top, const Box& box, bool clockwise, Shade&& shade) {
    const SDL_Rect& clip = clip_;
    if (!(box.minY < clip.y + clip.h) || !(box.maxY > clip.y) || !(box.minX < clip.x + clip.w) || !(box.maxX > clip.x))
        return true;
    const int rStart = std::max(ceilInt(box.minY * kSamples - 0.5), clip.y * kSamples);
    const int rEnd = std::min(ceilInt(box.maxY * kSamples - 0.5), (clip.y + clip.h) * kSamples);
    if (rStart >= rEnd) return true;
    if (!monotone(pts, n)) return false;
    const int right = clockwise ? 1 : -1;
    struct Side {
        const Corner* pts;
        int n, step, at;
        SubEdge e{};
        int endRow = std::numeric_limits<int>::min();
        int64_t crossing = 0;  // of the first sample row of pixel row crossingRow
        int crossingRow = std::numeric_limits<int>::min();
        [[gnu::always_inline]] bool reach(int r) { return endRow > r || advance(r); }
        // On to the edge that holds sample row r; the edges passed over (with no sample row of
        // theirs left) are not set up.
        [[gnu::noinline]] bool advance(int r) {
            for (int steps = 0; steps < n; ++steps) {
                int next = at + step;
                next = next < 0 ? n - 1 : next == n ? 0 : next;
                const int from = at;
                at = next;
                endRow = ceilInt(pts[next].y * kSamples - 0.5);
                if (endRow > r) {
                    setUp(e, pts[from].x, pts[from].y, pts[next].x, pts[next].y);
                    crossingRow = std::numeric_limits<int>::min();
                    return true;
                }
            }
            return false;
        }
        // Whether the edge in use holds every sample row of pixel row j and is stepped (once it
        // holds the first of them).
        [[gnu::always_inline]] bool holds(int j) const { return e.stepped & (endRow >= (j + 1) * kSamples); }
        // The edge's crossing of pixel row j's first sample row, a row after the last one asked
        // for by one step.
        [[gnu::always_inline]] int64_t crossingAt(int j) {
            crossing = crossingRow == j - 1 ? crossing + kSamples * e.dx : e.at(j);
            crossingRow = j;
            return crossing;
        }
        // The columns of this side on the sample rows [r0, r1) of pixel row j, into out.
        [[gnu::always_inline]] bool columns(int j, int r0, int r1, int cx0, int cx1, Lanes& out) {
            const int base = j * kSamples;
            for (int r = r0; r < r1;) {
                if (!reach(r)) return false;
                const int stop = std::min(endRow, r1);
                if (r == base && stop == base + kSamples) out = edgeLanes(e, j, cx0, cx1);
                else out = pick(out, edgeLanes(e, j, cx0, cx1), r - base, stop - base);
                r = stop;
            }
            return true;
        }
    };
    Side l{pts, n, -right, top}, r{pts, n, right, top};
    const int cx0 = clip.x, cx1 = clip.x + clip.w;
    const int jStart = rStart >> 4, jEnd = (rEnd + kSamples - 1) >> 4;
    rowsFrom_ = std::min(rowsFrom_, jStart);
    rowsTo_ = std::max(rowsTo_, jEnd);
    auto clampX = [&](int x) { return x < cx0 ? cx0 : x > cx1 ? cx1 : x; };
    // A column less the whole one of an edge's crossing, as the 16-bit lanes hold them.
    auto relative = [](int i, int whole) {
        const int d = i - whole;
        return d < -32768 ? -32768 : d > 32767 ? 32767 : d;
    };
    for (int j = jStart; j < jEnd; ++j) {
        const int base = j * kSamples, r0 = std::max(rStart, base), r1 = std::min(rEnd, base + kSamples);
        if (r0 == base && r1 == base + kSamples) {
            if (!l.reach(base) || !r.reach(base)) return true;
            if (l.holds(j) & r.holds(j)) {
                // Both sides stepped over the whole row: their least and greatest columns from
                // their crossings alone, their columns less the crossings' whole ones.
                const int64_t xl = l.crossingAt(j), xr = r.crossingAt(j);
                const int wl = wholeOf(xl), pl = partOf(xl), wr = wholeOf(xr), pr = partOf(xr);
                const int first = clampX(wl + ((pl + l.e.sMin) >> 10)), innerL = clampX(wl + ((pl + l.e.sMax) >> 10));
                const int innerR = clampX(wr + ((pr + r.e.sMin) >> 10)), last = clampX(wr + ((pr + r.e.sMax) >> 10));
                if (first >= last) continue;
                prefetch(j + 1, first, last - 1);
                const Lanes lo = columnsOf(l.e, pl), hi = columnsOf(r.e, pr);
                const Row row = this->row(j);
                if (innerL < innerR) {
                    for (int i = first; i < innerL; ++i) shade.partOnly(row, i, ~above(lo, relative(i, wl)) & kAllSamples);
                    shade.span(j, innerL, innerR);
                    for (int i = innerR; i < last; ++i) shade.partOnly(row, i, above(hi, relative(i, wr)));
                } else {
                    for (int i = first; i < last; ++i)
                        shade.part(row, i, ~above(lo, relative(i, wl)) & above(hi, relative(i, wr)) & kAllSamples);
                }
                continue;
            }
        }
        Lanes lo = splat(cx1), hi = splat(cx0);  // rows outside the shape stay empty
        if (!l.columns(j, r0, r1, cx0, cx1, lo) || !r.columns(j, r0, r1, cx0, cx1, hi)) return true;
        int first, innerL, innerR, last;
        bounds(lo, hi, first, innerL, innerR, last);
        if (first >= last) continue;
        prefetch(j + 1, first, last - 1);
        if (innerL < innerR) {
            const Row row = this->row(j);
            // Between the least and the greatest column of a side, a pixel has samples on both
            // sides of it.
            for (int i = first; i < innerL; ++i) shade.partOnly(row, i, ~above(lo, i) & kAllSamples);
            shade.span(j, innerL, innerR);
            for (int i = innerR; i < last; ++i) shade.partOnly(row, i, above(hi, i));
        } else {
            const Row row = this->row(j);
            for (int i = first; i < last; ++i) shade.part(row, i, ~above(lo, i) & above(hi, i) & kAllSamples);
        }
    }
    return true;
}

// One flat colour.
struct FlatShade {
    Smooth& sm;
    Paint paint;
    void part(const Smooth::Row& r, int i, uint32_t m) { sm.part(r, i, m, paint); }
    void partOnly(const Smooth::Row& r, int i, uint32_t m) { sm.partOnly(r, i, m, paint); }
    void span(int j, int i0, int i1) { sm.span(j, i0, i1, paint); }
};

// A triangle's vertex colours as planes over the pixel centres, as in triangle().
struct PlaneShade {
    Smooth& sm;
    const Pixels& px;
    struct Plane {
        double at0, dx, dy;
        double at(int i, int j) const { return at0 + dx * (i + 0.5) + dy * (j + 0.5); }
    } r, g, b, a;
    bool paint(int i, int j, uint32_t& value, unsigned& alpha) const {
        alpha = channel(a.at(i, j));
        if (alpha == 0) return false;
        value = px.pack(channel(r.at(i, j)), channel(g.at(i, j)), channel(b.at(i, j)), 255);
        return true;
    }
    void part(const Smooth::Row& r, int i, uint32_t m) {
        uint32_t v;
        unsigned al;
        if (m && paint(i, r.j, v, al)) sm.part(r, i, m, Paint(v, al, px.keep));
    }
    void partOnly(const Smooth::Row& r, int i, uint32_t m) { part(r, i, m); }
    void span(int j, int i0, int i1) {
        for (int i = i0; i < i1; ++i) {
            uint32_t v;
            unsigned al;
            if (paint(i, j, v, al)) sm.whole(j, i, Paint(v, al, px.keep));
        }
    }
};

void smoothTriangle(Smooth& sm, const Pixels& px, const Vertex* t) {
    const double ax = t[0].x, ay = t[0].y, bx = t[1].x, by = t[1].y, cx = t[2].x, cy = t[2].y;
    if (!std::isfinite(ax + ay + bx + by + cx + cy)) return;
    if (std::max({std::abs(ax), std::abs(ay), std::abs(bx), std::abs(by), std::abs(cx), std::abs(cy)}) > kFar) return;
    const double area = (bx - ax) * (cy - ay) - (cx - ax) * (by - ay);
    if (area == 0) return;
    Corner pts[3] = {{t[0].x, t[0].y}, {t[1].x, t[1].y}, {t[2].x, t[2].y}};
    int top = 0;
    for (int k = 1; k < 3; ++k)
        if (pts[k].y < pts[top].y) top = k;
    Box box{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
    box.include(pts[1]);
    box.include(pts[2]);
    uint32_t ca, cb, cc;
    std::memcpy(&ca, &t[0].r, 4);
    std::memcpy(&cb, &t[1].r, 4);
    std::memcpy(&cc, &t[2].r, 4);
    if (ca == cb && ca == cc) {
        if (t[0].a == 0) return;
        FlatShade f{sm, Paint(px.pack(t[0].r, t[0].g, t[0].b, 255), t[0].a, px.keep)};
        sm.polygon(pts, 3, top, box, area > 0, f);
        return;
    }
    auto plane = [&](double va, double vb, double vc) {
        double dx = ((vb - va) * (cy - ay) - (vc - va) * (by - ay)) / area;
        double dy = ((vc - va) * (bx - ax) - (vb - va) * (cx - ax)) / area;
        return PlaneShade::Plane{va - dx * ax - dy * ay, dx, dy};
    };
    PlaneShade shade{sm, px, plane(t[0].r, t[1].r, t[2].r), plane(t[0].g, t[1].g, t[2].g),
                     plane(t[0].b, t[1].b, t[2].b), plane(t[0].a, t[1].a, t[2].a)};
    sm.polygon(pts, 3, top, box, area > 0, shade);
}

void Merge::flush(const Pixels& px, const SDL_Rect& clip, Smooth* sm) {
    if (n_ == 0) return;
    if (sm) {
        FlatShade f{*sm, Paint(px.pack(first_[0].r, first_[0].g, first_[0].b, 255), first_[0].a, px.keep)};
        if (n_ == 3 || !sm->polygon(pts_, n_, top_, box_, clockwise_, f))
            for (const Vertex* t = first_; t < end_; t += 3) smoothTriangle(*sm, px, t);
    } else if (n_ == 3 || !polygon(px, clip, pts_, n_, top_, box_, clockwise_, first_[0])) {
        for (const Vertex* t = first_; t < end_; t += 3) triangle(px, clip, t);
    }
    n_ = 0;
}

}  // namespace

void fillTriangles(SDL_Surface* dst, const SDL_Rect& clipIn, const Vertex* v, size_t count, Edges edges) {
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
        // Samples are told apart by 16-bit columns; beyond those, and for channels that are not
        // whole bytes, edges stay hard.
        const bool smooth = edges == Edges::Smooth && px.bytes && clip.x + clip.w < (1 << 15);
        SampleStore& store = sampleStore();
        if (smooth) store.prepare(dst->w, dst->h);
        Smooth sampled(px, clip, store);
        Smooth* sm = smooth ? &sampled : nullptr;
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
                merge.flush(px, clip, sm);
                if (sm) smoothTriangle(*sm, px, t);
                else triangle(px, clip, t);
                continue;
            }
            if (t[0].a == 0 || area == 0) continue;  // nothing to draw
            merge.flush(px, clip, sm);
            merge.start(t, area);
        }
        merge.flush(px, clip, sm);
        if (sm) sm->resolve();
    }
    if (mustLock) SDL_UnlockSurface(dst);
}

}  // namespace wb::desktop
