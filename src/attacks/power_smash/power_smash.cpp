#include "power_smash.h"

#include "engine/library.h"

namespace wb {

namespace {
constexpr double kBounceLine = 339;
constexpr double kRateStart = 0.1, kRateStep = 0.05, kRateLocked = 0.7;
constexpr double kEps = 1e-9;

// The sweep: from side to side between 36 and 764, then off to the right; the last leg has no
// end of its own (the ball's lifetime always ends it first).
struct Leg {
    double x, time;
};
constexpr Leg kSweep[] = {{764, 1.4}, {36, 1.6}, {764, 1.6}, {36, 1.6}, {764, 1.6}, {36, 1.6}, {944, 1.8}};
constexpr int kLegs = sizeof(kSweep) / sizeof(kSweep[0]);
}  // namespace

// ---- the cat

PowerSmashMiniCatMc::PowerSmashMiniCatMc(const ClipInit& init) : AttackClip(init) {
    script("1", &PowerSmashMiniCatMc::frame1);
    script("2", &PowerSmashMiniCatMc::frame2);
    script("3", &PowerSmashMiniCatMc::frame3);
    script("4", &PowerSmashMiniCatMc::frame4);
    script("5", &PowerSmashMiniCatMc::frame5);
}

void PowerSmashMiniCatMc::frame1() {
    stop();
    startTimeUp(this, attack::kActorLifetimeMs, &PowerSmashMiniCatMc::lifetimeTick);
    auto ball = spawn("PowerSmashBallMc");
    ball->x = -ball->width();
    ball->y = 411;  // 480 - 480/40 - 57
    placeAtAnchor(ball, Anchor::Ground, 2);
    mc1 = ball;
    tween({.x = 66, .time = 0.3, .transition = Curve::Linear});
    callLater(*this, 0.8, cb(this, [this] { gotoAndStop("2"); }));
}

void PowerSmashMiniCatMc::lifetimeTick() {
    timeUp = 1;
    gotoAndStop("5");
}

void PowerSmashMiniCatMc::frame2() {
    stop();
    callLater(*this, 0.1, cb(this, [this] { gotoAndStop("3"); }));
}

void PowerSmashMiniCatMc::frame3() {
    stop();
    auto text = spawn("PowerSmashTextMc");
    text->x = 400;
    text->y = 105;
    placeOnTop(text);
    mc2 = text;
    auto board = spawn("PowerSmashBoardMc");
    board->x = -board->width();
    board->y = 276;
    placeNear(board, 3);
    mc3 = board;
    callLater(*this, 0.2, cb(this, [this] { gotoAndStop("4"); }));
}

void PowerSmashMiniCatMc::frame4() {
    stop();
    rate = kRateStart;
    addFrameHandler(this, &PowerSmashMiniCatMc::follow);
}

// Closes in on the ball, faster each frame, until it is locked to the ball's x; swings on the
// frames at which the ball is down.
void PowerSmashMiniCatMc::follow() {
    auto ball = mc1.lock();
    if (!ball) return;
    differenceX = ball->x - x;
    followX = differenceX * rate;
    x += followX;
    if (rate < kRateLocked - kEps) rate += kRateStep;
    if (rate >= kRateLocked - kEps) x = ball->x;
    if (ball->y >= kBounceLine)
        if (Clip* body = minicatMc()) body->gotoAndPlay("2");
}

void PowerSmashMiniCatMc::frame5() {
    stop();
    removeFrameHandler(this, &PowerSmashMiniCatMc::follow);
    tween({.x = 800 + width() + x, .time = 0.6, .transition = Curve::Linear, .onComplete = cb(this, [this] { finish(); })});
}

void PowerSmashMiniCatMc::released() {
    mc1.reset();
    mc2.reset();
    mc3.reset();
}

// ---- the ball

PowerSmashBallMc::PowerSmashBallMc(const ClipInit& init) : AttackClip(init) {
    script("1", &PowerSmashBallMc::frame1);
    script("2", &PowerSmashBallMc::frame2);
    script("4", &PowerSmashBallMc::frame4);
    script("5", &PowerSmashBallMc::frame5);
}

void PowerSmashBallMc::frame1() {
    stop();
    startTimeUp(this, 11700);
    hitSound = runtime().makeSound("HitSound");
    tween({.x = 150, .time = 0.3, .transition = Curve::Linear});
    callLater(*this, 0.8, cb(this, [this] { gotoAndStop("2"); }));
}

// The smash.
void PowerSmashBallMc::frame2() {
    stop();
    rot = 30;
    hitSound.play();
    dy = -54;
    i = 0;
    remakeTimer(moveTimer, attack::kStepMs, 0);
    moveTimer->onTick(this, &PowerSmashBallMc::step);
    moveTimer->start();
    sweep(0);
}

void PowerSmashBallMc::sweep(int leg) {
    const Leg& l = kSweep[leg];
    TweenSpec t{.x = l.x, .time = l.time, .transition = Curve::Linear};
    if (leg + 1 < kLegs) t.onComplete = cb(this, [this, leg] { sweep(leg + 1); });
    tween(std::move(t));
}

// Velocity first; a landing bounces it back up and tests timeUp.
void PowerSmashBallMc::step() {
    dy += 4;
    y += dy;
    if (Clip* f = fireMc()) f->setRotation(f->rotation() + rot);
    ++i;
    if (i > 10 && y > kBounceLine) {
        y = kBounceLine;
        dy = -dy;
        hitSound.play();
        if (timeUp == 0) gotoAndPlay("3");
        else gotoAndStop("5");
    }
}

// Frames "3" and "4" loop at the frame rate from the first landing on.
void PowerSmashBallMc::frame4() {
    stop();
    if (timeUp == 0) gotoAndPlay("3");
    else gotoAndStop("5");
}

// The end: the step timer, the detectors and the last sweep stop with it.
void PowerSmashBallMc::frame5() {
    stop();
    if (moveTimer) moveTimer->stop();
    finish();
}

void PowerSmashBallMc::released() {
    moveTimer.reset();
    hitSound = Sound();
}

// ---- the title text and the board

PowerSmashTextMc::PowerSmashTextMc(const ClipInit& init) : AttackClip(init) {
    script("1", &PowerSmashTextMc::frame1);
    script("2", &PowerSmashTextMc::frame2);
}

// Two full turns clockwise in and two more out: a rotation tween starts from the angle read back.
void PowerSmashTextMc::frame1() {
    stop();
    takeOwner();
    alpha = 0;
    scaleX = scaleY = 2;
    tween({.alpha = 1, .scaleX = 1, .scaleY = 1, .rotation = 720, .time = 0.5, .transition = Curve::Linear});
    callLater(*this, 2, cb(this, [this] { gotoAndStop("2"); }));
}

void PowerSmashTextMc::frame2() {
    stop();
    tween({.alpha = 0, .scaleX = 2, .scaleY = 2, .rotation = 720, .time = 0.5, .transition = Curve::Linear,
           .onComplete = cb(this, [this] { finish(); })});
}

PowerSmashBoardMc::PowerSmashBoardMc(const ClipInit& init)
    : AttackProp(init,
                 PropSlide{.axis = PropSlide::Axis::X, .in = -18, .time = 0.5, .outTime = 0.3, .inCurve = Curve::EaseOutCirc,
                           .outCurve = Curve::EaseInBack},
                 2500) {}

// ---- the body

PowerSmashDashBodyMcAni_183::PowerSmashDashBodyMcAni_183(const ClipInit& init) : PoseClip(init, "6") {
    script("5", &PowerSmashDashBodyMcAni_183::swingEnd);
}

WB_REGISTER_CLIP(PowerSmashMiniCatMc);
WB_REGISTER_CLIP(PowerSmashBallMc);
WB_REGISTER_CLIP(PowerSmashTextMc);
WB_REGISTER_CLIP(PowerSmashBoardMc);
WB_REGISTER_CLIP(PowerSmashDashMcAni_182);
WB_REGISTER_CLIP(PowerSmashDashBodyMcAni_183);

}  // namespace wb
