/*
 * Checks how window input reaches the game: the letterbox mapping, the tilt reading and the
 * command line. Presses go from window coordinates through a fitted Letterbox into stage
 * coordinates, and a real Runtime shows whether they arrived. Tilt sources are plain values, so
 * keys, controller, sensor and script can be combined without a device. Most tests walk a table of
 * cases and use SCOPED_TRACE or a streamed message to name the row that failed.
 */
#include <gtest/gtest.h>

#include "desktop/letterbox.h"
#include "desktop/options.h"
#include "desktop/tilt.h"
#include "engine/library.h"
#include "engine/runtime.h"

using wb::desktop::Letterbox;

TEST(Letterbox, FitsTheStageWholeAndCentred) {
    struct Case {
        int w, h;
        double scale, offsetX, offsetY;
        int px, py, pw, ph;  // stage rectangle in pixels
    };
    // The scale is the smaller of w/800 and h/480, and the leftover space is halved into the
    // offsets. For 1920 x 1080 that is min(2.4, 2.25) = 2.25, so the stage is 1800 wide and (1920
    // - 1800) / 2 = 60 is left on each side. At 801 wide the offset stays 0.5 for mapping, while
    // the pixel rectangle starts at the whole pixel 1.
    const Case cases[] = {
        {800, 480, 1, 0, 0, 0, 0, 800, 480},        {1600, 480, 1, 400, 0, 400, 0, 800, 480},
        {800, 960, 1, 0, 240, 0, 240, 800, 480},    {400, 240, 0.5, 0, 0, 0, 0, 400, 240},
        {1920, 1080, 2.25, 60, 0, 60, 0, 1800, 1080}, {801, 480, 1, 0.5, 0, 1, 0, 800, 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Letterbox b = Letterbox::fit(c.w, c.h);
        EXPECT_DOUBLE_EQ(b.scale, c.scale);
        EXPECT_DOUBLE_EQ(b.offsetX, c.offsetX);
        EXPECT_DOUBLE_EQ(b.offsetY, c.offsetY);
        auto r = b.stagePixels();
        EXPECT_EQ(r.x, c.px);
        EXPECT_EQ(r.y, c.py);
        EXPECT_EQ(r.w, c.pw);
        EXPECT_EQ(r.h, c.ph);
        // The two mappings must undo each other at every scale; the tolerance allows for rounding
        // in the multiply and divide.
        wb::Point p = b.toStage(b.toScreen({123, 45}).x, b.toScreen({123, 45}).y);
        EXPECT_NEAR(p.x, 123, 1e-9);
        EXPECT_NEAR(p.y, 45, 1e-9);
    }
}

// A 1600 x 480 window: the stage sits at x 400..1200; presses in the bars never reach the game.
TEST(Letterbox, PressesMapToTheStageAndTheBarsAreIgnored) {
    wb::Library lib;
    lib.loadJsonText(R"({"symbols": {}})", "inline.json");
    wb::Runtime rt(lib, std::make_unique<wb::NullMixer>());
    rt.trace().setEcho(false);
    Letterbox b = Letterbox::fit(1600, 480);
    struct Case {
        double wx, wy;
        bool onStage;
        double sx, sy;
    };
    // At scale 1 with a 400 offset, stage x is wx - 400: 1199 gives 799, the last column, while
    // 399 gives -1 and 1201 gives 801, both in the bars.
    const Case cases[] = {
        {400, 0, true, 0, 0},     {1199, 479, true, 799, 479}, {800, 240, true, 400, 240},
        {399, 240, false, -1, 240}, {1201, 240, false, 801, 240}, {100, 100, false, -300, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.wx) + "," + std::to_string(c.wy));
        // All cases share one runtime, so this resets the last press; otherwise a bar case would
        // see the point of the case before it.
        rt.press(1, 1);  // a known last press
        // The mapped point is returned even for a press in the bars, so the return value alone
        // does not tell whether the runtime was pressed.
        wb::Point p = wb::desktop::pressAt(rt, b, c.wx, c.wy);
        EXPECT_DOUBLE_EQ(p.x, c.sx);
        EXPECT_DOUBLE_EQ(p.y, c.sy);
        wb::Point last = rt.lastPress();
        if (c.onStage) {
            EXPECT_DOUBLE_EQ(last.x, c.sx);
            EXPECT_DOUBLE_EQ(last.y, c.sy);
        } else {
            EXPECT_DOUBLE_EQ(last.x, 1) << "the runtime saw no press";
            EXPECT_DOUBLE_EQ(last.y, 1);
        }
    }
}

