#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "desktop/raster.h"
#include "desktop/sdl_util.h"
#include "desktop/stage_view.h"

namespace {

struct Surface {
    wb::desktop::SurfacePtr s{SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888)};
    Surface() { SDL_FillRect(s.get(), nullptr, 0xFFFFFFFF); }
    void fill(const std::vector<wb::Vertex>& v, SDL_Rect clip = {0, 0, 64, 64},
              wb::desktop::Edges edges = wb::desktop::Edges::Smooth) {
        wb::desktop::fillTriangles(s.get(), clip, v.data(), v.size(), edges);
    }
    wb::Color at(int x, int y) const { return wb::desktop::pixelAt(s.get(), x, y); }
    int changed() const {
        int n = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (at(x, y).r != 255 || at(x, y).g != 255 || at(x, y).b != 255) ++n;
        return n;
    }
    // How much of pixel (x, y) black covers, from 0 to 1 (on the white background).
    double coverage(int x, int y) const { return (255 - at(x, y).r) / 255.0; }
    double inked() const {
        double sum = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) sum += coverage(x, y);
        return sum;
    }
};

std::vector<wb::Vertex> quad(float x, float y, float w, float h, uint8_t a = 255) {
    wb::Vertex p[4] = {{x, y, 0, 0, 0, a}, {x + w, y, 0, 0, 0, a}, {x + w, y + h, 0, 0, 0, a}, {x, y + h, 0, 0, 0, a}};
    return {p[0], p[1], p[2], p[0], p[2], p[3]};
}

}  // namespace

