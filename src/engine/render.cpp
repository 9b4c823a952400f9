#include "render.h"

#include <algorithm>
#include <cmath>

#include "clip.h"

namespace wb {

namespace {

Color mix(Color c, const Color* tint) {
    if (!tint) return c;
    double a = tint->a;
    auto m = [a](uint8_t x, uint8_t t) { return static_cast<uint8_t>(std::lround(x * (1 - a) + t * a)); };
    return Color{m(c.r, tint->r), m(c.g, tint->g), m(c.b, tint->b), c.a};
}

Vertex vert(const Matrix& m, Point p, Color c, double alpha) {
    Point q = m.apply(p);
    double a = std::clamp(c.a * alpha, 0.0, 1.0);
    return Vertex{static_cast<float>(q.x), static_cast<float>(q.y), c.r, c.g, c.b, static_cast<uint8_t>(std::lround(a * 255))};
}

void fan(const std::vector<Point>& pts, const Matrix& m, Color c, double alpha, std::vector<Vertex>& out) {
    for (size_t i = 1; i + 1 < pts.size(); ++i) {
        out.push_back(vert(m, pts[0], c, alpha));
        out.push_back(vert(m, pts[i], c, alpha));
        out.push_back(vert(m, pts[i + 1], c, alpha));
    }
}

double cross(Point o, Point a, Point b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool inside(Point p, Point a, Point b, Point c) {
    double d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
    bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

// Ear clipping for simple polygons, convex or not.
void earClip(std::vector<Point> pts, const Matrix& m, Color c, double alpha, std::vector<Vertex>& out) {
    if (pts.size() < 3) return;
    double area = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        auto& a = pts[i];
        auto& b = pts[(i + 1) % pts.size()];
        area += a.x * b.y - b.x * a.y;
    }
    if (area < 0) std::reverse(pts.begin(), pts.end());
    size_t guard = pts.size() * pts.size() + 8;
    while (pts.size() > 3 && guard-- > 0) {
        bool clipped = false;
        for (size_t i = 0; i < pts.size(); ++i) {
            size_t ip = (i + pts.size() - 1) % pts.size(), in = (i + 1) % pts.size();
            Point a = pts[ip], b = pts[i], d = pts[in];
            if (cross(a, b, d) <= 0) continue;
            bool ear = true;
            for (size_t k = 0; k < pts.size() && ear; ++k)
                if (k != ip && k != i && k != in && inside(pts[k], a, b, d)) ear = false;
            if (!ear) continue;
            out.push_back(vert(m, a, c, alpha));
            out.push_back(vert(m, b, c, alpha));
            out.push_back(vert(m, d, c, alpha));
            pts.erase(pts.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // degenerate: draw the rest as a fan
    }
    fan(pts, m, c, alpha, out);
}

void thickLine(const std::vector<Point>& pts, bool closed, double w, const Matrix& m, Color c, double alpha,
               std::vector<Vertex>& out) {
    size_t n = pts.size();
    if (n < 2 || w <= 0) return;
    size_t segs = closed ? n : n - 1;
    double h = w / 2;
    for (size_t i = 0; i < segs; ++i) {
        Point a = pts[i], b = pts[(i + 1) % n];
        double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        if (len == 0) continue;
        double ux = dx / len * h, uy = dy / len * h;  // along, half width
        double nx = -uy, ny = ux;                     // across, half width
        Point a2{a.x - ux, a.y - uy}, b2{b.x + ux, b.y + uy};
        std::vector<Point> q{{a2.x + nx, a2.y + ny}, {b2.x + nx, b2.y + ny}, {b2.x - nx, b2.y - ny}, {a2.x - nx, a2.y - ny}};
        fan(q, m, c, alpha, out);
    }
}

std::vector<Point> ellipsePoints(double cx, double cy, double rx, double ry, int segs) {
    std::vector<Point> p;
    for (int i = 0; i < segs; ++i) {
        double t = 2 * M_PI * i / segs;
        p.push_back({cx + std::cos(t) * rx, cy + std::sin(t) * ry});
    }
    return p;
}

std::vector<Point> roundRectPoints(double x, double y, double w, double h, double r) {
    r = std::clamp(r, 0.0, std::min(w, h) / 2);
    std::vector<Point> p;
    const int k = 6;
    auto corner = [&](double cx, double cy, double start) {
        for (int i = 0; i <= k; ++i) {
            double t = start + (M_PI / 2) * i / k;
            p.push_back({cx + std::cos(t) * r, cy + std::sin(t) * r});
        }
    };
    corner(x + w - r, y + r, -M_PI / 2);
    corner(x + w - r, y + h - r, 0);
    corner(x + r, y + h - r, M_PI / 2);
    corner(x + r, y + r, M_PI);
    return p;
}

}  // namespace

void tessellate(const Shape& s, const Matrix& m, double alpha, const Color* tint, std::vector<Vertex>& out) {
    double a = alpha * s.alpha;
    if (a <= 0) return;
    std::vector<Point> outline;
    bool closed = true;
    bool convex = true;
    switch (s.kind) {
        case Shape::Kind::Rect: outline = {{s.x, s.y}, {s.x + s.w, s.y}, {s.x + s.w, s.y + s.h}, {s.x, s.y + s.h}}; break;
        case Shape::Kind::RoundRect: outline = roundRectPoints(s.x, s.y, s.w, s.h, s.radius); break;
        case Shape::Kind::Ellipse: {
            int segs = std::clamp(static_cast<int>(std::max(s.rx, s.ry) * 0.8), 12, 48);
            outline = ellipsePoints(s.x, s.y, s.rx, s.ry, segs);
            break;
        }
        case Shape::Kind::Polygon:
            outline = s.points;
            convex = false;
            break;
        case Shape::Kind::Line:
            outline = s.points;
            closed = false;
            break;
        case Shape::Kind::Text: return;  // drawn by the canvas
    }
    if (closed && s.fill) {
        Color f = mix(*s.fill, tint);
        if (convex) fan(outline, m, f, a, out);
        else earClip(outline, m, f, a, out);
    }
    if (s.stroke && s.strokeWidth > 0) thickLine(outline, closed, s.strokeWidth, m, mix(*s.stroke, tint), a, out);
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
void drawClip(const Clip& c, Canvas& canvas, const Matrix& parent, double parentAlpha, const Color* parentTint,
              std::vector<Vertex>& batch) {
    if (!c.visible) return;
    double a = parentAlpha * c.alpha;
    if (a <= 0) return;
    Matrix m = parent * c.localMatrix();
    const Color* tint = c.tint ? &*c.tint : parentTint;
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
            } else {
                tessellate(s, m, a, tint, batch);
            }
        }
    }
    for (auto& k : c.children()) drawClip(*k, canvas, m, a, tint, batch);
}
}  // namespace

void drawTree(const Clip& root, Canvas& canvas, const Matrix& view) {
    // The buffer outlives the call: a busy scene needs a few megabytes of vertices, and
    // allocating them afresh for every picture costs as much as the tessellation itself.
    static thread_local std::vector<Vertex> batch;
    batch.clear();
    drawClip(root, canvas, view, 1.0, nullptr, batch);
    if (!batch.empty()) canvas.triangles(batch);
}

}  // namespace wb
