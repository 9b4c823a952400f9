// Shapes as triangles: curves as round as their size on the screen needs, strokes as bands
// along the outline, the triangles kept with the shape, and shapes off the screen skipped.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "test_support.h"

using namespace wbtest;

namespace {

struct Rgba {
    uint8_t r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

// The colour the last triangle holding p paints there (triangles are drawn in order), and how
// many hold it.
struct Paint {
    std::optional<Rgba> colour;
    int layers = 0;
};
Paint paintAt(const std::vector<wb::Vertex>& v, wb::Point p) {
    Paint out;
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        auto side = [&](const wb::Vertex& a, const wb::Vertex& b) {
            return (double{b.x} - a.x) * (p.y - a.y) - (double{b.y} - a.y) * (p.x - a.x);
        };
        double d1 = side(v[i], v[i + 1]), d2 = side(v[i + 1], v[i + 2]), d3 = side(v[i + 2], v[i]);
        bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
        if (neg && pos) continue;
        out.colour = Rgba{v[i].r, v[i].g, v[i].b, v[i].a};
        ++out.layers;
    }
    return out;
}

wb::Shape circle(double r, std::optional<wb::Color> fill, std::optional<wb::Color> stroke = {}, double sw = 0) {
    wb::Shape s;
    s.kind = wb::Shape::Kind::Ellipse;
    s.rx = s.ry = r;
    s.fill = fill;
    s.stroke = stroke;
    s.strokeWidth = sw;
    return s;
}

wb::Matrix scaled(double k, double x = 0, double y = 0) { return wb::Matrix{k, 0, 0, k, x, y}; }

wb::Point polar(double cx, double cy, double r, double t) { return {cx + r * std::cos(t), cy + r * std::sin(t)}; }

const wb::Color kRed{255, 0, 0, 1}, kBlue{0, 0, 255, 1};
constexpr Rgba kRedPaint{255, 0, 0, 255}, kBluePaint{0, 0, 255, 255};

}  // namespace

// However far a circle is scaled, no point of it lies more than about half a pixel off its
// outline on the screen: the segment count follows the size drawn, not the size in the art.
TEST(Render, CirclesAndRoundedCornersStayRoundAtAnyScale) {
    for (double k : {0.25, 1.0, 3.0, 12.0, 40.0}) {
        SCOPED_TRACE("scale " + std::to_string(k));
        std::vector<wb::Vertex> v;
        wb::tessellate(circle(20, kRed), scaled(k), 1, nullptr, v);
        const double r = 20 * k;
        for (int i = 0; i < 97; ++i) {
            double t = 2 * M_PI * i / 97;
            EXPECT_TRUE(paintAt(v, polar(0, 0, r - 0.6, t)).colour) << "inside at " << t;
            EXPECT_FALSE(paintAt(v, polar(0, 0, r + 0.6, t)).colour) << "outside at " << t;
        }

        wb::Shape box;
        box.kind = wb::Shape::Kind::RoundRect;
        box.x = box.y = 0, box.w = 60, box.h = 40, box.radius = 10;
        box.fill = kRed;
        std::vector<wb::Vertex> b;
        wb::tessellate(box, scaled(k), 1, nullptr, b);
        const double rr = 10 * k;
        for (int i = 0; i <= 24; ++i) {  // the top left corner's arc, centre (10, 10)
            double t = M_PI + M_PI / 2 * i / 24;
            EXPECT_TRUE(paintAt(b, polar(rr, rr, rr - 0.6, t)).colour) << "corner inside at " << t;
            EXPECT_FALSE(paintAt(b, polar(rr, rr, rr + 0.6, t)).colour) << "corner outside at " << t;
        }
    }
}

