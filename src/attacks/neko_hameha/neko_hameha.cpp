/*
 * Drives the beam cat by a chain of callbacks: each tween or delay starts the next step when it
 * ends, and the frame scripts split the course into flight, beam and exit. The lifetime timer runs
 * beside this chain and can move the clip on early, so the callbacks first check the frame they
 * belong to. The cat's timeUp and the beam's end() both serve to stop the beam's detectors.
 */
#include "neko_hameha.h"

#include "engine/library.h"

namespace wb {

NekoHamehaMiniCatMc::NekoHamehaMiniCatMc(const ClipInit& init) : AttackClip(init) {
    script("1", &NekoHamehaMiniCatMc::frame1);
    script("2", &NekoHamehaMiniCatMc::frame2);
    script("3", &NekoHamehaMiniCatMc::frame3);
}

void NekoHamehaMiniCatMc::frame1() {
    stop();
    startTimeUp(this, attack::kActorLifetimeMs, &NekoHamehaMiniCatMc::lifetimeTick);
    scaleX = 1;
    tween({.x = 692, .time = 1.5, .transition = Curve::Linear, .onComplete = cb(this, &NekoHamehaMiniCatMc::flownAcross)});
}

// Each step of the course goes on only while the clip is still where that step left it.
void NekoHamehaMiniCatMc::flownAcross() {
    if (!on("1")) return;
    scaleX = -1;
    tween({.x = 108, .time = 1.5, .transition = Curve::Linear, .onComplete = cb(this, &NekoHamehaMiniCatMc::flownBack)});
}

void NekoHamehaMiniCatMc::flownBack() {
    if (!on("1")) return;
    scaleX = 1;
    callLater(*this, 0.3, cb(this, &NekoHamehaMiniCatMc::toBeam));
}

void NekoHamehaMiniCatMc::toBeam() {
    if (!on("1")) return;
    // Parked at y 9999, the cat's own area can't score while the beam does; frame3 puts it back.
    if (Clip* h = hitMc()) h->y = kParkY;
    gotoAndStop("2");
}

void NekoHamehaMiniCatMc::frame2() {
    stop();
    nekohamehaSound = runtime().makeSound("NekohamehaSound");
    nekohamehaSound.play();
    Clip* beam = shotMc();
    if (!beam) return;
    beam->tween({.x = 750, .time = 0.5, .delay = 0.2, .transition = Curve::Linear});
    // Both delays count from entry to this frame, so the fade starts at 7.2 s and beamFaded runs
    // at 7.7 s.
    beam->tween({.alpha = 0, .scaleY = 0, .time = 0.5, .delay = 7.2, .transition = Curve::Linear,
                 .onComplete = cb(this, &NekoHamehaMiniCatMc::beamFaded)});
}

void NekoHamehaMiniCatMc::beamFaded() {
    if (!on("2")) return;
    if (auto* beam = child<NekoHamehaMc_310>("shotMc")) beam->end();
    gotoAndStop("3");
}

void NekoHamehaMiniCatMc::frame3() {
    stop();
    // Drops tweens still pending on the cat, so none competes with the exit for x.
    cancelTweens();
    if (Clip* h = hitMc()) h->y = kHitY;
    scaleX = 1;
    // The goal is relative to the present x: from 108, with a width of 100, it is 1008.
    tween({.x = x + 800 + width(), .time = attack::kExitTime, .transition = attack::kExitCurve,
           .onComplete = cb(this, [this] { finish(); })});
}

// The tick steps the clip one frame on: on its last frame that changes nothing; on the beam frame
// it starts the exit at once.
void NekoHamehaMiniCatMc::lifetimeTick() {
    // Set before the frame changes, because the beam's detectors poll it.
    timeUp = 1;
    if (!finished()) nextFrame();
}

NekoHamehaMc_310::NekoHamehaMc_310(const ClipInit& init) : InnerClip(init) { script(1, &NekoHamehaMc_310::frame1); }

void NekoHamehaMc_310::frame1() {
    stop();
    takeOwner();
}

void NekoHamehaMc_310::end() {
    endHitAreas();
    if (Clip* inner = childByName("shotMc")) inner->gotoAndStop("4");
}

namespace {

ActorSpec hamehaMouse() {
    ActorSpec s;
    s.fullBag = true;
    s.refill = {0.5, 0.6, 0.7};
    s.startDelay = 0.5;
    s.endFrames = {{"mouseMc", "4"}};
    return s;
}

}  // namespace

NekoHamehaMouseMc::NekoHamehaMouseMc(const ClipInit& init) : AttackActor(init, hamehaMouse()) {}

WB_REGISTER_CLIP(NekoHamehaMiniCatMc);
WB_REGISTER_CLIP(NekoHamehaMc_310);
WB_REGISTER_CLIP(NekoHamehaMouseMc);
WB_REGISTER_CLIP(NekoHamehaBackMc);

}  // namespace wb