// With hard edges a pixel belongs to a triangle when its centre does, left and top edges in,
// right and bottom out: a w x h rectangle covers exactly w x h pixels wherever its corners fall.
// With smooth edges its pixels add up to its area (the part on the surface), and one on whole
// pixels covers them exactly.
TEST(Raster, RectanglesCoverExactlyTheirArea) {
    struct Case {
        float x, y, w, h;
        int pixels;
        double area;  // on the surface
    };
    const Case cases[] = {{10, 10, 10, 10, 100, 100}, {10.5f, 10.5f, 10, 10, 100, 100}, {10.2f, 3.7f, 5, 4, 20, 20},
                          {0, 0, 0.4f, 10, 0, 4},     {-5, -5, 10, 10, 25, 25},         {60, 60, 10, 10, 16, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
        Surface hard, smooth;
        hard.fill(quad(c.x, c.y, c.w, c.h), {0, 0, 64, 64}, wb::desktop::Edges::Hard);
        EXPECT_EQ(hard.changed(), c.pixels);
        smooth.fill(quad(c.x, c.y, c.w, c.h));
        EXPECT_NEAR(smooth.inked(), c.area, 0.03 * c.area + 0.2) << "each edge pixel within a 32nd";
    }
    Surface whole;
    whole.fill(quad(10, 12, 7, 5));
    EXPECT_EQ(whole.changed(), 35) << "on whole pixels nothing spills";
    EXPECT_DOUBLE_EQ(whole.inked(), 35);
    for (auto edges : {wb::desktop::Edges::Hard, wb::desktop::Edges::Smooth}) {
        Surface clipped;
        clipped.fill(quad(0, 0, 64, 64), SDL_Rect{8, 8, 4, 5}, edges);
        EXPECT_EQ(clipped.changed(), 20) << "only the clip rectangle";
        EXPECT_DOUBLE_EQ(clipped.inked(), 20);
    }
}

TEST(Raster, BlendsAndInterpolatesVertexColours) {
    Surface s;
    s.fill(quad(0, 0, 64, 32, 128));
    auto half = s.at(20, 10);
    EXPECT_NEAR(half.r, 127, 1) << "black at alpha 128/255 over white";

    Surface g;
    std::vector<wb::Vertex> v = {{0, 0, 255, 0, 0, 255}, {64, 0, 0, 0, 255, 255}, {64, 64, 0, 0, 255, 255},
                                 {0, 0, 255, 0, 0, 255}, {64, 64, 0, 0, 255, 255}, {0, 64, 255, 0, 0, 255}};
    g.fill(v);
    auto mid = g.at(32, 32);
    EXPECT_NEAR(mid.r, 127, 3);
    EXPECT_NEAR(mid.b, 127, 3);
    EXPECT_GT(g.at(2, 32).r, 240);
    EXPECT_GT(g.at(61, 32).b, 240);
}

TEST(Raster, DegenerateAndNonFiniteTrianglesDrawNothing) {
    Surface s;
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<wb::Vertex> v = {
        {1, 1, 0, 0, 0, 255},    {30, 30, 0, 0, 0, 255},  {60, 60, 0, 0, 0, 255},  // a line
        {nan, 1, 0, 0, 0, 255},  {30, 1, 0, 0, 0, 255},   {30, 30, 0, 0, 0, 255},
        {1, 1, 0, 0, 0, 255},    {nan, 40, 0, 0, 0, 255}, {40, 60, 0, 0, 0, 255},
        {-inf, 0, 0, 0, 0, 255}, {inf, 0, 0, 0, 0, 255},  {0, inf, 0, 0, 0, 255},
    };
    s.fill(v);
    EXPECT_EQ(s.changed(), 0);
}

namespace {

// A 200 x 200 white surface drawn within (10, 10) .. (190, 190).
struct Big {
    wb::desktop::SurfacePtr s;
    explicit Big(Uint32 format = SDL_PIXELFORMAT_ARGB8888)
        : s(SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, format)) {
        SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    }
    void fill(const wb::Vertex* v, size_t n, wb::desktop::Edges edges = wb::desktop::Edges::Smooth) {
        wb::desktop::fillTriangles(s.get(), SDL_Rect{10, 10, 180, 180}, v, n, edges);
    }
    bool operator==(const Big& o) const {
        for (int y = 0; y < 200; ++y)
            if (std::memcmp(static_cast<const uint8_t*>(s->pixels) + y * s->pitch,
                            static_cast<const uint8_t*>(o.s->pixels) + y * o.s->pitch, 200 * 4) != 0)
                return false;
        return true;
    }
};

// A regular polygon's corners, turned by `turn` and listed the other way round when `reversed`.
std::vector<wb::Vertex> corners(int n, double cx, double cy, double r, double turn, bool reversed, uint8_t alpha,
                                uint8_t red = 200) {
    std::vector<wb::Vertex> p;
    for (int i = 0; i < n; ++i) {
        double t = turn + (reversed ? -1 : 1) * 2 * M_PI * i / n;
        p.push_back({static_cast<float>(cx + r * std::cos(t)), static_cast<float>(cy + r * std::sin(t)), red, 40, 90,
                     alpha});
    }
    return p;
}

// The same triangles with one far off the surface between each two, so that none is merged with
// the one before it.
std::vector<wb::Vertex> separated(const std::vector<wb::Vertex>& v) {
    std::vector<wb::Vertex> out;
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        out.insert(out.end(), v.begin() + static_cast<long>(i), v.begin() + static_cast<long>(i) + 3);
        out.insert(out.end(), {{-900, -900, 1, 2, 3, 255}, {-800, -900, 1, 2, 3, 255}, {-900, -800, 1, 2, 3, 255}});
    }
    return out;
}

std::vector<wb::Vertex> fanOf(const std::vector<wb::Vertex>& p) {
    std::vector<wb::Vertex> v;
    for (size_t i = 1; i + 1 < p.size(); ++i) v.insert(v.end(), {p[0], p[i], p[i + 1]});
    return v;
}

}  // namespace

