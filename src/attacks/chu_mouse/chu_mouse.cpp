#include "chu_mouse.h"

#include <cmath>

#include "engine/library.h"

namespace wb {

namespace {
// The glide off: 530 points to the right in 2 s, fading out over its last 0.3 s.
void glideAndFade(Clip& c, Callback faded) {
    c.tween({.x = c.x + 530, .time = 2, .transition = Curve::Linear});
    c.tween({.alpha = 0.0, .time = 0.3, .delay = 1.7, .transition = Curve::Linear, .onComplete = std::move(faded)});
}
}  // namespace

ChuMouseMc::ChuMouseMc(const ClipInit& init) : AttackClip(init) {
    script("1", &ChuMouseMc::frame1);
    script("3", &ChuMouseMc::frame3);
    script("4", &ChuMouseMc::frame4);
}

void ChuMouseMc::frame1() {
    startTimeUp(this, kLifetimeMs, &ChuMouseMc::lifetimeTick);
    tween({.x = 756.0, .time = 2, .transition = Curve::Linear});
    i = 0;
    remakeTimer(myTimer2, kStarMs, 0);
    myTimer2->onTick(this, &ChuMouseMc::starTick);
    myTimer2->start();
}

void ChuMouseMc::lifetimeTick() {
    timeUp = 1;
    gotoAndStop("4");
}

// The halves alternate, the upper first: y on a 6-point grid from 0 to 240, or 240 to 480. Each
// star lies in front of everything on the play screen and leaves at the end of its own flight.
void ChuMouseMc::starTick() {
    auto star = spawnAs<ChuMouseStarMc>("ChuMouseStarMc");
    double w = star->width();
    star->x = 800 + w / 2;
    star->y = 6 * std::ceil(runtime().random().next() * 40) + (i == 0 ? 0 : 240);
    i = i == 0 ? 1 : 0;
    if (!placeOnTop(star)) return;
    star->tweenThenLeave({.x = -w / 2, .time = 1.5, .transition = Curve::Linear});
}

// No star is made from here on; those in flight finish their flights.
void ChuMouseMc::frame4() {
    stop();
    if (myTimer2) myTimer2->removeTick(this, &ChuMouseMc::starTick);
    glideAndFade(*this, cb(this, [this] { finish(); }));
}

ChuMouseFormationCat::ChuMouseFormationCat(const ClipInit& init, FormationCatSpec numbers)
    : AttackProp(init, PropSlide{.axis = PropSlide::Axis::X, .in = numbers.place, .time = 2, .delay = numbers.delay},
                 numbers.lifetimeMs),
      spec_(numbers) { setEndFrames({{"miniCatMc", spec_.endFrame}}); }

void ChuMouseFormationCat::slideOut() {
    glideAndFade(*this, cb(this, [this] { slidOut(); }));
}

ChuMouseMIniCatMc::ChuMouseMIniCatMc(const ClipInit& init)
    : ChuMouseFormationCat(init, {.place = 642, .delay = 1, .lifetimeMs = 9000, .endFrame = "9"}) {}
ChuMouseMIniCatMc2::ChuMouseMIniCatMc2(const ClipInit& init)
    : ChuMouseFormationCat(init, {.place = 534, .delay = 2, .lifetimeMs = 10000, .endFrame = "8"}) {}

ChuMouseStarMc::ChuMouseStarMc(const ClipInit& init) : AttackClip(init) {
    script(7, &ChuMouseStarMc::loop);
    script("8", &ChuMouseStarMc::stop);
}

WB_REGISTER_CLIP(ChuMouseMc);
WB_REGISTER_CLIP(ChuMouseMIniCatMc);
WB_REGISTER_CLIP(ChuMouseMIniCatMc2);
WB_REGISTER_CLIP(ChuMouseStarMc);
WB_REGISTER_CLIP(ChuMouseMcAni_340);

}  // namespace wb
