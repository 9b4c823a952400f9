/*
 * Draws small scenes built from JSON symbols into memory and checks the pixels read back. A pixel
 * test makes a DrawFixture, adds clips to the runtime's stage, then calls draw, capture or a
 * SoftwareFrame; changes to clips or background have to come before that call to show. The stage
 * is 800 x 480, and an output of another shape scales it to fit and centres it between black bars,
 * so an expected pixel is the stage point times the scale plus the bar's width. Text has no exact
 * expected pixels, so it is judged by the box and count of its ink. The last two tests leave
 * pixels aside and check the text cache's bounds and the JSON dump of the runtime.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "desktop/tree_dump.h"
#include "desktop/window_frame.h"
#include "desktop_fixture.h"

using wbtest::DrawFixture;
using wbtest::near;

namespace {

// The shapes start at their symbol's origin, so a RedBox added at (100, 100) covers stage pixels
// 100 to 149 both ways. The expected points in the tests depend on these sizes and pure colours.
const char* kScene = R"({"symbols": {
  "RedBox": {"art": [{"shapes": [{"rect": [0, 0, 50, 50], "fill": "#FF0000"}]}]},
  "BlueBox": {"art": [{"shapes": [{"rect": [0, 0, 50, 50], "fill": "#0000FF"}]}]},
  "GreenBar": {"art": [{"shapes": [{"rect": [0, 0, 100, 40], "fill": "#00FF00"}]}]},
  "Word": {"art": [{"shapes": [{"text": "HELLO", "at": [0, 0], "size": 40, "fill": "#000000"}]}]}
}})";

// The box of pixels in a rectangle that differ from the background colour.
struct Ink {
    // The start values are the wrong way round so that the first inked pixel replaces all four
    // edges. Edges are inclusive: right - left is one less than the width in pixels. With no ink,
    // count stays 0 and right stays -1, so callers that measure the box check count first or
    // compare edges exactly.
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1, count = 0;
};
// Scans x0 to x1 - 1 and y0 to y1 - 1 of a surface, taking white as the background. The tolerance
// of 40 leaves the faint rim of smoothed edges out of the box.
Ink inkOf(SDL_Surface* s, int x0, int y0, int x1, int y1) {
    Ink k;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (!near(wb::desktop::pixelAt(s, x, y), 255, 255, 255, 40)) {
                ++k.count;
                k.left = std::min(k.left, x);
                k.right = std::max(k.right, x);
                k.top = std::min(k.top, y);
                k.bottom = std::max(k.bottom, y);
            }
    return k;
}
// The same scan over the fixture's own drawn output, with the background given by the caller
// because some tests do not draw on white.
Ink inkIn(const DrawFixture& f, int x0, int y0, int x1, int y1, wb::Color bg) {
    Ink k;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (!near(f.at(x, y), bg.r, bg.g, bg.b, 40)) {
                ++k.count;
                k.left = std::min(k.left, x);
                k.right = std::max(k.right, x);
                k.top = std::min(k.top, y);
                k.bottom = std::max(k.bottom, y);
            }
    return k;
}

}  // namespace

// The headless picture path end to end: the stage drawn in a software renderer, written as a
// PNG of 800 x 480 and read back.
TEST(Screenshot, PngShowsTheStageColoursAtKnownPoints) {
    DrawFixture f(kScene);
    f.add("RedBox", 100, 100);
    f.add("BlueBox", 300, 100)->alpha = 0.5;
    f.add("Word", 400, 300);
    auto hidden = f.add("RedBox", 500, 100);
    // The clip stays on the stage and only its flag changes, so the white pixel expected at (525,
    // 125) comes from the flag and not from a missing clip.
    hidden->visible = false;
    // The overlay gives its rectangle in stage coordinates and passes the matrix it receives on to
    // tessellate, which places it in the picture. It covers 700 to 739 by 400 to 439, so the point
    // (720, 420) read below lies in its middle.
    wb::desktop::OverlayDrawer overlay = [](wb::Canvas& c, const wb::Matrix& m) {
        wb::Shape s;
        s.kind = wb::Shape::Kind::Rect;
        s.x = 700, s.y = 400, s.w = 40, s.h = 40;
        s.fill = wb::Color{0, 128, 0, 1};
        std::vector<wb::Vertex> v;
        wb::tessellate(s, m, 1, nullptr, v);
        c.triangles(v);
    };

    auto picture = f.view.capture(f.rt->stage(), {overlay});
    wbtest::TempFile file("shot.png");
    wb::desktop::writePng(picture.get(), file.path);
    wb::desktop::SurfacePtr png(IMG_Load(file.path.c_str()));
    // Stops the test here if the file did not load, as the lines below dereference the surface.
    ASSERT_TRUE(png) << IMG_GetError();
    ASSERT_EQ(png->w, 800);
    ASSERT_EQ(png->h, 480);
    auto px = [&](int x, int y) { return wb::desktop::pixelAt(png.get(), x, y); };

    EXPECT_TRUE(near(px(125, 125), 255, 0, 0)) << "the red box";
    // One pixel inside the corner, while the next check is two pixels outside the left edge.
    // Together they pin the box's position without reading the edge pixel itself.
    EXPECT_TRUE(near(px(101, 101), 255, 0, 0));
    EXPECT_TRUE(near(px(98, 125), 255, 255, 255)) << "just left of the red box";
    // Half of white's 255 stays in red and green, 127.5 rounded to 128, while blue is 255 in both
    // colours and keeps its value.
    EXPECT_TRUE(near(px(325, 125), 128, 128, 255)) << "blue at alpha 0.5 over white";
    EXPECT_TRUE(near(px(525, 125), 255, 255, 255)) << "a hidden clip draws nothing";
    EXPECT_TRUE(near(px(720, 420), 0, 128, 0)) << "the overlay comes after the stage";
    // Counts pixels whose red is below half in the 160 x 50 area right of and below the text's
    // anchor. A count is used because the exact glyph shapes depend on the font.
    int dark = 0;
    for (int y = 300; y < 350; ++y)
        for (int x = 400; x < 560; ++x)
            if (px(x, y).r < 128) ++dark;
    EXPECT_GT(dark, 300) << "the text left ink";
}

// A picture that cannot be written is an error naming the file and the cause, never a quiet
// truncated file: a full device, a missing directory.
// A masked picture shows only inside its mask's box, in a screenshot and in the drawn picture
// alike; moving the mask moves what shows, and its children are clipped with it.
TEST(Screenshot, AMaskShowsThePictureOnlyInsideItsBox) {
    // Strip is 400 wide and carries the blue Tip over its last 20 pixels, 380 to 399. The mask is
    // 100 x 60 and starts 10 above the strip, so it is taller on both sides: the ink's top and
    // bottom must come from the strip, its left and right from the mask.
    const char* lib = R"({"symbols": {
      "Strip": {"art": [{"shapes": [{"rect": [0, 0, 400, 40], "fill": "#FF0000"}]}],
                "children": [{"symbol": "Tip", "x": 380, "y": 0}]},
      "Tip": {"art": [{"shapes": [{"rect": [0, 0, 20, 40], "fill": "#0000FF"}]}]},
      "Window": {"art": [{"shapes": [{"rect": [0, 0, 100, 60], "fill": "#00FF00"}]}]},
      "Masked": {"children": [{"symbol": "Strip", "name": "pictureMc", "x": 0, "y": 0, "mask": "maskMc"},
                              {"symbol": "Window", "name": "maskMc", "x": 100, "y": -10, "visible": false}]}
    }})";
    for (bool screenshot : {true, false}) {
        SCOPED_TRACE(screenshot ? "a screenshot" : "the drawn picture");
        DrawFixture f(lib);
        auto holder = f.add("Masked", 50, 100);
        f.rt->runFor(70);
        // Stays null in the drawn case, and that is how shot and px choose between the file's
        // pixels and the fixture's.
        wb::desktop::SurfacePtr png;
        // Draws the current state anew on each call, so it has to run again after a clip moves.
        // The loaded surface is held in memory by png, which outlives the temporary file object of
        // this lambda.
        auto shot = [&] {
            if (screenshot) {
                auto picture = f.view.capture(f.rt->stage(), {});
                wbtest::TempFile file("mask.png");
                wb::desktop::writePng(picture.get(), file.path);
                png.reset(IMG_Load(file.path.c_str()));
            } else {
                f.draw();
            }
            return png ? inkOf(png.get(), 0, 80, 800, 160) : inkIn(f, 0, 80, 800, 160, wb::Color{255, 255, 255, 1});
        };
        auto px = [&](int x, int y) { return png ? wb::desktop::pixelAt(png.get(), x, y) : f.at(x, y); };
        Ink k = shot();
        // The holder is at (50, 100) and the mask at x 100 within it, so 150 to 249 shows. The
        // strip's 40 rows give 100 to 139; green from the mask's own art would have moved the top
        // up to 90.
        EXPECT_EQ(k.left, 150);
        EXPECT_EQ(k.right, 249);
        EXPECT_EQ(k.top, 100);
        EXPECT_EQ(k.bottom, 139);
        // The mask moves over the strip's end: its blue child shows, clipped too.
        holder->childByName("maskMc")->x = 360;
        k = shot();
        // The mask now spans 410 to 509, but the strip ends at 50 + 400, so the last inked pixel
        // is 449. Tip covers 430 to 449, which makes 440 blue and leaves 420 red.
        EXPECT_EQ(k.left, 410);
        EXPECT_EQ(k.right, 449);
        EXPECT_TRUE(near(px(440, 120), 0, 0, 255)) << "the child, inside the box";
        EXPECT_TRUE(near(px(420, 120), 255, 0, 0));
    }
}

TEST(Screenshot, AFailedWriteIsAnErrorThatSaysWhy) {
    DrawFixture f(kScene);
    f.add("RedBox", 100, 100);
    // One picture serves both cases, so a failed write must leave it usable for the next.
    auto picture = f.view.capture(f.rt->stage(), {});
    struct Case {
        std::string path;
        std::string why;
    } cases[] = {{"/dev/full", "No space left on device"},
                 {(std::filesystem::temp_directory_path() / "wb-no-such-dir" / "shot.png").string(), "No such file"}};
    for (auto& c : cases) {
        // The device does not exist on every system; without it only the missing directory is
        // tested.
        if (c.path == "/dev/full" && !std::filesystem::exists(c.path)) continue;
        SCOPED_TRACE(c.path);
        try {
            wb::desktop::writePng(picture.get(), c.path);
            // Reached only when writePng returns normally, which would hide the failed write from
            // its caller.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            std::string m = e.what();
            EXPECT_NE(m.find(c.path), std::string::npos) << m;
            EXPECT_NE(m.find(c.why), std::string::npos) << m;
        }
    }
}

// A stage wider than tall in its output: bars left and right stay black, and art beyond the
// stage edges is clipped away instead of spilling into them.
TEST(StageView, ClipsToTheStageAndKeepsTheBarsBlack) {
    DrawFixture f(kScene, 1600, 480);  // stage at x 400..1200
    // The bar covers stage x -60 to 39, output 340 to 439. The stage's edge at 400 cuts it, so 380
    // is black and 420 green.
    f.add("GreenBar", -60, 200);       // half out on the left
    // Output 1160 to 1259, cut at the stage's right edge of 1200, hence the points 1190 and 1210.
    f.add("GreenBar", 760, 300);       // half out on the right
    f.add("RedBox", 100, 100);
    f.draw();
    EXPECT_TRUE(near(f.at(200, 20), 0, 0, 0)) << "left bar";
    EXPECT_TRUE(near(f.at(1400, 20), 0, 0, 0)) << "right bar";
    EXPECT_TRUE(near(f.at(380, 220), 0, 0, 0)) << "art left of the stage is clipped";
    EXPECT_TRUE(near(f.at(420, 220), 0, 255, 0)) << "its part on the stage shows";
    EXPECT_TRUE(near(f.at(1190, 320), 0, 255, 0));
    EXPECT_TRUE(near(f.at(1210, 320), 0, 0, 0)) << "art right of the stage is clipped";
    EXPECT_TRUE(near(f.at(525, 125), 255, 0, 0)) << "stage point (125,125)";
    EXPECT_TRUE(near(f.at(410, 10), 255, 255, 255)) << "the stage background";
}

// Shapes are fans and strips of triangles; a translucent one must not show their shared edges
// blended twice (or missed).
TEST(StageView, TranslucentShapesShowNoSeams) {
    DrawFixture f(R"({"symbols": {"S": {"art": [{"shapes": [
        {"rect": [100, 100, 200, 120], "fill": "#0000FF@0.5"},
        {"ellipse": [500, 200, 90, 70], "fill": "#0000FF@0.5"},
        {"poly": [100, 300, 300, 300, 300, 420, 200, 360, 100, 420], "fill": "#0000FF@0.5"}]}]}}})");
    f.add("S");
    f.draw();
    // Counts pixels that are not exactly one layer of half blue over white, within 1. A second
    // layer would give about (64, 64, 255) and a gap would leave white, so either shows up as odd.
    auto uniform = [&](int x0, int x1, int y0, int y1) {
        int odd = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (!near(f.at(x, y), 128, 128, 255, 1)) ++odd;
        return odd;
    };
    // The ranges stay inside each outline, since smoothed edge pixels would count as odd. For the
    // polygon they also end above the notch whose tip is at (200, 360).
    EXPECT_EQ(uniform(102, 298, 102, 218), 0) << "rectangle";
    EXPECT_EQ(uniform(440, 560, 190, 210), 0) << "ellipse across its centre";
    EXPECT_EQ(uniform(120, 280, 302, 330), 0) << "polygon";
}

// A window whose renderer draws in software gets the picture the game filled itself, as one
// texture of the window's size: the same picture as drawing into a surface directly, at any
// window size.
TEST(SoftwareFrame, ShowsThePictureTheFillerMadeAtTheWindowsSize) {
    DrawFixture f(kScene, 1600, 480);
    f.add("GreenBar", -60, 200);
    f.add("RedBox", 100, 100);
    // Both views get the same background, as the comparison below covers stage points where no
    // clip is drawn.
    f.view.setBackground(wb::Color{0x9E, 0xD8, 0xFF, 1});
    f.draw();
    wb::desktop::SoftwareTarget window(1600, 480);
    EXPECT_TRUE(wb::desktop::drawsInSoftware(window.renderer()));
    wb::desktop::SoftwareFrame frame(window.renderer(), [](const std::string&) {});
    frame.view().setBackground(wb::Color{0x9E, 0xD8, 0xFF, 1});
    frame.draw(f.rt->stage());
    // SDL may queue render commands, so they are flushed before the surface is read directly.
    // Without this the pixels could still be those from before the draw.
    SDL_RenderFlush(window.renderer());
    // The points cover the left bar, the cut-off and visible parts of the green bar, the red box
    // and plain background. The first pair fixes the type for the other braces.
    for (auto [x, y] : {std::pair{200, 20}, {380, 220}, {420, 220}, {525, 125}, {410, 10}, {1190, 470}}) {
        wb::Color want = f.at(x, y), got = wb::desktop::pixelAt(window.surface(), x, y);
        EXPECT_TRUE(near(got, want.r, want.g, want.b, 1)) << x << "," << y;
    }

    wb::desktop::SoftwareTarget narrower(400, 480);  // the same frame on a window of another size
    wb::desktop::SoftwareFrame tall(narrower.renderer(), [](const std::string&) {});
    tall.view().setBackground(wb::Color{0x9E, 0xD8, 0xFF, 1});
    tall.draw(f.rt->stage());
    SDL_RenderFlush(narrower.renderer());
    // The scale is 400 / 800 = 0.5 and the top bar (480 - 240) / 2 = 120 high, so stage (125, 125)
    // lands at (62.5, 182.5).
    EXPECT_TRUE(near(wb::desktop::pixelAt(narrower.surface(), 62, 182), 255, 0, 0)) << "stage (125,125) at half size";
    EXPECT_TRUE(near(wb::desktop::pixelAt(narrower.surface(), 200, 60), 0, 0, 0)) << "top bar";
    EXPECT_TRUE(near(wb::desktop::pixelAt(narrower.surface(), 150, 300), 0x9E, 0xD8, 0xFF)) << "background";
}

TEST(StageView, ScalesTheStageIntoATallOutput) {
    DrawFixture f(kScene, 400, 480);  // scale 0.5, stage at y 120..360
    f.add("RedBox", 100, 100);
    f.draw();
    EXPECT_TRUE(near(f.at(200, 60), 0, 0, 0)) << "top bar";
    EXPECT_TRUE(near(f.at(200, 420), 0, 0, 0)) << "bottom bar";
    EXPECT_TRUE(near(f.at(62, 182), 255, 0, 0)) << "stage (125,125) at half size";
    // Stage x 80, left of the box, which covers output x 50 to 74.
    EXPECT_TRUE(near(f.at(40, 182), 255, 255, 255));
}

// Text placement uses the width SDL_ttf really rendered: left-aligned text starts at its
// anchor, centred text is centred on it, right-aligned text ends at it; a rotation turns it.
TEST(StageView, TextAlignsAroundItsAnchorAndFollowsTheTransform) {
    struct Case {
        const char* align;
        double rotation;
    };
    const Case cases[] = {{"left", 0}, {"center", 0}, {"right", 0}, {"center", 90}};
    for (const Case& c : cases) {
        // The first raw string ends just after the opening quote of the align value and the second
        // begins with its closing quote, so c.align lands between them as a JSON string.
        std::string json = std::string(R"({"symbols": {"T": {"art": [{"shapes": [{"text": "WIDE TEXT", "at": [0, 0],
            "size": 30, "fill": "#000000", "align": ")") + c.align + R"("}]}]}}})";
        DrawFixture f(json);
        auto t = f.add("T", 400, 200);
        t->setRotation(c.rotation);
        f.draw();
        Ink k = inkIn(f, 0, 0, 800, 480, wb::Color{255, 255, 255, 1});
        // Guards the measurements below: without ink the box still holds its start values and its
        // width and height mean nothing.
        ASSERT_GT(k.count, 100) << c.align;
        int w = k.right - k.left, h = k.bottom - k.top;
        SCOPED_TRACE(std::string(c.align) + " rotation " + std::to_string(c.rotation));
        if (c.rotation == 0) {
            EXPECT_GT(w, 120);
            EXPECT_LT(h, 40);
            EXPECT_GE(k.top, 200);
            EXPECT_LE(k.top, 212) << "the text hangs below its anchor";
            std::string align = c.align;
            if (align == "left") {
                EXPECT_NEAR(k.left, 400, 4);
            } else if (align == "center") {
                EXPECT_NEAR((k.left + k.right) / 2.0, 400, 3);
            } else {
                EXPECT_NEAR(k.right, 400, 4);
            }
        } else {
            // A quarter turn sends a point (x, y) from the anchor to (-y, x). The line's length
            // becomes height, still centred on y 200, and what hung below the anchor now lies to
            // its left.
            EXPECT_GT(h, 120) << "turned upright";
            EXPECT_LT(w, 40);
            EXPECT_NEAR((k.top + k.bottom) / 2.0, 200, 3);
            EXPECT_LE(k.right, 400) << "the rotation swings the line box to the left of the anchor";
        }
    }
}

// An outline lies under the fill and reaches strokeWidth / 2 beyond the glyphs.
TEST(StageView, TextOutlineIsDrawnUnderTheFill) {
    DrawFixture f(R"({"symbols": {"T": {"art": [{"shapes": [{"text": "O", "at": [0, 0], "size": 60,
        "fill": "#FFFFFF", "stroke": "#0000FF", "sw": 8}]}]}}})");
    // Red differs from both the white fill and the blue outline, so each can be counted apart and
    // the ink box takes in both.
    f.view.setBackground(wb::Color{255, 0, 0, 1});
    f.add("T", 100, 100);
    f.draw();
    Ink all = inkIn(f, 0, 0, 400, 300, wb::Color{255, 0, 0, 1});
    ASSERT_GT(all.count, 100);
    int whites = 0, blues = 0, whiteLeft = 1 << 20, whiteRight = -1, whiteBottom = -1;
    for (int y = all.top; y <= all.bottom; ++y)
        for (int x = all.left; x <= all.right; ++x) {
            auto c = f.at(x, y);
            // The tight tolerance takes only solid pixels; blends at the borders count as neither
            // colour. That shifts the measured edges a little, which the margin of 2 below allows
            // for.
            if (near(c, 255, 255, 255, 10)) {
                ++whites;
                whiteLeft = std::min(whiteLeft, x);
                whiteRight = std::max(whiteRight, x);
                whiteBottom = std::max(whiteBottom, y);
            }
            if (near(c, 0, 0, 255, 10)) ++blues;
        }
    EXPECT_GT(whites, 200) << "the fill is on top";
    EXPECT_GT(blues, 200) << "the outline shows around it";
    // Half the stroke width outside the fill, on every side.
    EXPECT_NEAR(whiteLeft - all.left, 4, 2);
    EXPECT_NEAR(all.right - whiteRight, 4, 2);
    EXPECT_NEAR(all.bottom - whiteBottom, 4, 2);
}

TEST(SdlCanvas, TextCacheStaysWithinItsBounds) {
    DrawFixture f(kScene);
    auto& canvas = f.view.canvas();
    // The byte limit of 64 MiB is far above what these small texts need, so the limit of 16
    // entries is the one that acts.
    canvas.setCacheLimits(16, size_t{64} << 20);
    wb::TextDraw t;
    t.size = 20;
    for (int i = 0; i < 100; ++i) {
        t.text = "SCORE " + std::to_string(i);
        canvas.text(t);
    }
    EXPECT_EQ(canvas.cachedTexts(), 16u);
    // The last text of the loop, so it is among those still held.
    t.text = "SCORE 99";
    canvas.text(t);
    canvas.text(t);
    EXPECT_EQ(canvas.cachedTexts(), 16u) << "a text drawn again comes from the cache";
    t.color = wb::Color{255, 0, 0, 1};
    canvas.text(t);
    EXPECT_EQ(canvas.cachedTexts(), 16u);

    // Now the entry limit is out of reach and the bytes decide. The checks follow with no further
    // text call, so the new limit has to take effect on the texts already held, yet leave at least
    // one.
    canvas.setCacheLimits(1000, 20000);  // bytes: a few small texts only
    EXPECT_LE(canvas.cachedBytes(), 20000u);
    EXPECT_GE(canvas.cachedTexts(), 1u);
}

// Nested clips in the dump: every field, children in order, and the sounds played.
TEST(TreeDump, HoldsEveryFieldOfNestedClipsAndTheSoundsPlayed) {
    DrawFixture f(R"({"symbols": {
      "Outer": {"frames": 3, "labels": {"start": 1, "end": 3},
                "children": [{"symbol": "Inner", "name": "inner", "x": 10, "y": 20, "scaleX": 2, "frames": [1, 3]},
                             {"symbol": "Inner", "name": "second", "x": -5, "frames": [1, 3]}]},
      "Inner": {"art": [{"shapes": [{"rect": [0, 0, 30, 10], "fill": "#FF0000"}]}]},
      "Ding": {"kind": "sound", "recipe": {"length": 100}}}})");
    auto outer = f.add("Outer", 100, 50);
    outer->setName("outer");
    // The time is in milliseconds, while the dump gives seconds: 62.5 becomes 0.0625. That is
    // 1/16, which a double holds exactly.
    f.rt->runFor(62.5);
    // Both children are listed for frames 1 to 3, so they are still present on frame 3, where the
    // label leads.
    outer->gotoAndStop("end");
    outer->alpha = 0.5;
    outer->setRotation(30);
    f.rt->makeSound("Ding").play(3, 0.25);

    auto j = wb::desktop::dumpRuntime(*f.rt);
    EXPECT_DOUBLE_EQ(j["time"].get<double>(), 0.0625);
    EXPECT_EQ(j["stage"]["symbol"], "stage");
    // Asserted before indexing, because a non-const json array grows with nulls when indexed past
    // its end.
    ASSERT_EQ(j["stage"]["children"].size(), 1u);
    auto& o = j["stage"]["children"][0];
    EXPECT_EQ(o["name"], "outer");
    EXPECT_EQ(o["symbol"], "Outer");
    EXPECT_EQ(o["class"], "Clip");
    EXPECT_EQ(o["frame"], 3);
    EXPECT_EQ(o["label"], "end");
    EXPECT_EQ(o["playing"], false);
    EXPECT_EQ(o["x"], 100.0);
    EXPECT_EQ(o["y"], 50.0);
    EXPECT_NEAR(o["rotation"].get<double>(), 30, 1e-9);
    EXPECT_EQ(o["alpha"], 0.5);
    EXPECT_EQ(o["visible"], true);
    ASSERT_EQ(o["children"].size(), 2u);
    auto& in = o["children"][0];
    EXPECT_EQ(in["name"], "inner");
    EXPECT_EQ(o["children"][1]["name"], "second");
    EXPECT_EQ(in["x"], 10.0);
    EXPECT_EQ(in["scaleX"], 2.0);
    EXPECT_EQ(in["scaleY"], 1.0);
    // 30 wide times scaleX 2. The size is in the parent's coordinates, so the outer clip's
    // rotation of 30 does not change it.
    EXPECT_EQ(in["width"], 60.0);
    EXPECT_EQ(in["height"], 10.0);
    // Inner has no children, but the key must still hold an array, so a reader of the dump can
    // loop over it without a special case.
    EXPECT_TRUE(in["children"].is_array());
    for (const char* key : {"name", "symbol", "class", "frame", "label", "playing", "x", "y", "scaleX", "scaleY",
                            "rotation", "alpha", "visible", "width", "height", "children"})
        EXPECT_TRUE(in.contains(key)) << key;
    ASSERT_EQ(j["sounds"].size(), 1u);
    EXPECT_EQ(j["sounds"][0]["symbol"], "Ding");
    EXPECT_EQ(j["sounds"][0]["loops"], 3);
    EXPECT_EQ(j["sounds"][0]["volume"], 0.25);
    // The runtime did not advance between play and the dump, so the sound's time equals the dump's
    // own.
    EXPECT_DOUBLE_EQ(j["sounds"][0]["time"].get<double>(), 0.0625);

    wbtest::TempFile file("tree.json");
    wb::desktop::writeTreeDump(*f.rt, file.path);
    EXPECT_GT(std::filesystem::file_size(file.path), 100u);
}