// The filler draws a fan of one colour as the polygon it covers: every pixel comes out as it
// does when each triangle is filled on its own, along the clip's edges too, and fans that are
// not convex polygons (a star, one going round twice, a colour change) are not merged wrongly.
TEST(Raster, FansComeOutAsTheirTrianglesDo) {
    std::vector<std::pair<std::string, std::vector<wb::Vertex>>> cases;
    for (int k = 0; k < 40; ++k) {
        int n = 3 + (k * 7) % 45;
        double cx = 100 + 95 * std::sin(k * 1.7), cy = 100 + 95 * std::cos(k * 2.3), r = 3 + (k * 37 % 97) * 0.9;
        cases.push_back({"polygon " + std::to_string(k),
                         fanOf(corners(n, cx + 0.37 * k, cy, r, k * 0.61, k % 2 == 1, k % 3 ? 255 : 100))});
    }
    cases.push_back({"more corners than one merge holds", fanOf(corners(1500, 100.3, 99.6, 85, 0.2, false, 120))});
    auto star = corners(10, 100, 100, 80, 0, false, 110);
    for (size_t i = 1; i < star.size(); i += 2) star[i].x = (star[i].x + 100) / 2, star[i].y = (star[i].y + 100) / 2;
    cases.push_back({"star", fanOf(star)});
    auto wheel = corners(24, 100, 100, 70, 0.3, false, 110);
    wheel.insert(wheel.begin(), wb::Vertex{100, 100, 200, 40, 90, 110});
    wheel.push_back(wheel[1]);
    cases.push_back({"a wheel round its hub", fanOf(wheel)});
    auto spiral = corners(30, 100, 100, 20, 0, false, 110);
    for (int i = 0; i < 30; ++i) {
        double t = 4 * M_PI * i / 30, r = 20 + 2.5 * i;
        spiral[i].x = static_cast<float>(100 + r * std::cos(t));
        spiral[i].y = static_cast<float>(100 + r * std::sin(t));
    }
    cases.push_back({"round twice", fanOf(spiral)});
    auto mixed = fanOf(corners(12, 100, 100, 60, 0.1, false, 140));
    for (size_t i = 9; i < 18; ++i) mixed[i].g = 200;
    cases.push_back({"colour change", mixed});
    auto a = fanOf(corners(9, 80, 90, 40, 0.2, false, 255)), b = fanOf(corners(5, 120, 110, 50, 1.0, true, 90, 30));
    a.insert(a.end(), b.begin(), b.end());
    cases.push_back({"two fans in a row", a});

    for (auto& [name, v] : cases) {
        SCOPED_TRACE(name);
        Big batch, one;
        batch.fill(v.data(), v.size(), wb::desktop::Edges::Hard);
        for (size_t i = 0; i + 2 < v.size(); i += 3) one.fill(&v[i], 3, wb::desktop::Edges::Hard);
        EXPECT_TRUE(batch == one);
        // Smoothly, one call's samples are shared out the same way whether the fan is merged or
        // each triangle is drawn on its own.
        Big smooth, apart;
        smooth.fill(v.data(), v.size());
        auto split = separated(v);
        apart.fill(split.data(), split.size());
        EXPECT_TRUE(smooth == apart);
    }
}

// Spans of every width are filled to the pixel (the filler stores several pixels at a time):
// with hard edges wherever they begin, with smooth ones when they begin on a whole pixel.
TEST(Raster, SpansOfEveryWidthFillExactly) {
    for (auto edges : {wb::desktop::Edges::Hard, wb::desktop::Edges::Smooth}) {
        for (int w = 1; w <= 80; ++w) {
            Big s;
            float x = edges == wb::desktop::Edges::Hard ? 20 + 0.3f * (w % 3) : 20 + (w % 3);
            auto q = quad(x, 30, static_cast<float>(w), 3);
            s.fill(q.data(), q.size(), edges);
            int from = static_cast<int>(std::ceil(x - 0.5f));
            for (int i = 0; i < 200; ++i) {
                auto c = wb::desktop::pixelAt(s.s.get(), i, 31);
                bool in = i >= from && i < from + w;
                ASSERT_EQ(c.r, in ? 0 : 255) << "width " << w << " at " << i;
            }
        }
    }
}

// See-through colours blend as "over" with 8-bit alpha on each byte order: the colour weighted by
// alpha plus the background by the rest, rounded; alpha adds up the same way.
TEST(Raster, BlendsByTheFormulaInEveryByteOrder) {
    const Uint32 formats[] = {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGBA8888,
                              SDL_PIXELFORMAT_BGRA8888, SDL_PIXELFORMAT_RGB888};
    struct Case {
        uint8_t r, g, b, a;
        uint8_t br, bg, bb, ba;  // background
    };
    const Case cases[] = {{255, 0, 0, 128, 255, 255, 255, 255}, {10, 200, 30, 1, 250, 5, 128, 255},
                          {255, 255, 255, 254, 0, 0, 0, 255},   {77, 99, 201, 200, 13, 240, 66, 90},
                          {0, 0, 0, 255, 9, 9, 9, 0}};
    auto over = [](int s, int d, int a) { return (s * a + d * (255 - a) + 127) / 255; };
    for (Uint32 f : formats) {
        SCOPED_TRACE(SDL_GetPixelFormatName(f));
        for (const Case& c : cases) {
            Big s(f);
            const Uint32 unused = ~(s.s->format->Rmask | s.s->format->Gmask | s.s->format->Bmask | s.s->format->Amask);
            SDL_FillRect(s.s.get(), nullptr, SDL_MapRGBA(s.s->format, c.br, c.bg, c.bb, c.ba) | unused);
            std::vector<wb::Vertex> v = {{20, 20, c.r, c.g, c.b, c.a}, {60, 20, c.r, c.g, c.b, c.a},
                                         {20, 60, c.r, c.g, c.b, c.a}};
            s.fill(v.data(), v.size());
            Uint32 px;
            std::memcpy(&px, static_cast<const uint8_t*>(s.s->pixels) + 25 * s.s->pitch + 25 * 4, 4);
            Uint8 r, g, b, a;
            SDL_GetRGBA(px, s.s->format, &r, &g, &b, &a);
            EXPECT_EQ(r, over(c.r, c.br, c.a));
            EXPECT_EQ(g, over(c.g, c.bg, c.a));
            EXPECT_EQ(b, over(c.b, c.bb, c.a));
            if (s.s->format->Amask) EXPECT_EQ(a, over(255, c.ba, c.a));
            else EXPECT_EQ(px & unused, 0u) << "the unused byte";
        }
    }
}

