/*
 * Moves clips on a sine: a prop's own y, a rider's inner figure, or a piece across its line of
 * drift. Each motion takes its base at the start; a frame handler then writes base plus swing and
 * advances the phase, so the first step has a swing of zero. The coordinate is written outright,
 * so anything else that moves it while the handler runs competes with it.
 */
#include "bobbing.h"

#include <cmath>

namespace wb {

BobbingProp::BobbingProp(const ClipInit& init, PropSlide slide, int lifetimeMs, BobSpec numbers)
    : AttackProp(init, slide, lifetimeMs), spec_(numbers) {}

void BobbingProp::setUp() {
    // setUp runs before slideIn, so this bob is centred on the y the prop has before it slides.
    if (!spec_.fromSlideInEnd) startBob();
}

void BobbingProp::slideIn() {
    if (!spec_.fromSlideInEnd) {
        AttackProp::slideIn();
        return;
    }
    Callback in = cb(this, [this] { startBob(); });
    if (slide().axis == PropSlide::Axis::X)
        tween({.x = slide().in, .time = slide().time, .transition = slide().inCurve, .onComplete = in});
    else
        tween({.y = slide().in, .time = slide().time, .transition = slide().inCurve, .onComplete = in});
}

void BobbingProp::slideOut() {
    // A bob kept on through the exit suits a slide along x; on y it and the tween would both set
    // the same value.
    if (spec_.stopsAtExit) removeFrameHandler(this, &BobbingProp::bobStep);
    AttackProp::slideOut();
}

void BobbingProp::startBob() {
    // The slide's callback must not hook a handler onto a clip whose movers have already been
    // stopped.
    if (finished()) return;
    bob = Sway{.base = y, .amplitude = spec_.amplitude, .phase = 0, .step = spec_.step};
    addFrameHandler(this, &BobbingProp::bobStep);
}

void BobbingProp::bobStep() {
    y = bob.value();
    bob.advance();
}

WaveRider::WaveRider(const ClipInit& init, ActorSpec numbers, BobSpec bob, int spawnMs, int spawns)
    : AttackActor(init, std::move(numbers)), bobSpec_(bob), spawnMs_(spawnMs), spawns_(spawns) {}

void WaveRider::setUp() {
    i = 0;
    remakeTimer(myTimer2, spawnMs_, spawns_);
    myTimer2->onTick(this, &WaveRider::spawnTick);
    myTimer2->start();
    Clip* figure = miniCatMc();
    nowY = figure ? figure->y : 0;
    bob = Sway{.base = 0, .amplitude = bobSpec_.amplitude, .phase = 0, .step = bobSpec_.step};
    addFrameHandler(this, &WaveRider::bobStep);
}

void WaveRider::bobStep() {
    // The figure is looked up every frame and may be absent; the phase advances all the same, so a
    // figure that returns joins the swing in step.
    if (Clip* figure = miniCatMc()) figure->y = nowY + figureOffset(bob.value());
    bob.advance();
}

void WaveRider::stopSpawning() {
    // Only the tick is unhooked here; the timer object is kept until released drops it.
    if (myTimer2) myTimer2->removeTick(this, &WaveRider::spawnTick);
}

void WaveRider::released() {
    myTimer2.reset();
    AttackActor::released();
}

DriftingPiece::DriftingPiece(const ClipInit& init, DriftSpec numbers) : AttackClip(init), spec_(numbers) {
    script("1", &DriftingPiece::frame1);
    script("2", &DriftingPiece::frame2);
}

void DriftingPiece::frame1() {
    stop();
    takeOwner();
    // A draw of 0.3 gives -1 and 0.7 gives 1; the sign turns the amplitude over, which decides the
    // side of the first swing.
    double side = std::floor(runtime().r() * 2) == 0 ? -1 : 1;
    double from = spec_.alongX ? y : x;
    // The cast cuts the fraction off, so a start of 123.7 sways around 123.
    sway = Sway{.base = static_cast<double>(static_cast<int>(from)),
                .amplitude = spec_.amplitude * side,
                .phase = 0,
                .step = static_cast<double>(spec_.phaseStep)};
    addFrameHandler(this, &DriftingPiece::drift);
}

void DriftingPiece::drift() {
    if (spec_.alongX) {
        x += spec_.step;
        y = sway.value();
    } else {
        y += spec_.step;
        x = sway.value();
    }
    sway.advance();
    if (gone() && currentFrameLabel() != "2") gotoAndStop("2");
}

void DriftingPiece::frame2() {
    stop();
    finish();
}

}  // namespace wb
