/*
 * Plays a stage number in which three performers share one set of frame scripts and differ only in
 * their spec. The run-in ends in arrived(), a timed wait leads on to the sway, and a count of
 * centre passes leads to the exit. Each performer spawns its own spotlight, pulls it along through
 * a frame handler and sends it to its end frame once it has left the stage itself.
 */
#include "idol_star.h"

#include <cmath>

#include "engine/library.h"

namespace wb {

IdolStarPerformer::IdolStarPerformer(const ClipInit& init, PerformerSpec numbers) : AttackClip(init), spec_(numbers) {
    setEndFrames({{spec_.figure, "9"}});
    script("1", &IdolStarPerformer::frame1);
    script("2", &IdolStarPerformer::frame2);
    script("3", &IdolStarPerformer::frame3);
    script("4", &IdolStarPerformer::frame4);
}

void IdolStarPerformer::frame1() {
    stop();
    takeOwner();
    tween({.x = spec_.stageX, .time = 0.3, .delay = spec_.startDelay, .transition = Curve::Linear,
           .onComplete = cb(this, &IdolStarPerformer::arrived)});
    if (spec_.flowers)
        if (Clip* s = screenClip()) flowerShower.start(*this, *s);
}

void IdolStarPerformer::arrived() {
    if (Clip* f = figure()) f->gotoAndStop("9");
    gotoAndStop("2");
}

// The spotlight lies behind the clip that was just behind the performer when it was made.
void IdolStarPerformer::frame2() {
    stop();
    auto light = spawn("IdolStarLightMc");
    light->x = x;
    light->y = y;
    light->alpha = 0.8;
    placeNear(light, -1);
    mc1 = light;
    addFrameHandler(this, &IdolStarPerformer::follow);
    // The wait evens out the staggered entries: delay, 0.3 s run and wait add up to 2.1 s for each
    // performer (0 + 0.3 + 1.8, 0.6 + 0.3 + 1.2, 1.2 + 0.3 + 0.6), so the sways start together.
    callLater(*this, spec_.wait, cb(this, [this] { gotoAndStop("3"); }));
}

void IdolStarPerformer::follow() {
    if (Clip* light = mc1.get()) light->x = x;
}

void IdolStarPerformer::frame3() {
    stop();
    swing = Sway{.base = static_cast<double>(static_cast<int>(x)), .amplitude = kAmp, .phase = 0, .step = -kPhaseStep};
    i = 0;
    addFrameHandler(this, &IdolStarPerformer::sway);
}

// The ends of the sway are reached exactly at phases -90, -270, -450 ... degrees.
void IdolStarPerformer::sway() {
    x = swing.valueExactEnds();
    swing.advance();
    if (Clip* f = figure()) {
        // Comparing with == relies on valueExactEnds() giving the end values themselves. The step
        // must also divide 90: at 9 degrees a frame an end is met after 10 steps, never skipped.
        if (x == swing.base - swing.amplitude) f->gotoAndStop("2");
        else if (x == swing.base + swing.amplitude) f->gotoAndStop("1");
    }
    // The first frame, at phase 0, already counts as a pass; the next ones follow every 180 / 9 =
    // 20 frames. One step off the centre x is already about 7 away (45 * sin 9), so no pass counts
    // twice.
    if (x > swing.base - 1 && x < swing.base + 1) ++i;
    follow();  // the spotlight moves in the same frame, not one behind
    // The count stays at eight or more during the extra sway, so without ending_ every further
    // frame would schedule another swayEnds().
    if (i >= kPasses && !ending_) {
        ending_ = true;
        if (spec_.swayOn <= 0) swayEnds();
        else callLater(*this, spec_.swayOn, cb(this, &IdolStarPerformer::swayEnds));
    }
}

void IdolStarPerformer::swayEnds() {
    removeFrameHandler(this, &IdolStarPerformer::sway);
    gotoAndStop("4");
}

void IdolStarPerformer::frame4() {
    stop();
    flowerShower.stop();
    jumpSound = runtime().makeSound("JumpSound");
    jumpSound.play();
    Clip* light = mc1.get();
    // The spotlight still follows during the exit, so its width is added to the distance; without
    // a light the performer just goes 800 further.
    double w = light ? light->width() : 0;
    tween({.x = 800 + w + x, .time = 0.6, .transition = Curve::EaseInBack, .onComplete = cb(this, &IdolStarPerformer::exitEnded)});
}

void IdolStarPerformer::exitEnded() {
    removeFrameHandler(this, &IdolStarPerformer::follow);
    if (Clip* light = mc1.get()) light->gotoAndStop("4");
    finish();
}

void IdolStarPerformer::released() {
    // Covers a performer that is taken away before frame4() could stop the shower.
    flowerShower.stop();
    mc1.reset();
    jumpSound = Sound();
}

IdolStarMc::IdolStarMc(const ClipInit& init)
    : IdolStarPerformer(init, {.figure = "minicatMc", .stageX = 600, .startDelay = 0, .wait = 1.8, .swayOn = 0, .flowers = true}) {}
IdolStarMouseMc::IdolStarMouseMc(const ClipInit& init)
    : IdolStarPerformer(init, {.figure = "mouseMc", .stageX = 400, .startDelay = 0.6, .wait = 1.2, .swayOn = 0.4}) {}
IdolStarMc2::IdolStarMc2(const ClipInit& init)
    : IdolStarPerformer(init, {.figure = "minicatMc", .stageX = 200, .startDelay = 1.2, .wait = 0.6, .swayOn = 0.8}) {}

// ---- spotlight

IdolStarLightMc::IdolStarLightMc(const ClipInit& init) : AttackClip(init) {
    script("1", &IdolStarLightMc::frame1);
    script("3", &IdolStarLightMc::frame3);
    script("4", &IdolStarLightMc::frame4);
}

void IdolStarLightMc::frame1() {
    takeOwner();
    timeUp = 0;
    // Only the flag changes here: frame3() reads it when the loop next comes round, and the clip
    // stays until its performer sends it to "4".
    callLater(*this, 11, cb(this, [this] { timeUp = 1; }));
}

// While active the beam flickers between its frames "2" and "3"; then it holds "3".
void IdolStarLightMc::frame3() {
    stop();
    if (timeUp == 0) gotoAndPlay("2");
}

void IdolStarLightMc::frame4() {
    stop();
    finish();
}

IdolStarStarMc::IdolStarStarMc(const ClipInit& init) : AttackProp(init, PropSlide{.axis = PropSlide::Axis::Y, .in = 0}) {}

WB_REGISTER_CLIP(IdolStarMc);
WB_REGISTER_CLIP(IdolStarMouseMc);
WB_REGISTER_CLIP(IdolStarMc2);
WB_REGISTER_CLIP(IdolStarLightMc);
WB_REGISTER_CLIP(IdolStarStarMc);

}  // namespace wb
