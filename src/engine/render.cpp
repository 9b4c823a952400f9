#include "render.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>

#include "clip.h"

namespace wb {

// A shape's triangles in its own coordinates, built once per curve segment count it is drawn
// with. Colours, alpha and the transform are applied per drawing.
struct ShapeMeshes {
    struct Mesh {
        int segments = 0;
        std::vector<Point> pts;
        uint32_t outlineEnd = 0;  // pts [0, outlineEnd): the outline; the rest: the stroke's
        std::vector<uint32_t> fill;    // the closed outline's area
        std::vector<uint32_t> stroke;  // the band strokeWidth wide along the outline
        // Convex outlines with no sharp corners have a miter-joined band between two convex
        // offsets of the outline; these are the areas inside them (empty otherwise). An opaque
        // stroke over an opaque fill is then the outer area in the stroke colour with the inner
        // one in the fill colour on top, or the inner area with the band around it.
        std::vector<uint32_t> outerArea, innerArea;
        double innerAreaSize = 0;  // in the shape's units squared
    };
    // The geometry the meshes were built from.
    Shape::Kind kind;
    double x, y, w, h, radius, rx, ry, strokeWidth;
    std::vector<Point> points;

    Rect bounds;  // everything any mesh covers
    std::vector<Mesh> meshes;
    double lastScale = -1;  // the scale drawn last and the mesh it took
    size_t lastMesh = 0;

