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
    void fill(const std::vector<wb::Vertex>& v, SDL_Rect clip = {0, 0, 64, 64}) {
        wb::desktop::fillTriangles(s.get(), clip, v.data(), v.size());
    }
    wb::Color at(int x, int y) const { return wb::desktop::pixelAt(s.get(), x, y); }
    int changed() const {
        int n = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (at(x, y).r != 255 || at(x, y).g != 255 || at(x, y).b != 255) ++n;
        return n;
    }
};

std::vector<wb::Vertex> quad(float x, float y, float w, float h, uint8_t a = 255) {
    wb::Vertex p[4] = {{x, y, 0, 0, 0, a}, {x + w, y, 0, 0, 0, a}, {x + w, y + h, 0, 0, 0, a}, {x, y + h, 0, 0, 0, a}};
    return {p[0], p[1], p[2], p[0], p[2], p[3]};
}

}  // namespace

// A pixel belongs to a triangle when its centre does, left and top edges in, right and bottom
// out: a w x h rectangle covers exactly w x h pixels wherever its corners fall.
TEST(Raster, RectanglesCoverExactlyTheirArea) {
    struct Case {
        float x, y, w, h;
        int pixels;
    };
    const Case cases[] = {{10, 10, 10, 10, 100}, {10.5f, 10.5f, 10, 10, 100}, {10.2f, 3.7f, 5, 4, 20},
                          {0, 0, 0.4f, 10, 0},   {-5, -5, 10, 10, 25},        {60, 60, 10, 10, 16}};
    for (const Case& c : cases) {
        Surface s;
        s.fill(quad(c.x, c.y, c.w, c.h));
        EXPECT_EQ(s.changed(), c.pixels) << c.x << "," << c.y << " " << c.w << "x" << c.h;
    }
    Surface clipped;
    clipped.fill(quad(0, 0, 64, 64), SDL_Rect{8, 8, 4, 5});
    EXPECT_EQ(clipped.changed(), 20) << "only the clip rectangle";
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
    void fill(const wb::Vertex* v, size_t n) {
        wb::desktop::fillTriangles(s.get(), SDL_Rect{10, 10, 180, 180}, v, n);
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
        batch.fill(v.data(), v.size());
        for (size_t i = 0; i + 2 < v.size(); i += 3) one.fill(&v[i], 3);
        EXPECT_TRUE(batch == one);
    }
}

// Spans of every width are filled to the pixel (the filler stores several pixels at a time).
TEST(Raster, SpansOfEveryWidthFillExactly) {
    for (int w = 1; w <= 80; ++w) {
        Big s;
        float x = 20 + 0.3f * (w % 3);
        auto q = quad(x, 30, static_cast<float>(w), 3);
        s.fill(q.data(), q.size());
        int from = static_cast<int>(std::ceil(x - 0.5f));
        for (int i = 0; i < 200; ++i) {
            bool drawn = wb::desktop::pixelAt(s.s.get(), i, 31).r == 0;
            ASSERT_EQ(drawn, i >= from && i < from + w) << "width " << w << " at " << i;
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
