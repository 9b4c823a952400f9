#include "flappy_cat.h"

#include "engine/library.h"

namespace wb {

FlappyCatMc::FlappyCatMc(const ClipInit& init) : AttackClip(init) {
    setEndFrames({{"miniCatMc", "5"}});
    script("1", &FlappyCatMc::frame1);
    script("2", &FlappyCatMc::frame2);
    script("3", &FlappyCatMc::frame3);
    script("4", &FlappyCatMc::frame4);
}

// The crossing is one 12 s tween; the flap runs from the next frame event on.
void FlappyCatMc::frame1() {
    startTimeUp(this, attack::kActorLifetimeMs);
    moveTimeList = ShuffleBag<double>::withOpening(0.5, {0.5});
    dy = -12;
    i = 0;
    tween({.x = 800 + width() / 2, .time = kCrossingTime, .transition = Curve::Linear, .onComplete = cb(this, &FlappyCatMc::crossed)});
    addFrameHandler(this, &FlappyCatMc::flap);
}


// The bounce reverses dy after it was raised in the same frame event, so the cat rests two frame
// events on the floor line and leaves it with dy -12.
void FlappyCatMc::flap() {
    dy += 2;
    y += dy;
    ++i;
    if (i > 10 && y > kFloorY) {
        y = kFloorY;
        dy = -dy;
    }
}

void FlappyCatMc::frame2() { moveTime = moveTimeList.draw(runtime().random()); }

void FlappyCatMc::frame3() {
    stop();
    callLater(*this, moveTime, cb(this, [this] { pollLoop(*this, *this); }));
}

// The cat ends once it has reached its frame "4" and its crossing is over, whichever comes last.
void FlappyCatMc::frame4() {
    stop();
    endIfDone();
}

void FlappyCatMc::crossed() {
    crossed_ = true;
    endIfDone();
}

void FlappyCatMc::endIfDone() {
    if (crossed_ && currentFrameLabel() == "4") finish();
}

namespace {
ActorSpec pipe(bool left) {
    ActorSpec s = twinSpec(left);
    s.turns = false;
    return s;
}
}  // namespace

PipeMinicatMc::PipeMinicatMc(const ClipInit& init) : AttackActor(init, pipe(true)) {}
PipeMouseMc::PipeMouseMc(const ClipInit& init) : AttackActor(init, pipe(false)) {}

WB_REGISTER_CLIP(FlappyCatMc);
WB_REGISTER_CLIP(PipeMinicatMc);
WB_REGISTER_CLIP(PipeMouseMc);

}  // namespace wb