TEST(Tilt, KeysControllerAndSensorGiveTheReading) {
    struct Case {
        const char* what;
        wb::desktop::TiltSources s;
        double x;
        bool hand;  // a hand on the controls: overrides the game's own steering
    };
    // Steering to the right gives a negative x and full steering is 0.5, so a scripted -1 (left)
    // reads as +0.5.
    wb::desktop::TiltSources right, left, both, pad, stickHalf, stickDead, sensorOnly, keyOverSensor, stickAndKey,
        scriptedLeft;
    scriptedLeft.scripted = -1;
    right.rightKey = true;
    left.leftKey = true;
    both.leftKey = both.rightKey = true;
    pad.padRight = true;
    // This is -0.625. Past the 0.25 dead zone the rest is stretched to the full range: (0.625 -
    // 0.25) / 0.75 = 0.5, which reads as x = 0.25.
    stickHalf.stickX = -(0.25 + 0.75 / 2);  // half way from the dead zone to full left
    stickDead.stickX = 0.2;
    sensorOnly.sensor = wb::AccelReading{0.3, 0.1, -0.9};
    keyOverSensor = sensorOnly;
    keyOverSensor.leftKey = true;
    stickAndKey.rightKey = true;
    stickAndKey.stickX = 1;
    // Both keys cancel to 0 yet still count as a hand on the controls. Key and stick together
    // would add up to 2, but are held to 1, hence -0.5. A sensor alone is not a hand.
    const Case cases[] = {
        {"none", {}, 0, false},           {"right", right, -0.5, true},  {"left", left, 0.5, true},
        {"both keys", both, 0, true},     {"d-pad", pad, -0.5, true},    {"stick", stickHalf, 0.25, true},
        {"dead zone", stickDead, 0, false}, {"sensor", sensorOnly, 0.3, false}, {"key wins", keyOverSensor, 0.5, true},
        {"clamped", stickAndKey, -0.5, true},  {"scripted", scriptedLeft, 0.5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(wb::desktop::steeredByHand(c.s), c.hand);
        wb::AccelReading r = wb::desktop::tiltReading(c.s);
        EXPECT_NEAR(r.x, c.x, 1e-9);
        // True only where the sensor supplies the reading. With a key held over the sensor, x is
        // 0.5 rather than 0.3, and the sensor's y and z must be gone too: the else branch expects
        // 0 and -1.
        if (c.s.sensor && c.x == c.s.sensor->x) {
            EXPECT_DOUBLE_EQ(r.z, -0.9);
        } else {
            EXPECT_DOUBLE_EQ(r.y, 0);
            EXPECT_DOUBLE_EQ(r.z, -1);
        }
    }
    // The sensor reports m/s², so the conversion divides by standard gravity and flips the sign:
    // 9.80665 up becomes -1.
    const float resting[3] = {0, 0, 9.80665f};  // SDL: face up, the z axis points up
    EXPECT_NEAR(wb::desktop::fromSensor(resting).z, -1, 1e-6);
}

TEST(Options, ParsesTheDesktopsOwnAndTheAppsOptions) {
    // An empty value name makes an option a plain flag, as with --autoplay; --label takes a value.
    std::vector<wb::desktop::OptionSpec> extra = {{"--label", "NAME", "start at a label"}, {"--autoplay", "", "plays"}};
    // A value may follow as the next argument or after an equals sign; both forms are mixed here.
    auto o = wb::desktop::parseOptions({"--headless", "--run-for", "2.5", "--seed=7", "--screenshot", "a.png",
                                        "--dump-tree", "t.json", "--show", "CatMc", "--assets", "/x",
                                        "--no-accelerometer", "--label", "play", "--autoplay"},
                                       extra);
    EXPECT_TRUE(o.headless);
    EXPECT_DOUBLE_EQ(*o.runForSeconds, 2.5);
    EXPECT_EQ(*o.seed, 7u);
    EXPECT_EQ(o.screenshotPath, "a.png");
    EXPECT_EQ(o.dumpTreePath, "t.json");
    EXPECT_EQ(o.showSymbol, "CatMc");
    EXPECT_EQ(o.assetDir, "/x");
    EXPECT_FALSE(o.accelerometer);
    EXPECT_EQ(o.value("--label"), "play");
    EXPECT_TRUE(o.has("--autoplay"));
    EXPECT_FALSE(wb::desktop::parseOptions({}, extra).has("--autoplay"));

    // In order: unknown option, stray word, missing value, negative, not a number, NaN, fractional
    // seed, seed too large for 64 bits, value given to a flag, empty value, repeated option, and
    // an app option without its value.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},           {"stray"},           {"--run-for"},          {"--run-for", "-1"},
        {"--run-for", "abc"},  {"--run-for", "nan"}, {"--seed", "1.5"},      {"--seed", "99999999999999999999999"},
        {"--headless=yes"},    {"--screenshot="},    {"--seed", "1", "--seed", "2"}, {"--label"},
    };
    for (auto& args : bad) {
        std::string line;
        for (auto& a : args) line += a + " ";
        EXPECT_THROW(wb::desktop::parseOptions(args, extra), wb::desktop::UsageError) << line;
    }
    EXPECT_NE(wb::desktop::usageText("whiskerbop", extra).find("--label NAME"), std::string::npos);

    // An app option with a check of its value: what the check refuses is a usage error.
    extra.push_back({"--level", "N", "a level from 1 to 3", [](const std::string& v) {
                         if (v != "1" && v != "2" && v != "3") throw wb::desktop::UsageError("--level is 1 to 3");
                     }});
    EXPECT_EQ(wb::desktop::parseOptions({"--level", "2"}, extra).value("--level"), "2");
    EXPECT_THROW(wb::desktop::parseOptions({"--level=4"}, extra), wb::desktop::UsageError);
}