namespace {

struct P {
    double x, y;
};

// The exact area of pixel (i, j) that a simple polygon covers: the polygon cut to the pixel's
// square, then measured.
double exactCover(const std::vector<P>& poly, int i, int j) {
    std::vector<P> a = poly, b;
    for (int side = 0; side < 4; ++side) {
        auto inside = [&](const P& p) {
            switch (side) {
                case 0: return p.x >= i;
                case 1: return p.x <= i + 1;
                case 2: return p.y >= j;
                default: return p.y <= j + 1;
            }
        };
        auto cut = [&](const P& p, const P& q) {
            double t = side < 2 ? ((side == 0 ? i : i + 1) - p.x) / (q.x - p.x) : ((side == 2 ? j : j + 1) - p.y) / (q.y - p.y);
            return P{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t};
        };
        b.clear();
        for (size_t k = 0; k < a.size(); ++k) {
            const P &p = a[k], &q = a[(k + 1) % a.size()];
            if (inside(p)) b.push_back(p);
            if (inside(p) != inside(q)) b.push_back(cut(p, q));
        }
        a.swap(b);
    }
    double area = 0;
    for (size_t k = 0; k < a.size(); ++k) area += a[k].x * a[(k + 1) % a.size()].y - a[(k + 1) % a.size()].x * a[k].y;
    return std::abs(area) / 2;
}

std::vector<wb::Vertex> fanFrom(const std::vector<P>& poly, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    std::vector<wb::Vertex> v;
    for (size_t k = 1; k + 1 < poly.size(); ++k)
        for (const P* p : {&poly[0], &poly[k], &poly[k + 1]})
            v.push_back({static_cast<float>(p->x), static_cast<float>(p->y), r, g, b, a});
    return v;
}

}  // namespace

// Smooth edges cover each pixel by the share of it the shape covers, to within what 16 samples
// can tell: a disc, a slanted line one pixel wide and a fan of thin triangles, each drawn
// triangle by triangle too.
TEST(Raster, SmoothEdgesCoverThePixelsByTheirShare) {
    std::vector<std::pair<std::string, std::vector<P>>> cases;
    std::vector<P> disc;
    for (int k = 0; k < 96; ++k) disc.push_back({31.3 + 20 * std::cos(2 * M_PI * k / 96), 30.8 + 20 * std::sin(2 * M_PI * k / 96)});
    cases.push_back({"disc", disc});
    const double dx = 40, dy = 17, len = std::hypot(dx, dy), nx = -dy / len / 2, ny = dx / len / 2;
    cases.push_back({"slanted line", {{10.2 + nx, 20.1 + ny}, {10.2 - nx, 20.1 - ny}, {50.2 - nx, 37.1 - ny}, {50.2 + nx, 37.1 + ny}}});
    std::vector<P> wedge = {{8.4, 55.3}};
    for (int k = 0; k <= 12; ++k) wedge.push_back({8.4 + 50 * std::cos(-0.9 + 0.03 * k), 55.3 + 50 * std::sin(-0.9 + 0.03 * k)});
    cases.push_back({"thin fan", wedge});
    for (auto& [name, poly] : cases) {
        auto fan = fanFrom(poly, 0, 0, 0);
        for (bool apart : {false, true}) {
            SCOPED_TRACE(name + (apart ? ", triangle by triangle" : ""));
            Surface s;
            s.fill(apart ? separated(fan) : fan);
            double worst = 0, squares = 0, total = 0, exactTotal = 0;
            int edgePixels = 0;
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x) {
                    double want = exactCover(poly, x, y), got = s.coverage(x, y);
                    worst = std::max(worst, std::abs(got - want));
                    total += got;
                    exactTotal += want;
                    if (want > 0 && want < 1) {
                        ++edgePixels;
                        squares += (got - want) * (got - want);
                    }
                }
            ASSERT_GT(edgePixels, 40);
            // 16 samples tell a half-plane's share of a pixel to within about a tenth at worst (two
            // edges in one pixel, as along the line, a little more).
            EXPECT_LE(worst, 0.125) << "no pixel off by more than 16 samples can miss";
            EXPECT_LE(std::sqrt(squares / edgePixels), 0.045) << "edge pixels off by a few percent";
            EXPECT_NEAR(total, exactTotal, 0.005 * edgePixels) << "and no more ink or less on the whole";
        }
    }
}