    bool builtFrom(const Shape& s) const {
        return kind == s.kind && x == s.x && y == s.y && w == s.w && h == s.h && radius == s.radius && rx == s.rx &&
               ry == s.ry && strokeWidth == s.strokeWidth && points.size() == s.points.size() &&
               std::equal(points.begin(), points.end(), s.points.begin(),
                          [](const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; });
    }
};

namespace {

using Mesh = ShapeMeshes::Mesh;

// The largest gap, in output pixels, between a curve and the polygon drawn for it.
constexpr double kCurveTolerance = 0.4;
constexpr int kMinEllipseSegments = 8, kMaxEllipseSegments = 256, kMaxCornerSegments = 64;
// An opaque stroke over an opaque fill is drawn as the outer area with the inner one on top
// unless filling the inner area twice costs more than the band's triangles would: a triangle
// costs about as much as this many pixels.
constexpr double kPixelsPerTriangle = 80;

Color mix(Color c, const Color* tint) {
    if (!tint) return c;
    double a = tint->a;
    auto m = [a](uint8_t x, uint8_t t) { return static_cast<uint8_t>(std::lround(x * (1 - a) + t * a)); };
    return Color{m(c.r, tint->r), m(c.g, tint->g), m(c.b, tint->b), c.a};
}

uint8_t alphaByte(double colourAlpha, double alpha) {
    double a = std::clamp(colourAlpha * alpha, 0.0, 1.0);
    return static_cast<uint8_t>(std::lround(a * 255));
}

double cross(Point o, Point a, Point b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool inside(Point p, Point a, Point b, Point c) {
    double d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
    bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

double signedArea2(const Point* p, size_t n) {
    double area = 0;
    for (size_t i = 0; i < n; ++i) {
        const Point &a = p[i], &b = p[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    return area;
}

// Ear clipping for simple polygons, convex or not: triangles as indices from `base`.
void earClip(const std::vector<Point>& all, uint32_t base, uint32_t count, std::vector<uint32_t>& out) {
    if (count < 3) return;
    std::vector<uint32_t> idx(count);
    for (uint32_t i = 0; i < count; ++i) idx[i] = base + i;
    if (signedArea2(&all[base], count) < 0) std::reverse(idx.begin(), idx.end());
    auto P = [&](uint32_t i) { return all[i]; };
    size_t guard = idx.size() * idx.size() + 8;
    while (idx.size() > 3 && guard-- > 0) {
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            size_t ip = (i + idx.size() - 1) % idx.size(), in = (i + 1) % idx.size();
            Point a = P(idx[ip]), b = P(idx[i]), d = P(idx[in]);
            if (cross(a, b, d) <= 0) continue;
            bool ear = true;
            for (size_t k = 0; k < idx.size() && ear; ++k)
                if (k != ip && k != i && k != in && inside(P(idx[k]), a, b, d)) ear = false;
            if (!ear) continue;
            out.insert(out.end(), {idx[ip], idx[i], idx[in]});
            idx.erase(idx.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // degenerate: the rest as a fan
    }
    for (size_t i = 1; i + 1 < idx.size(); ++i) out.insert(out.end(), {idx[0], idx[i], idx[i + 1]});
}

// A convex polygon's area as a fan from its first corner. A filler that merges a fan back into
// its polygon (see desktop/raster.h) draws it a span a row.
void convexFan(uint32_t base, uint32_t n, std::vector<uint32_t>& out) {
    for (uint32_t i = 1; i + 1 < n; ++i) out.insert(out.end(), {base, base + i, base + i + 1});
}

// Whether a closed outline is a convex polygon going once around (collinear corners allowed),
// and the largest turn at any of its corners.
bool convexOutline(const Point* p, size_t n, double& maxTurn) {
    maxTurn = 0;
    if (n < 3) return false;
    int sign = 0;
    double total = 0;
    for (size_t i = 0; i < n; ++i) {
        Point a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
        double ux = b.x - a.x, uy = b.y - a.y, vx = c.x - b.x, vy = c.y - b.y;
        if ((ux == 0 && uy == 0) || (vx == 0 && vy == 0)) return false;
        double cr = ux * vy - uy * vx, dot = ux * vx + uy * vy;
        double turn = std::atan2(cr, dot);
        if (std::abs(turn) > 1e-9) {
            int sg = turn > 0 ? 1 : -1;
            if (sign && sg != sign) return false;
            sign = sg;
        }
        total += turn;
        maxTurn = std::max(maxTurn, std::abs(turn));
    }
    return sign != 0 && std::abs(std::abs(total) - 2 * M_PI) < 1e-6;
}

// The stroke as one quad per segment, each lengthened by half the width at both ends so that
// the corners are filled.
void segmentQuads(Mesh& mesh, uint32_t count, bool closed, double w) {
    size_t segs = closed ? count : count - 1;
    double h = w / 2;
    for (size_t i = 0; i < segs; ++i) {
        Point a = mesh.pts[i], b = mesh.pts[(i + 1) % count];
        double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        if (len == 0) continue;
        double ux = dx / len * h, uy = dy / len * h;  // along, half width
        double nx = -uy, ny = ux;                     // across, half width
        Point a2{a.x - ux, a.y - uy}, b2{b.x + ux, b.y + uy};
        auto q = static_cast<uint32_t>(mesh.pts.size());
        mesh.pts.insert(mesh.pts.end(),
                        {{a2.x + nx, a2.y + ny}, {b2.x + nx, b2.y + ny}, {b2.x - nx, b2.y - ny}, {a2.x - nx, a2.y - ny}});
        mesh.stroke.insert(mesh.stroke.end(), {q, q + 1, q + 2, q, q + 2, q + 3});
    }
}

// The miter-joined band of a convex outline whose corners turn by at most a right angle (so no
// miter reaches further than the lengthened quads would). When the inner offset turns inside out
// (a stroke about as wide as the shape), the band is all of the outer offset's area.
void offsetBand(Mesh& mesh, uint32_t n, double w) {
    const double h = w / 2;
    const double orient = signedArea2(mesh.pts.data(), n) > 0 ? 1 : -1;
    std::vector<Point> outer(n), inner(n);
    for (uint32_t i = 0; i < n; ++i) {
        Point a = mesh.pts[(i + n - 1) % n], b = mesh.pts[i], c = mesh.pts[(i + 1) % n];
        auto normal = [orient](Point p, Point q) {  // outward unit normal of p -> q
            double dx = q.x - p.x, dy = q.y - p.y, len = std::hypot(dx, dy);
            return Point{orient * dy / len, -orient * dx / len};
        };
        Point n0 = normal(a, b), n1 = normal(b, c);
        double k = h / (1 + n0.x * n1.x + n0.y * n1.y);
        Point miter{(n0.x + n1.x) * k, (n0.y + n1.y) * k};
        outer[i] = {b.x + miter.x, b.y + miter.y};
        inner[i] = {b.x - miter.x, b.y - miter.y};
    }
    bool innerHolds = signedArea2(inner.data(), n) * orient > 0;
    for (uint32_t i = 0; i < n && innerHolds; ++i) {
        uint32_t j = (i + 1) % n;
        double ex = mesh.pts[j].x - mesh.pts[i].x, ey = mesh.pts[j].y - mesh.pts[i].y;
        innerHolds = (inner[j].x - inner[i].x) * ex + (inner[j].y - inner[i].y) * ey > 0;
    }
    const uint32_t o = static_cast<uint32_t>(mesh.pts.size()), in = o + n;
    mesh.pts.insert(mesh.pts.end(), outer.begin(), outer.end());
    if (!innerHolds) {
        convexFan(o, n, mesh.stroke);
        return;
    }
    mesh.innerAreaSize = std::abs(signedArea2(inner.data(), n)) / 2;
    mesh.pts.insert(mesh.pts.end(), inner.begin(), inner.end());
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t j = (i + 1) % n;
        mesh.stroke.insert(mesh.stroke.end(), {o + i, o + j, in + j, o + i, in + j, in + i});
    }
    convexFan(o, n, mesh.outerArea);
    convexFan(in, n, mesh.innerArea);
}

// Rectangle corners in order, whatever the signs of the sizes.
void normalise(double& x, double& y, double& w, double& h) {
    if (w < 0) x += w, w = -w;
    if (h < 0) y += h, h = -h;
}

void addPoint(std::vector<Point>& p, Point q) {
    constexpr double kSame = 1e-9;
    if (!p.empty() && std::abs(p.back().x - q.x) < kSame && std::abs(p.back().y - q.y) < kSame) return;
    p.push_back(q);
}

std::vector<Point> outlineOf(const Shape& s, int segs) {
    std::vector<Point> p;
    double x = s.x, y = s.y, w = s.w, h = s.h;
    switch (s.kind) {
        case Shape::Kind::Rect:
            normalise(x, y, w, h);
            p = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
            break;
        case Shape::Kind::RoundRect: {
            normalise(x, y, w, h);
            double r = std::clamp(s.radius, 0.0, std::min(w, h) / 2);
            if (!(r > 0)) {
                p = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
                break;
            }
            auto corner = [&](double cx, double cy, double start) {
                for (int i = 0; i <= segs; ++i) {
                    double t = start + (M_PI / 2) * i / segs;
                    addPoint(p, {cx + std::cos(t) * r, cy + std::sin(t) * r});
                }
            };
            corner(x + w - r, y + r, -M_PI / 2);
            corner(x + w - r, y + h - r, 0);
            corner(x + r, y + h - r, M_PI / 2);
            corner(x + r, y + r, M_PI);
            break;
        }
        case Shape::Kind::Ellipse:
            for (int i = 0; i < segs; ++i) {
                double t = 2 * M_PI * i / segs;
                addPoint(p, {s.x + std::cos(t) * s.rx, s.y + std::sin(t) * s.ry});
            }
            break;
        case Shape::Kind::Polygon:
        case Shape::Kind::Line: p = s.points; break;
        case Shape::Kind::Text: break;
    }
    if (s.kind != Shape::Kind::Polygon && s.kind != Shape::Kind::Line && p.size() > 1) {
        const Point &a = p.front(), &b = p.back();
        if (std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9) p.pop_back();
    }
    return p;
}

Mesh buildMesh(const Shape& s, int segs) {
    Mesh mesh;
    mesh.segments = segs;
    mesh.pts = outlineOf(s, segs);
    const auto n = static_cast<uint32_t>(mesh.pts.size());
    mesh.outlineEnd = n;
    const bool closed = s.kind != Shape::Kind::Line;
    double maxTurn = 0;
    const bool convex = closed && convexOutline(mesh.pts.data(), n, maxTurn);
    if (closed) {
        if (convex) convexFan(0, n, mesh.fill);
        else if (s.kind == Shape::Kind::Polygon) earClip(mesh.pts, 0, n, mesh.fill);
        else for (uint32_t i = 1; i + 1 < n; ++i) mesh.fill.insert(mesh.fill.end(), {0, i, i + 1});  // flat
    }
    if (n >= 2 && s.strokeWidth > 0) {
        if (convex && maxTurn <= M_PI / 2 + 1e-9) offsetBand(mesh, n, s.strokeWidth);
        else segmentQuads(mesh, n, closed, s.strokeWidth);
    }
    return mesh;
}

Rect geometryBounds(const Shape& s) {
    double x = s.x, y = s.y, w = s.w, h = s.h;
    Rect r;
    switch (s.kind) {
        case Shape::Kind::Rect:
        case Shape::Kind::RoundRect:
            normalise(x, y, w, h);
            r = Rect::of(x, y, w, h);
            break;
        case Shape::Kind::Ellipse:
            r = Rect::of(s.x - std::abs(s.rx), s.y - std::abs(s.ry), std::abs(s.rx) * 2, std::abs(s.ry) * 2);
            break;
        case Shape::Kind::Polygon:
        case Shape::Kind::Line:
            for (auto& p : s.points) r.include(p);
            break;
        case Shape::Kind::Text: break;
    }
    if (!r.empty && s.strokeWidth > 0) {
        // A quad's corner lies half the width across and along from its segment's end; a miter at
        // a right angle as far.
        double e = s.strokeWidth / 2 * 1.4143;
        r = Rect::of(r.x - e, r.y - e, r.w + 2 * e, r.h + 2 * e);
    }
    return r;
}

ShapeMeshes& meshesOf(const Shape& s) {
    auto& c = s.cache.meshes;
    if (!c || !c->builtFrom(s)) {
        c = std::make_shared<ShapeMeshes>(ShapeMeshes{s.kind, s.x, s.y, s.w, s.h, s.radius, s.rx, s.ry, s.strokeWidth,
                                                      s.points, geometryBounds(s), {}});
    }
    return *c;
}

// Few distinct counts, so that a shape being scaled soon has all of its meshes.
int roundUpCount(int n) {
    int step = std::max(1, static_cast<int>(std::bit_floor(static_cast<unsigned>(n))) / 4);
    return (n + step - 1) / step * step;
}

// Segments of a full turn of a circle of radius r output pixels, kCurveTolerance from it.
double turnSegments(double r) {
    if (!(r > kCurveTolerance)) return 0;
    return 2 * M_PI / (2 * std::acos(1 - kCurveTolerance / r));
}

// The curve segment count of a shape drawn at a scale: a whole ellipse's, or one rounded
// corner's.
int segmentsFor(const Shape& s, double scale) {
    switch (s.kind) {
        case Shape::Kind::Ellipse: {
            double n = turnSegments(std::max(std::abs(s.rx), std::abs(s.ry)) * scale);
            int k = static_cast<int>(std::ceil(std::min(n, double{kMaxEllipseSegments})));
            return std::clamp(roundUpCount(std::max(k, 1)), kMinEllipseSegments, kMaxEllipseSegments);
        }
        case Shape::Kind::RoundRect: {
            double n = turnSegments(std::abs(s.radius) * scale) / 4;
            int k = static_cast<int>(std::ceil(std::min(n, double{kMaxCornerSegments})));
            return std::clamp(roundUpCount(std::max(k, 1)), 1, kMaxCornerSegments);
        }
        default: return 0;
    }
}

// The mesh for drawing through m, built on first need.
const Mesh& meshFor(ShapeMeshes& sm, const Shape& s, const Matrix& m) {
    double scale = std::sqrt(std::max(m.a * m.a + m.b * m.b, m.c * m.c + m.d * m.d));
    if (!std::isfinite(scale)) scale = 1;
    if (scale == sm.lastScale) return sm.meshes[sm.lastMesh];
    const int segs = segmentsFor(s, scale);
    size_t i = 0;
    while (i < sm.meshes.size() && sm.meshes[i].segments != segs) ++i;
    if (i == sm.meshes.size()) sm.meshes.push_back(buildMesh(s, segs));
    sm.lastScale = scale;
    sm.lastMesh = i;
    return sm.meshes[i];
}

// The mesh's points through the transform, computed for the ranges a drawing uses.
struct Transformed {
    std::vector<float> xy;  // x, y per point
    void map(const Mesh& mesh, const Matrix& m, uint32_t from, uint32_t to) {
        if (xy.size() < mesh.pts.size() * 2) xy.resize(mesh.pts.size() * 2);
        float* o = xy.data() + size_t{from} * 2;
        for (uint32_t i = from; i < to; ++i) {
            const Point& p = mesh.pts[i];
            *o++ = static_cast<float>(m.a * p.x + m.c * p.y + m.tx);
            *o++ = static_cast<float>(m.b * p.x + m.d * p.y + m.ty);
        }
    }
};

// Appends the triangles of idx in one colour. They are written into a buffer of their own first:
// written straight into `out`, each vertex would check its capacity (and, the colour being bytes,
// reload its bounds after every store).
void emit(const std::vector<uint32_t>& idx, const Transformed& t, Color c, uint8_t a, std::vector<Vertex>& out) {
    static thread_local std::vector<Vertex> scratch;
    if (scratch.size() < idx.size()) scratch.resize(std::max(idx.size(), scratch.size() * 2));
    const float* xy = t.xy.data();
    Vertex* o = scratch.data();
    for (uint32_t i : idx) *o++ = Vertex{xy[2 * i], xy[2 * i + 1], c.r, c.g, c.b, a};
    out.insert(out.end(), scratch.data(), o);
}

bool overlaps(const Rect& local, const Matrix& m, const Rect& visible) {
    double cx = local.x + local.w / 2, cy = local.y + local.h / 2, hw = local.w / 2, hh = local.h / 2;
    double x = m.a * cx + m.c * cy + m.tx, y = m.b * cx + m.d * cy + m.ty;
    double ex = std::abs(m.a) * hw + std::abs(m.c) * hh, ey = std::abs(m.b) * hw + std::abs(m.d) * hh;
    return x - ex < visible.right() && x + ex > visible.x && y - ey < visible.bottom() && y + ey > visible.y;
}

void drawShape(const Shape& s, const Matrix& m, double alpha, const Color* tint, const Rect* visible,
               std::vector<Vertex>& out) {
    double a = alpha * s.alpha;
    if (!(a > 0) || s.kind == Shape::Kind::Text) return;
    const bool closed = s.kind != Shape::Kind::Line;
    Color fill, stroke;
    uint8_t fa = 0, sa = 0;
    if (closed && s.fill) {
        fill = mix(*s.fill, tint);
        fa = alphaByte(fill.a, a);
    }
    if (s.stroke && s.strokeWidth > 0) {
        stroke = mix(*s.stroke, tint);
        sa = alphaByte(stroke.a, a);
    }
    if (fa == 0 && sa == 0) return;  // nothing to see
    ShapeMeshes& sm = meshesOf(s);
    if (visible && !overlaps(sm.bounds, m, *visible)) return;
    const Mesh& mesh = meshFor(sm, s, m);
    static thread_local Transformed t;
    const auto n = mesh.outlineEnd, all = static_cast<uint32_t>(mesh.pts.size());

    if (fa == 255 && sa == 255 && !mesh.outerArea.empty()) {
        t.map(mesh, m, n, all);
        double innerPixels = mesh.innerAreaSize * std::abs(m.a * m.d - m.b * m.c);
        if (innerPixels < kPixelsPerTriangle * (n + 2)) {
            emit(mesh.outerArea, t, stroke, sa, out);
            emit(mesh.innerArea, t, fill, fa, out);
        } else {
            emit(mesh.innerArea, t, fill, fa, out);
            emit(mesh.stroke, t, stroke, sa, out);
        }
        return;
    }
    if (fa) {
        t.map(mesh, m, 0, n);
        emit(mesh.fill, t, fill, fa, out);
    }
    if (sa && !mesh.stroke.empty()) {
        t.map(mesh, m, n, all);
        emit(mesh.stroke, t, stroke, sa, out);
    }
}

}  // namespace

void tessellate(const Shape& s, const Matrix& m, double alpha, const Color* tint, std::vector<Vertex>& out) {
    drawShape(s, m, alpha, tint, nullptr, out);
}

double textWidth(const std::string& text, double size) {
    // Average advance of DejaVu Sans Bold: about 0.7 em for capitals and digits, 0.6 for the rest.
    double w = 0;
    for (unsigned char ch : text) {
        if ((ch & 0xC0) == 0x80) continue;  // UTF-8 continuation byte
        if (ch == ' ') w += 0.35;
        else if (ch >= 'A' && ch <= 'Z') w += 0.75;
        else if (ch >= '0' && ch <= '9') w += 0.7;
        else if (ch == '!' || ch == '.' || ch == ',' || ch == ':' || ch == 'i' || ch == 'l') w += 0.38;
        else w += 0.62;
    }
    return w * size;
}

namespace {

// Cuts triangles down to an axis-aligned rectangle of the output (a mask's box) and appends the
// pieces, each a fan of the triangle's part inside it.
void clipTriangles(const std::vector<Vertex>& in, const Rect& r, std::vector<Vertex>& out) {
    const double lo[2] = {r.x, r.y}, hi[2] = {r.right(), r.bottom()};
    auto coord = [](const Vertex& v, int axis) { return axis == 0 ? double{v.x} : double{v.y}; };
    auto lerp = [](const Vertex& a, const Vertex& b, double t) {
        auto mixByte = [t](uint8_t p, uint8_t q) { return static_cast<uint8_t>(std::lround(p + (q - p) * t)); };
        return Vertex{static_cast<float>(a.x + (b.x - a.x) * t), static_cast<float>(a.y + (b.y - a.y) * t),
                      mixByte(a.r, b.r), mixByte(a.g, b.g), mixByte(a.b, b.b), mixByte(a.a, b.a)};
    };
    for (size_t i = 0; i + 2 < in.size(); i += 3) {
        const Vertex* t = &in[i];
        bool inside = true;
        for (int k = 0; k < 3 && inside; ++k)
            inside = t[k].x >= lo[0] && t[k].x <= hi[0] && t[k].y >= lo[1] && t[k].y <= hi[1];
        if (inside) {
            out.insert(out.end(), t, t + 3);
            continue;
        }
        // Sutherland-Hodgman against the four sides: at most 7 corners remain.
        Vertex a[8], b[8];
        int n = 3;
        std::copy(t, t + 3, a);
        for (int side = 0; side < 4 && n > 0; ++side) {
            int axis = side % 2;
            bool low = side < 2;
            double edge = low ? lo[axis] : hi[axis];
            auto keeps = [&](const Vertex& v) { return low ? coord(v, axis) >= edge : coord(v, axis) <= edge; };
            int m = 0;
            for (int k = 0; k < n; ++k) {
                const Vertex &p = a[k], &q = a[(k + 1) % n];
                bool pi = keeps(p), qi = keeps(q);
                if (pi) b[m++] = p;
                if (pi != qi) b[m++] = lerp(p, q, (edge - coord(p, axis)) / (coord(q, axis) - coord(p, axis)));
            }
            n = m;
            std::copy(b, b + m, a);
        }
        for (int k = 1; k + 1 < n; ++k) out.insert(out.end(), {a[0], a[k], a[k + 1]});
    }
}

// The output box of the mask that clips `c`, met with the box of the masks around it.
std::optional<Rect> maskBox(const Clip& c, const Matrix& parent, const Rect* outer) {
    if (c.maskedBy.empty() || !c.parent()) return outer ? std::optional<Rect>(*outer) : std::nullopt;
    const Clip* mask = c.parent()->childByName(c.maskedBy);
    if (!mask) return outer ? std::optional<Rect>(*outer) : std::nullopt;
    Rect box = (parent * mask->localMatrix()).applyRect(mask->contentBounds());
    if (box.empty) box = Rect::of(0, 0, 0, 0);
    if (outer) {
        double l = std::max(box.x, outer->x), t = std::max(box.y, outer->y);
        double r = std::min(box.right(), outer->right()), b = std::min(box.bottom(), outer->bottom());
        box = Rect::of(l, t, std::max(0.0, r - l), std::max(0.0, b - t));
    }
    return box;
}

void drawClip(const Clip& c, Canvas& canvas, const Matrix& parent, double parentAlpha, const Color* parentTint,
              const Rect* visible, std::vector<Vertex>& batch, const Rect* outerMask = nullptr) {
    if (!c.visible) return;
    double a = parentAlpha * c.alpha;
    if (a <= 0) return;
    Matrix m = parent * c.localMatrix();
    const Color* tint = c.tint ? &*c.tint : parentTint;
    const std::optional<Rect> mask = maskBox(c, parent, outerMask);
    static thread_local std::vector<Vertex> masked;
    if (const FrameArt* art = c.symbol().frameArt(c.currentFrame())) {
        for (auto& s : art->shapes) {
            if (s.kind == Shape::Kind::Text) {
                if (!batch.empty()) {
                    canvas.triangles(batch);
                    batch.clear();
                }
                TextDraw t;
                t.text = s.text;
                t.size = s.size;
                t.color = s.fill ? mix(*s.fill, tint) : Color{255, 255, 255, 1};
                t.align = s.align;
                t.transform = m * Matrix{1, 0, 0, 1, s.x, s.y};
                t.alpha = a * s.alpha;
                if (s.stroke) t.stroke = mix(*s.stroke, tint);
                t.strokeWidth = s.strokeWidth;
                canvas.text(t);
            } else if (mask) {
                masked.clear();
                drawShape(s, m, a, tint, visible, masked);
                clipTriangles(masked, *mask, batch);
            } else {
                drawShape(s, m, a, tint, visible, batch);
            }
        }
    }
    for (auto& k : c.children()) drawClip(*k, canvas, m, a, tint, visible, batch, mask ? &*mask : nullptr);
}

void drawFrom(const Clip& root, Canvas& canvas, const Matrix& view, const Rect* visible) {
    // The buffer outlives the call: a busy scene needs a few megabytes of vertices, and
    // allocating them afresh for every picture costs as much as the tessellation itself.
    static thread_local std::vector<Vertex> batch;
    batch.clear();
    drawClip(root, canvas, view, 1.0, nullptr, visible, batch);
    if (!batch.empty()) canvas.triangles(batch);
}
}  // namespace

void drawTree(const Clip& root, Canvas& canvas, const Matrix& view) { drawFrom(root, canvas, view, nullptr); }

void drawTree(const Clip& root, Canvas& canvas, const Matrix& view, const Rect& visible) {
    drawFrom(root, canvas, view, &visible);
}

}  // namespace wb