// A stroke is the band half its width to either side of the outline, over the fill, however the
// band is made of triangles (over an opaque fill, a large one, a see-through stroke, no fill, a
// stroke wider than the shape).
TEST(Render, StrokesAreBandsAlongTheOutline) {
    struct Case {
        const char* name;
        double radius, scale;
        std::optional<wb::Color> fill;
        wb::Color stroke;
        double width;
    };
    const Case cases[] = {
        {"opaque over opaque", 15, 1, kBlue, kRed, 6},
        {"opaque over opaque, large", 30, 8, kBlue, kRed, 6},
        {"see-through stroke", 30, 1, kBlue, wb::Color{255, 0, 0, 0.5}, 6},
        {"no fill", 30, 2, std::nullopt, kRed, 6},
        {"see-through fill", 30, 1, wb::Color{0, 0, 255, 0.5}, kRed, 4},
        {"wider than the shape", 30, 1, kBlue, kRed, 70},
        {"wider than the shape, see-through", 10, 3, kBlue, wb::Color{255, 0, 0, 0.5}, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<wb::Vertex> v;
        wb::tessellate(circle(c.radius, c.fill, c.stroke, c.width), scaled(c.scale, 500, 400), 1, nullptr, v);
        const double r = c.radius * c.scale, h = c.width / 2 * c.scale;
        const Rgba stroke{c.stroke.r, c.stroke.g, c.stroke.b, static_cast<uint8_t>(std::lround(c.stroke.a * 255))};
        for (int i = 0; i < 61; ++i) {
            double t = 2 * M_PI * (i + 0.37) / 61;
            if (r - h > 1) {
                auto inner = paintAt(v, polar(500, 400, r - h - 0.8, t));
                if (c.fill) EXPECT_EQ(inner.colour->b, 255) << "the fill inside the band at " << t;
                else EXPECT_FALSE(inner.colour) << "nothing inside the band at " << t;
            }
            for (double d : {std::max(-r, -h + 0.8), 0.0, h - 0.8}) {
                auto band = paintAt(v, polar(500, 400, r + d, t));
                ASSERT_TRUE(band.colour) << "band at " << t << ", " << d;
                EXPECT_EQ(*band.colour, stroke) << "band at " << t << ", " << d;
            }
            EXPECT_FALSE(paintAt(v, polar(500, 400, r + h + 0.8, t)).colour) << "outside the band at " << t;
        }
    }
}

// A see-through stroke along a smooth outline is blended once everywhere: its triangles do not
// overlap at the corners between segments.
TEST(Render, SeeThroughStrokesDoNotOverlapThemselves) {
    wb::Shape box;
    box.kind = wb::Shape::Kind::RoundRect;
    box.x = box.y = 0, box.w = 80, box.h = 50, box.radius = 12;
    box.stroke = wb::Color{0, 0, 0, 0.5};
    box.strokeWidth = 4;
    for (const wb::Shape& s : {box, circle(25, std::nullopt, wb::Color{0, 0, 0, 0.5}, 4)}) {
        std::vector<wb::Vertex> v;
        wb::tessellate(s, scaled(2), 1, nullptr, v);
        wb::Rect b = s.bounds();
        int inBand = 0;
        for (double y = b.y * 2 + 0.31; y < b.bottom() * 2; y += 0.93)
            for (double x = b.x * 2 + 0.17; x < b.right() * 2; x += 0.93) {
                int layers = paintAt(v, {x, y}).layers;
                EXPECT_LE(layers, 1) << x << "," << y;
                inBand += layers;
            }
        EXPECT_GT(inBand, 100);
    }
}

// The triangles are built once and kept with the shape: drawing again gives the same ones
// through the new transform. A copy starts afresh, and a shape whose geometry changed after it
// was drawn is built anew.
TEST(Render, KeptTrianglesFollowTheTransformAndTheShape) {
    wb::Shape s;
    s.kind = wb::Shape::Kind::Polygon;
    s.points = {{0, 0}, {40, 0}, {40, 30}, {20, 10}, {0, 30}};  // not convex
    s.fill = kRed;
    s.stroke = kBlue;
    s.strokeWidth = 2;
    std::vector<wb::Vertex> first, again, moved;
    wb::tessellate(s, scaled(1), 1, nullptr, first);
    wb::tessellate(s, scaled(1), 1, nullptr, again);
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(first.size(), again.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].x, again[i].x);
        EXPECT_EQ(first[i].y, again[i].y);
    }
    wb::tessellate(s, wb::Matrix{1, 0, 0, 1, 100, 50}, 1, nullptr, moved);
    ASSERT_EQ(moved.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_FLOAT_EQ(moved[i].x, first[i].x + 100);
        EXPECT_FLOAT_EQ(moved[i].y, first[i].y + 50);
    }
    EXPECT_EQ(paintAt(first, {20, 20}).colour, std::nullopt) << "the notch of the outline";
    EXPECT_EQ(paintAt(first, {5, 20}).colour, kRedPaint);

    struct Change {
        const char* name;
        std::function<void(wb::Shape&)> edit;
        wb::Point filled, empty;
    };
    const Change changes[] = {
        {"a point moved", [](wb::Shape& p) { p.points[3] = {20, 25}; }, {20, 20}, {20, 28}},
        {"the points replaced", [](wb::Shape& p) { p.points = {{100, 0}, {140, 0}, {140, 30}, {120, 25}, {100, 30}}; },
         {120, 20}, {20, 20}},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        wb::Shape copy = s;  // starts afresh
        wb::Shape drawn = s;
        std::vector<wb::Vertex> before;
        wb::tessellate(drawn, scaled(1), 1, nullptr, before);
        c.edit(drawn);
        c.edit(copy);
        std::vector<wb::Vertex> after, fresh;
        wb::tessellate(drawn, scaled(1), 1, nullptr, after);
        wb::tessellate(copy, scaled(1), 1, nullptr, fresh);
        EXPECT_EQ(paintAt(after, c.filled).colour, kRedPaint);
        EXPECT_EQ(paintAt(after, c.empty).colour, std::nullopt);
        ASSERT_EQ(after.size(), fresh.size());
        for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].x, fresh[i].x);
    }
}

