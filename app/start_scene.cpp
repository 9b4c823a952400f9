#include "start_scene.h"

#include "engine/library.h"
#include "engine/timer.h"

namespace {

// The demo's symbols, in the library's own format, in the house palette.
const char* kDemoSymbols = R"({"symbols": {
  "DemoSceneMc": {"children": [
    {"symbol": "DemoSkyMc", "name": "sky"},
    {"symbol": "DemoShadowMc", "name": "shadow", "x": 560, "y": 468},
    {"symbol": "DemoStarMc", "name": "star", "x": 190, "y": 250},
    {"symbol": "DemoBallMc", "name": "ball", "x": 560, "y": 438},
    {"symbol": "DemoTitleMc", "name": "title", "x": 400, "y": 70}]},
  "DemoSkyMc": {"art": [{"shapes": [
    {"rect": [0, 0, 800, 260], "fill": "#9ED8FF"},
    {"rect": [0, 260, 800, 208], "fill": "#D2F0FF"},
    {"rect": [0, 468, 800, 12], "fill": "#86CF72"},
    {"rect": [0, 466, 800, 4], "fill": "#5FA64F"}]}]},
  "DemoShadowMc": {"art": [{"shapes": [{"ellipse": [0, 0, 34, 7], "fill": "#000000@0.15"}]}]},
  "DemoBallMc": {"art": [{"shapes": [
    {"ellipse": [0, 0, 30, 30], "fill": "#F4A340", "stroke": "#3B2A20", "sw": 3},
    {"ellipse": [-9, -10, 8, 6], "fill": "#FFF7EA"}]}]},
  "DemoStarMc": {"art": [{"shapes": [{"poly": [0, -60, 13, -20, 55, -19, 21, 6, 34, 47, 0, 22, -34, 47, -21, 6,
                                               -55, -19, -13, -20],
                                      "fill": "#FFD23F", "stroke": "#D9A400", "sw": 3}]}]},
  "DemoTitleMc": {"art": [{"shapes": [
    {"text": "WHISKER BOP", "at": [0, 0], "size": 60, "align": "center", "fill": "#FFFFFF", "stroke": "#3B2A20", "sw": 8},
    {"text": "the game is on its way", "at": [0, 78], "size": 20, "align": "center", "fill": "#3B2A20"}]}]}
}})";

constexpr double kFloor = 438, kTop = 250;

// Up and down for ever, on tweens guarded by the ball.
void bounce(wb::Clip& ball) {
    wb::TweenSpec up;
    up.y = kTop;
    up.time = 0.45;
    up.transition = "easeOutQuad";
    up.onComplete = wb::cb(&ball, [b = &ball] {
        wb::TweenSpec down;
        down.y = kFloor;
        down.time = 0.45;
        down.transition = "easeInQuad";
        down.onComplete = wb::cb(b, [b] { bounce(*b); });
        b->tween(std::move(down));
    });
    ball.tween(std::move(up));
}

void buildDemo(wb::Runtime& rt) {
    if (!rt.library().has("DemoSceneMc")) rt.library().loadJsonText(kDemoSymbols, "built-in demo scene");
    auto scene = rt.create("DemoSceneMc");
    rt.stage().addChild(scene);
    if (auto* ball = scene->childByName("ball")) bounce(*ball);
    if (auto* star = scene->childByName("star")) {
        auto spin = star->makeTimer(62, 0);
        spin->onTickFn(star, 0, [star] { star->setRotation(star->rotation() + 6); });
        spin->start();
    }
}

}  // namespace

void buildStartScene(wb::Runtime& rt, const wb::desktop::DesktopOptions& /*options*/) {
    if (rt.library().has("GameRoot")) {
        rt.stage().addChild(rt.create("GameRoot"));
        return;
    }
    buildDemo(rt);
}
