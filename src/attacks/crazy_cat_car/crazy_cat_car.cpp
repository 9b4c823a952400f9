#include "crazy_cat_car.h"

#include "engine/library.h"

namespace wb {

CrazyCatCarMc::CrazyCatCarMc(const ClipInit& init, bool left) : AttackActor(init, twinSpec(left)) {}

void CrazyCatCarMc::pose() {
    if (Clip* d = miniCatMc()) d->gotoAndStop(muki == 1 ? "1" : "2");
}

// A goal equal to the present x counts as a move to the left.
void CrazyCatCarMc::face(int goal) {
    AttackActor::face(goal);
    pose();
}

void CrazyCatCarMc::startExit() {
    muki = numbers().exitSide;
    pose();
    AttackActor::startExit();
}

CrazyCatCarSpringUp::CrazyCatCarSpringUp(const ClipInit& init, std::vector<double> holds)
    : InnerClip(init), holds_(std::move(holds)) {
    script("1", &CrazyCatCarSpringUp::frame1);
    script("2", &CrazyCatCarSpringUp::frame2);
    script("3", &CrazyCatCarSpringUp::frame3);
    script("4", &CrazyCatCarSpringUp::frame4);
}

void CrazyCatCarSpringUp::frame1() {
    startTimeUp(this, attack::kActorLifetimeMs);
    moveTimeList = ShuffleBag<double>(holds_, ShuffleBag<double>::Refill::Whole);
    if (Clip* s = shotMc()) s->visible = false;
}

void CrazyCatCarSpringUp::frame2() { moveTime = moveTimeList.draw(runtime().random()); }

void CrazyCatCarSpringUp::frame3() {
    stop();
    if (Clip* s = shotMc()) s->visible = true;
    tween({.y = kUpY, .time = 0.2, .transition = Curve::EaseOutBounce});
    callLater(*this, moveTime, cb(this, &CrazyCatCarSpringUp::holdEnded));
    tween({.y = kRestY, .time = 0.3, .delay = moveTime, .onComplete = cb(this, &CrazyCatCarSpringUp::sunk)});
}

void CrazyCatCarSpringUp::holdEnded() {
    if (timeUp == 0)
        if (Clip* s = shotMc()) s->visible = false;
}

// Once its own lifetime is over it stays low.
void CrazyCatCarSpringUp::sunk() {
    if (timeUp == 0) gotoAndPlay("2");
}

// Its detectors and its picture stop; one frame later it leaves the car.
void CrazyCatCarSpringUp::frame4() {
    stop();
    if (Clip* s = shotMc()) s->gotoAndStop("4");
    finish();
}

WB_REGISTER_CLIP(CrazyCatCarMcL);
WB_REGISTER_CLIP(CrazyCatCarMcR);
WB_REGISTER_CLIP(CrazyCatCarMcLAni2_215);
WB_REGISTER_CLIP(CrazyCatCarMcRAni2_219);

}  // namespace wb
