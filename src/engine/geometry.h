#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace wb {

struct Point {
    double x = 0;
    double y = 0;
};

// Axis-aligned rectangle. An empty rectangle (no content) has empty == true.
struct Rect {
    double x = 0, y = 0, w = 0, h = 0;
    bool empty = true;

    static Rect of(double x, double y, double w, double h) { return Rect{x, y, w, h, false}; }
    double right() const { return x + w; }
    double bottom() const { return y + h; }
    void include(Point p) {
        if (empty) {
            *this = Rect{p.x, p.y, 0, 0, false};
            return;
        }
        double r = std::max(right(), p.x), b = std::max(bottom(), p.y);
        x = std::min(x, p.x);
        y = std::min(y, p.y);
        w = r - x;
        h = b - y;
    }
    void include(const Rect& o) {
        if (o.empty) return;
        include(Point{o.x, o.y});
        include(Point{o.right(), o.bottom()});
    }
    // Only a positive-area overlap counts.
    bool overlaps(const Rect& o) const {
        if (empty || o.empty) return false;
        return std::min(right(), o.right()) > std::max(x, o.x) &&
               std::min(bottom(), o.bottom()) > std::max(y, o.y);
    }
    bool contains(Point p) const {
        return !empty && p.x >= x && p.x <= right() && p.y >= y && p.y <= bottom();
    }
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Matrix fromTransform(double x, double y, double sx, double sy, double rotationDeg) {
        // Unturned (most clips): the cosine is 1 and the sine is the zero itself, sign and all,
        // so this gives the same bits as the general form below.
        if (rotationDeg == 0) return Matrix{sx, rotationDeg * sx, -rotationDeg * sy, sy, x, y};
        double r = rotationDeg * M_PI / 180.0;
        double cs = std::cos(r), sn = std::sin(r);
        return Matrix{cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
    }
    // this applied after other: (this * other)(p) = this(other(p))
    Matrix operator*(const Matrix& o) const {
        return Matrix{a * o.a + c * o.b,        b * o.a + d * o.b,        a * o.c + c * o.d,
                      b * o.c + d * o.d,        a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Point apply(Point p) const { return Point{a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Matrix inverse() const {
        double det = a * d - b * c;
        if (det == 0) return Matrix{0, 0, 0, 0, 0, 0};
        double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return Matrix{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    Rect applyRect(const Rect& r) const {
        if (r.empty) return r;
        Rect out;
        out.include(apply({r.x, r.y}));
        out.include(apply({r.right(), r.y}));
        out.include(apply({r.x, r.bottom()}));
        out.include(apply({r.right(), r.bottom()}));
        return out;
    }
};

struct Color {
    uint8_t r = 0, g = 0, b = 0;
    double a = 1;
};

}  // namespace wb
