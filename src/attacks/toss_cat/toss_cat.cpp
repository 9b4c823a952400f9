/*
 * Runs three props side by side, each a small state machine whose frame labels are its states and
 * whose delayed calls and tween callbacks make the moves between them. The table loops between "2"
 * and "3" and spawns a cat on each pass; the fan and the trash can loop from "2" to "3" and back.
 * The props share no state, and each handles the end of its lifetime in its own way.
 */
#include "toss_cat.h"

#include "engine/library.h"

namespace wb {

// ---- table

TossCatTableMc::TossCatTableMc(const ClipInit& init)
    : AttackProp(init, PropSlide{.axis = PropSlide::Axis::Y, .in = 480}, attack::kPropLifetimeMs, "4") {
    script("2", &TossCatTableMc::frame2);
    script("3", &TossCatTableMc::frame3);
}

// The first toss comes 0.5 + 0.3 = 0.8 s after this call and the others every 0.3 + 1 = 1.3 s, so
// the ninth falls at 0.8 + 8 * 1.3 = 11.2 s.
void TossCatTableMc::setUp() {
    i = 0;
    callLater(*this, 0.5, cb(this, [this] { gotoAndStop("2"); }));
}

void TossCatTableMc::frame2() {
    stop();
    callLater(*this, 0.3, cb(this, [this] { gotoAndStop("3"); }));
}

// Directly in front of the table.
void TossCatTableMc::frame3() {
    stop();
    auto cat = spawn("TossCatMc");
    cat->x = 350.5;
    cat->y = 363;
    placeNear(cat, 1);
    mc1 = cat;
    callLater(*this, 1, cb(this, &TossCatTableMc::tossed));
}

// Nine tosses; after the ninth the table stays on its toss pose.
void TossCatTableMc::tossed() {
    // The count rises a second after the toss, not with it, so i is still 8 when the ninth cat
    // appears.
    ++i;
    if (i <= kTosses - 1) gotoAndStop("2");
}

void TossCatTableMc::slideOut() {
    // This has to come before the base call, since cancelling afterwards would also stop the slide
    // that call starts.
    cancelTweens();  // the callback pending from the last toss never fires
    AttackProp::slideOut();
}

// ---- tossed cat

void TossCatMc::startFlight() {
    scaleX = scaleY = 1.5;
    tween({.scaleX = 1, .scaleY = 1, .rotation = 1080, .time = 2, .transition = Curve::Linear});
    jumpSound = runtime().makeSound("JumpSound");
    jumpSound.play();
    // The speed grows by 6 across and 3 down each frame. The cat moves left for 6 frames, 126
    // points in all, and is back at its starting x after 13; it climbs for 11 frames, 198 points,
    // from y 363 to 165.
    dx = -36;
    dy = -33;
    addFrameHandler(this, &TossCatMc::step);
}

// Position first; out once past the right edge by its current width.
void TossCatMc::step() {
    x += dx;
    y += dy;
    dx += 6;
    dy += 3;
    // The width shrinks with the scale tween, so the limit moves too. At a width of 100 the cat is
    // at 854.5 after 21 frames and ends on the 22nd, at 944.5.
    if (x > 800 + width()) flightEnded();
}

// ---- fan

TossCatFanMc::TossCatFanMc(const ClipInit& init) : AttackClip(init) {
    script("1", &TossCatFanMc::frame1);
    script("2", &TossCatFanMc::frame2);
    script("3", &TossCatFanMc::frame3);
    script("4", &TossCatFanMc::frame4);
}

void TossCatFanMc::frame1() {
    stop();
    startTimeUp(this, attack::kPropLifetimeMs, &TossCatFanMc::lifetimeTick);
    tween({.x = 30, .time = attack::kPropSlide, .transition = Curve::Linear});
    moveXList = ShuffleBag<int>({0, 30, 60}, ShuffleBag<int>::Refill::Whole);
    callLater(*this, 0.5, cb(this, [this] { gotoAndPlay("2"); }));
}

void TossCatFanMc::lifetimeTick() {
    timeUp = 1;
    gotoAndStop("4");
}

// There is no stop here, so the clip plays on into "3" with the new height; each pass through "2"
// draws once.
void TossCatFanMc::frame2() { moveX = moveXList.draw(runtime().random()); }

void TossCatFanMc::frame3() {
    stop();
    if (Clip* head = fanMc())
        head->tween({.y = static_cast<double>(moveX), .time = 0.3, .delay = 1, .transition = Curve::EaseOutBounce,
                     .onComplete = cb(this, &TossCatFanMc::headMoved)});
}

// A gust on top of the play screen at the fan head's height; after the fan's time, nothing.
void TossCatFanMc::headMoved() {
    // The tween belongs to the head, so it can complete after the fan has gone to "4". Without
    // this test the jump to "2" below would pull the fan out of its exit.
    if (timeUp != 0) return;
    auto wind = spawn("TossCatWindMc");
    wind->x = x + 153;
    // moveX is the head's y inside the fan, hence the sum: a draw of 30 puts the gust 207 above
    // the fan's own y.
    wind->y = y - 237 + moveX;
    placeOnTop(wind);
    gotoAndPlay("2");
}

void TossCatFanMc::frame4() {
    stop();
    tween({.x = -width(), .time = attack::kPropSlide, .transition = Curve::Linear, .onComplete = cb(this, [this] {
               if (Clip* head = fanMc()) head->gotoAndStop("5");
               finish();
           })});
}

// ---- wind

void TossCatWindMc::startFlight() {
    tween({.x = x + 180, .alpha = 0, .time = 1, .transition = Curve::Linear, .onComplete = cb(this, [this] { flightEnded(); })});
}

// ---- trash can

TossCatTrashMc::TossCatTrashMc(const ClipInit& init) : AttackClip(init) {
    script("1", &TossCatTrashMc::frame1);
    script("3", &TossCatTrashMc::frame3);
    script("4", &TossCatTrashMc::frame4);
}

void TossCatTrashMc::frame1() {
    stop();
    // No callback is given, unlike the fan's: frame3 reads timeUp at the start of a cycle, so the
    // mouse is never cut off halfway.
    startTimeUp(this, attack::kPropLifetimeMs);
    if (Clip* m = mouseMc()) m->y = 72;
    tween({.x = 722, .time = attack::kPropSlide, .transition = Curve::Linear, .onComplete = cb(this, [this] { gotoAndPlay("2"); })});
}

void TossCatTrashMc::frame3() {
    stop();
    if (timeUp != 0) {
        gotoAndStop("4");
        return;
    }
    Clip* m = mouseMc();
    if (!m) return;
    // Both tweens move the same y, so their delays keep them apart: up from 1.5 to 2 s, down from
    // 3.5 to 4 s, and the second one's end starts the next cycle.
    m->tween({.y = 0, .time = 0.5, .delay = 1.5, .transition = Curve::EaseOutBack});
    m->tween({.y = 72, .time = 0.5, .delay = 3.5, .transition = Curve::Linear, .onComplete = cb(this, [this] { gotoAndPlay("2"); })});
}

void TossCatTrashMc::frame4() {
    stop();
    tween({.x = 800 + width(), .time = attack::kPropSlide, .transition = Curve::Linear, .onComplete = cb(this, [this] { finish(); })});
}

WB_REGISTER_CLIP(TossCatTableMc);
WB_REGISTER_CLIP(TossCatMc);
WB_REGISTER_CLIP(TossCatFanMc);
WB_REGISTER_CLIP(TossCatWindMc);
WB_REGISTER_CLIP(TossCatTrashMc);

}  // namespace wb