namespace {

const char* kCullLib = R"({"symbols":{
  "Rt_Box": {"art": [{"shapes": [{"rect": [0, 0, 100, 50], "fill": "#FF0000", "stroke": "#0000FF", "sw": 4}]}]},
  "Rt_Word": {"art": [{"shapes": [{"text": "FAR", "at": [0, 0], "size": 20}]}]},
  "Rt_Empty": {}
}})";

struct Scene : Fixture {
    Scene() : Fixture(kCullLib) {}
    std::shared_ptr<wb::Clip> at(const char* symbol, double x, double y, wb::Clip* holder = nullptr) {
        auto c = rt->create(symbol);
        c->x = x;
        c->y = y;
        if (holder) holder->addChild(c);
        else rt->stage().addChild(c);
        return c;
    }
};

}  // namespace

// With a visible rectangle, shapes whose bounds (their stroke included) lie wholly outside it
// give no triangles; the others, and every text, are handed over as without one.
TEST(Render, ShapesOutsideTheVisibleRectangleAreSkipped) {
    const wb::Rect visible = wb::Rect::of(0, 0, 800, 480);
    struct Case {
        const char* name;
        std::function<void(Scene&)> place;
        size_t boxes, shown;
    };
    const Case cases[] = {
        {"on the stage", [](Scene& f) { f.at("Rt_Box", 300, 200); }, 1, 1},
        {"left of it", [](Scene& f) { f.at("Rt_Box", -150, 200); }, 1, 0},
        {"below it", [](Scene& f) { f.at("Rt_Box", 300, 490); }, 1, 0},
        {"only its stroke reaches in", [](Scene& f) { f.at("Rt_Box", -101, 200); }, 1, 1},
        {"reaching in once turned", [](Scene& f) { f.at("Rt_Box", 840, 100)->setRotation(90); }, 1, 1},  // x 790..840
        {"moved out by its holder",
         [](Scene& f) {
             auto h = f.at("Rt_Empty", 0, 0);
             h->scaleX = h->scaleY = 0.5;
             f.at("Rt_Box", 1700, 100, h.get());  // x 850..900
         },
         1, 0},
        {"inside a holder that is out",
         [](Scene& f) {
             auto h = f.at("Rt_Box", -500, 0);
             f.at("Rt_Box", 600, 100, h.get());  // x 100..200
         },
         2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene f;
        c.place(f);
        RecordingCanvas culled, all;
        wb::drawTree(f.rt->stage(), culled, wb::Matrix{}, visible);
        wb::drawTree(f.rt->stage(), all, wb::Matrix{});
        ASSERT_FALSE(all.vertices.empty());
        EXPECT_EQ(culled.vertices.size(), all.vertices.size() / c.boxes * c.shown);
    }
    Scene f;
    f.at("Rt_Word", -900, -900);
    RecordingCanvas words;
    wb::drawTree(f.rt->stage(), words, wb::Matrix{}, visible);
    EXPECT_EQ(words.texts.size(), 1u) << "texts are the canvas's to measure";
}