// Scripted input: --press and --tilt add up and come in time order; a value that is not exactly
// the numbers asked for is refused.
TEST(Options, ScriptedPressesAndTiltsAddUpInTimeOrder) {
    // Unlike --seed, these two may be repeated. Both are given latest first, so the order checked
    // below comes from sorting by time.
    auto o = wb::desktop::parseOptions({"--press", "2.5,400,240", "--tilt=3,-1", "--press", "1,10.5,20", "--tilt", "0,0.25"});
    ASSERT_EQ(o.presses.size(), 2u);
    EXPECT_DOUBLE_EQ(o.presses[0].t, 1);
    EXPECT_DOUBLE_EQ(o.presses[0].x, 10.5);
    EXPECT_DOUBLE_EQ(o.presses[0].y, 20);
    EXPECT_DOUBLE_EQ(o.presses[1].t, 2.5);
    ASSERT_EQ(o.tilts.size(), 2u);
    EXPECT_DOUBLE_EQ(o.tilts[0].v, 0.25);
    EXPECT_DOUBLE_EQ(o.tilts[1].v, -1);
    // The rows cover too few and too many numbers, a negative time, an empty field, text, NaN,
    // infinity and a tilt outside -1 to 1; the bound -1 itself was accepted above.
    for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
             {"--press", "1,2"}, {"--press", "1,2,3,4"}, {"--press", "-1,2,3"}, {"--press", "1,,3"}, {"--press", "1,x,3"},
             {"--press", "1,nan,3"}, {"--tilt", "1"}, {"--tilt", "1,2"}, {"--tilt", "1,-1.5"}, {"--tilt", "inf,0"}}) {
        EXPECT_THROW(wb::desktop::parseOptions(args), wb::desktop::UsageError) << args[0] << " " << args[1];
    }
    std::string help = wb::desktop::usageText("whiskerbop");
    EXPECT_NE(help.find("--press T,X,Y"), std::string::npos);
    EXPECT_NE(help.find("--tilt T,V"), std::string::npos);
}
