#include <gtest/gtest.h>

#include <limits>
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