// A shape cut into many triangles shows none of their edges: every pixel inside it has the fill
// colour exactly, opaque or see-through; two shapes drawn edge to edge in one call leave no
// background between them.
TEST(Raster, NoSeamsWithinAShapeOrBetweenShapesThatMeet) {
    for (uint8_t alpha : {uint8_t{255}, uint8_t{128}}) {
        SCOPED_TRACE(alpha);
        // A square from (10.3, 9.6) to (50.3, 49.6), as a grid of cells cut on alternate diagonals,
        // each triangle with its corners in a different order.
        std::vector<wb::Vertex> v;
        auto at = [&](int gx, int gy) {
            const double jitter = (gx > 0 && gx < 8 && gy > 0 && gy < 8) ? 0.37 * std::sin(gx * 3.1 + gy * 1.7) : 0;
            return wb::Vertex{static_cast<float>(10.3 + gx * 5 + jitter), static_cast<float>(9.6 + gy * 5 - jitter), 0, 0,
                              200, alpha};
        };
        for (int gy = 0; gy < 8; ++gy)
            for (int gx = 0; gx < 8; ++gx) {
                wb::Vertex a = at(gx, gy), b = at(gx + 1, gy), c = at(gx + 1, gy + 1), d = at(gx, gy + 1);
                if ((gx + gy) % 2) v.insert(v.end(), {a, b, c, c, d, a});
                else v.insert(v.end(), {b, d, a, b, c, d});
            }
        Surface s;
        SDL_FillRect(s.s.get(), nullptr, SDL_MapRGBA(s.s->format, 255, 255, 0, 255));
        s.fill(v);
        const wb::Color inside = s.at(30, 30);
        int odd = 0;
        for (int y = 10; y < 49; ++y)
            for (int x = 11; x < 50; ++x)
                if (s.at(x, y).r != inside.r || s.at(x, y).g != inside.g || s.at(x, y).b != inside.b) ++odd;
        EXPECT_EQ(odd, 0) << "pixels inside the square that differ from its middle";
        EXPECT_EQ(inside.b, alpha == 255 ? 200 : (200 * 128 + 127) / 255);
    }
    // A red and a blue shape along a slanted edge over green: the pixels along it mix red and blue
    // only.
    std::vector<P> left = {{10, 10}, {30.3, 10}, {22.7, 50}, {10, 50}}, right = {{30.3, 10}, {54, 10}, {54, 50}, {22.7, 50}};
    auto v = fanFrom(left, 255, 0, 0);
    auto w = fanFrom(right, 0, 0, 255);
    v.insert(v.end(), w.begin(), w.end());
    Surface s;
    SDL_FillRect(s.s.get(), nullptr, SDL_MapRGBA(s.s->format, 0, 255, 0, 255));
    s.fill(v);
    int mixed = 0;
    for (int y = 10; y < 50; ++y)
        for (int x = 10; x < 54; ++x) {
            wb::Color c = s.at(x, y);
            ASSERT_EQ(c.g, 0) << "background shows at " << x << "," << y;
            if (c.r > 0 && c.b > 0) ++mixed;
        }
    EXPECT_GT(mixed, 30) << "the edge between them is smooth";
}
