/*
 * Runs the life cycles that attack clips share, as scripts on labelled frames: actors, hoppers,
 * inner clips, launchers, projectiles and props. A looping clip sets up in frame 1, repeats frames
 * 2 and 3 and exits in frame 4. A lifetime tick that only sets timeUp does not cut a move short:
 * the cycle reads the flag at its next turning point. The setUp hooks run before a clip's first
 * slide, flight or move, so a subclass can prepare the values these read.
 */
#include "families.h"

#include <cmath>

#include "engine/library.h"

namespace wb {

// ============================================================================ attack actor

ActorSpec twinSpec(bool left) {
    ActorSpec s;
    s.opening = left ? 0.5 : 0.6;
    s.refill = left ? attack::kLeftRefill : attack::kRightRefill;
    // The side multiplies the exit distance, so the left twin leaves to the right and the right
    // twin to the left.
    s.exitSide = left ? 1 : -1;
    return s;
}

ActorSpec jumperTwinSpec(bool left) {
    ActorSpec s = twinSpec(left);
    s.margin = attack::kJumperMargin;
    s.jump = kBigJump;
    return s;
}

AttackActor::AttackActor(const ClipInit& init, ActorSpec numbers) : AttackClip(init), spec_(std::move(numbers)) {
    // Read from spec_, because numbers has been moved from by now.
    setEndFrames(spec_.endFrames);
    script("1", &AttackActor::frame1);
    script("2", &AttackActor::frame2);
    script("3", &AttackActor::frame3);
    script("4", &AttackActor::frame4);
}

void AttackActor::frame1() {
    startTimeUp(this, spec_.lifetimeMs, &AttackActor::lifetimeTick);
    if (spec_.fullBag) moveBag = ShuffleBag<double>(spec_.refill, ShuffleBag<double>::Refill::Whole);
    else moveBag = ShuffleBag<double>::withOpening(spec_.opening, spec_.refill);
    // A startDy other than 0 is what makes an actor a jumper; without it moveTimer stays null and
    // the walk never leaves the ground.
    if (spec_.jump.startDy != 0) {
        // The step timer runs from the first take-off on; only its handler comes and goes.
        remakeTimer(moveTimer, attack::kStepMs, 0);
        jumpSound = runtime().makeSound("JumpSound");
    }
    // The bag and the sound exist by now, so an override can use or replace them.
    setUp();
    // Frame 1 has three ways on. A start delay holds it until afterDelay, and entrance is not
    // asked. Without a delay, an entrance that returns true holds it and must start the cycle
    // itself. If entrance returns false, the clip plays on into frame 2.
    if (spec_.startDelay > 0) {
        stop();
        callLater(*this, spec_.startDelay, cb(this, &AttackActor::afterDelay));
    } else if (entrance()) {
        stop();
    }
}

void AttackActor::afterDelay() { beginCycle(); }

void AttackActor::lifetimeTick() {
    timeUp = 1;
    // Going straight to the exit cuts a walk or jump short; otherwise moveEnded or the landing
    // notices timeUp.
    if (spec_.lifetimeSendsToExit) gotoAndStop("4");
}

int AttackActor::chooseGoal() {
    // With margin 40 and width 100 the fixed range runs from 40 to 760, while the margin rule adds
    // half the width and runs from 90 to 710.
    if (spec_.fixedRange) return rangeGoal(runtime().random(), spec_.margin);
    return marginGoal(runtime().random(), spec_.margin, width());
}

void AttackActor::face(int goal) {
    // muki is set even for an actor that does not turn, because the jump takes its direction from
    // it.
    muki = facingToward(goal, x);
    if (spec_.turns) scaleX = muki;
}

void AttackActor::frame2() {
    // The goal comes first because the facing depends on it, and chosen comes last so that it sees
    // the goal, the facing and the time. Nothing stops the clip here: it plays on into frame 3.
    moveX = chooseGoal();
    if (movesInY()) moveY = chooseGoalY();
    face(moveX);
    moveTime = moveBag.draw(runtime().random());
    chosen();
}

void AttackActor::frame3() {
    stop();
    if (spec_.jump.startDy != 0) {
        // The jump is loaded before the walk but used only after it, so the actor leaps on in the
        // direction it walked.
        dx = spec_.jump.stepX * muki;
        dy = spec_.jump.startDy;
    }
    startMove();
}

void AttackActor::startMove() {
    if (movesInY()) {
        // Both tweens take the same time and only the y one carries the callback, so moveEnded
        // runs once per move.
        tween({.x = static_cast<double>(moveX), .time = moveTime, .transition = Curve::Linear});
        tween({.y = static_cast<double>(moveY), .time = moveTime, .transition = Curve::Linear,
               .onComplete = cb(this, &AttackActor::moveEnded)});
        return;
    }
    tween({.x = static_cast<double>(moveX), .time = moveTime, .transition = Curve::Linear,
           .onComplete = cb(this, &AttackActor::moveEnded)});
}

void AttackActor::moveEnded() {
    // Tested before the jump, so an actor whose time is up goes to its exit from the ground.
    if (timeUp != 0) {
        lastMoveEnded();
        gotoAndStop("4");
        return;
    }
    if (spec_.jump.startDy == 0) {
        gotoAndPlay("2");
        return;
    }
    jumpSound.play();
    if (spec_.posesFigure)
        if (Clip* f = figureIfAny()) f->gotoAndStop("2");
    // Hooked once per jump; the landing or frame4 takes it off again.
    moveTimer->onTick(this, &AttackActor::jumpStep);
    moveTimer->start();  // a running timer runs on
    tookOff();
}

// Velocity first; a spinning jumper turns as it goes and lands upright.
void AttackActor::jumpStep() {
    // Gravity is added before the move, so startDy itself is never travelled: -20 with gravity 5
    // moves 15, 10 and 5 up, a rise of 30, then hangs for one step and falls.
    stepVelocityFirst(spec_.jump.gravity);
    if (spec_.jump.spinning) setRotation(rotation() + spec_.jump.spin * muki);
    // This hook runs before the floor test, so it may see a y below the floor.
    jumpStepped();
    if (y <= spec_.jump.floor) return;
    // The last step can overshoot, so y is set back onto the floor before landed runs.
    y = spec_.jump.floor;
    if (spec_.jump.spinning) setRotation(0);
    if (spec_.posesFigure)
        if (Clip* f = figureIfAny()) f->gotoAndStop("1");
    landed();
    if (timeUp == 0) {
        moveTimer->removeTick(this, &AttackActor::jumpStep);
        gotoAndPlay("2");
    } else {
        // jumpStep is still hooked on this path; frame4 unhooks it.
        gotoAndStop("4");
    }
}

void AttackActor::frame4() {
    stop();
    // The exit can also come in mid-jump through lifetimeTick, and the jump must not pull against
    // the exit tween. Actors that do not jump have no timer.
    if (moveTimer) moveTimer->removeTick(this, &AttackActor::jumpStep);
    startExit();
}

// An actor that turns faces its exit side; one that never turns keeps its look.
void AttackActor::startExit() {
    // An exitScaleX of 0 means none is given; any other value wins over the turn to the exit side.
    if (spec_.exitScaleX != 0) scaleX = spec_.exitScaleX;
    else if (spec_.turns) scaleX = spec_.exitSide;
    // The distance counts from where the actor stands: from x 300 with side -1 and distance 400 it
    // goes to -100.
    tween({.x = x + spec_.exitSide * exitDistance(), .time = spec_.exitTime, .transition = spec_.exitCurve,
           .onComplete = cb(this, &AttackActor::exitEnded)});
}

void AttackActor::released() {
    moveTimer.reset();
    jumpSound = Sound();
}

// ============================================================================ hopper

AttackHopper::AttackHopper(const ClipInit& init, HopperSpec numbers) : AttackClip(init), spec_(numbers) {
    script("1", &AttackHopper::frame1);
    script("2", &AttackHopper::frame2);
    script("3", &AttackHopper::frame3);
    script("4", &AttackHopper::frame4);
}

void AttackHopper::frame1() {
    startTimeUp(this, spec_.lifetimeMs);
    moveTimeList = ShuffleBag<int>({-1, 1}, ShuffleBag<int>::Refill::Whole);
    i = 0;
    jumpSound = runtime().makeSound("JumpSound");
    remakeTimer(moveTimer, attack::kStepMs, 0);
    // Without a delay frame 1 is not stopped and plays on into frame 2.
    if (spec_.startDelay > 0) {
        stop();
        callLater(*this, spec_.startDelay, cb(this, [this] { gotoAndPlay("2"); }));
    }
}

// The opening hops go inward whatever was drawn, though each still takes a value from the bag.
void AttackHopper::frame2() {
    muki = moveTimeList.draw(runtime().random());
    if (i < spec_.inwardHops) {
        ++i;
        muki = spec_.inward;
    }
    scaleX = muki;
    // The facing has just been chosen, so the exit leap goes the new way, not that of the last
    // hop.
    if (timeUp == 1) gotoAndStop("4");
}

void AttackHopper::frame3() {
    stop();
    dx = spec_.stepX * muki;
    dy = spec_.hopDy;
    callLater(*this, 0.01, cb(this, &AttackHopper::startHop));
}

void AttackHopper::startHop() {
    // The time can run out between the test in frame2 and this delayed call, so it is tested again
    // before the hop.
    if (timeUp != 0) {
        gotoAndStop("4");
        return;
    }
    jumpSound.play();
    moveTimer->onTick(this, &AttackHopper::hopStep);
    moveTimer->start();
}

void AttackHopper::hopStep() {
    stepVelocityFirst(spec_.gravity);
    if (y <= spec_.floor) return;
    // Unhooked before pollLoop sends the clip on, so each hop hooks the handler afresh and gravity
    // is applied once per tick.
    moveTimer->removeTick(this, &AttackHopper::hopStep);
    y = spec_.floor;
    dx = 0;
    dy = 0;
    // The hopper is both the clip that loops and the holder of the flag.
    pollLoop(*this, *this);
}

void AttackHopper::frame4() {
    stop();
    // hopStep and leapStep both change the velocity and position, so the first must be off before
    // the leap starts.
    if (moveTimer) moveTimer->removeTick(this, &AttackHopper::hopStep);
    dx = spec_.stepX * muki;
    dy = spec_.leapDy;
    callLater(*this, 0.01, cb(this, &AttackHopper::startLeap));
}

// The hops advance on the step timer, the leap on frame events.
void AttackHopper::startLeap() { addFrameHandler(this, &AttackHopper::leapStep); }

// Only this mover moves the hopper on its way out; it leaves in the frame in which it clears the
// top.
void AttackHopper::leapStep() {
    stepVelocityFirst(spec_.gravity);
    // Nothing else here ends the leap, so leapDy must carry the hopper past the top before gravity
    // turns it: 60 up with gravity 5 rises 55 + 50 + ... + 5 = 330 points.
    if (y < -height()) finishNow();
}

void AttackHopper::released() {
    moveTimer.reset();
    jumpSound = Sound();
}

// ============================================================================ inner clips

PoseClip::PoseClip(const ClipInit& init, std::string cleanupFrame) : InnerClip(init), cleanup_(std::move(cleanupFrame)) {
    script("1", &PoseClip::frame1);
    script(cleanup_, &PoseClip::cleanup);
}

void PoseClip::frame1() {
    stop();
    takeOwner();
    setUp();
}

// The clean-up itself is the script of that frame.
void PoseClip::end() { gotoAndStop(cleanup_); }

// Unlike finish, this does not take the clip off its owner: the clip stays in place, stopped, and
// only lets go of its owner link.
void PoseClip::cleanup() {
    stop();
    endHitAreas();
    stopMovers();
    cleanedUp();
    parentObject.reset();
}

InnerActor::InnerActor(const ClipInit& init, InnerActorSpec numbers) : InnerClip(init), spec_(std::move(numbers)) {
    script("1", &InnerActor::frame1);
    script("2", &InnerActor::frame2);
    script("3", &InnerActor::frame3);
    script("4", &InnerActor::frame4);
}

// Frame "1" plays on into "2" at the next frame event.
void InnerActor::frame1() {
    startTimeUp(this, spec_.lifetimeMs);
    moveTimeList = ShuffleBag<double>(spec_.waits, ShuffleBag<double>::Refill::Whole);
    firstPass_ = spec_.firstPassOneFrame;
    setUp();
}

// Each phase's callback belongs to that phase: one left over from an earlier phase does nothing.
void InnerActor::frame2() {
    // For example, the first stay is phase 1 and frame3 makes it 2, so a late callback holding 1
    // no longer matches.
    int phase = ++phase_;
    phaseIn();
    // The time drawn here is not waited for in this frame; frame3 adds it to its own wait.
    if (spec_.passThroughIn) {
        moveTime = moveTimeList.draw(runtime().random());
        Clip::play();
        return;
    }
    double wait = spec_.fixedTime;
    // drawnPhaseIsIn says which of the two phases lasts a drawn time; the other lasts fixedTime.
    if (spec_.drawnPhaseIsIn) wait = moveTime = moveTimeList.draw(runtime().random());
    callLater(*this, wait, cb(this, [this, phase] { toOut(phase); }));
    if (firstPass_) {
        // The first stay lasts one frame: the clip plays on into "3", and the wait drawn here is
        // used up.
        firstPass_ = false;
        Clip::play();
        return;
    }
    stop();
}

void InnerActor::toOut(int phase) {
    if (phase == phase_ && !finished()) gotoAndStop("3");
}

void InnerActor::frame3() {
    int phase = ++phase_;
    stop();
    phaseOut();
    double wait = spec_.fixedTime;
    // A drawn 0.8 with a fixedTime of 0.5 makes this stay 1.3 s.
    if (spec_.passThroughIn) wait = moveTime + spec_.fixedTime;
    else if (!spec_.drawnPhaseIsIn) wait = moveTime = moveTimeList.draw(runtime().random());
    callLater(*this, wait, cb(this, [this, phase] { backIn(phase); }));
}

// Once its own lifetime has ended the clip stays in its second phase.
void InnerActor::backIn(int phase) {
    if (phase == phase_ && timeUp == 0 && !finished()) gotoAndStop("2");
}

void InnerActor::frame4() {
    stop();
    cancelTweens();
    finish();
}

void InnerActor::released() { jumpSound = Sound(); }

// ============================================================================ launcher

AttackLauncher::AttackLauncher(const ClipInit& init, LauncherSpec numbers) : AttackClip(init), spec_(numbers) {
    script("1", &AttackLauncher::frame1);
    script("2", &AttackLauncher::frame2);
    script("3", &AttackLauncher::frame3);
    script("4", &AttackLauncher::frame4);
}

void AttackLauncher::frame1() {
    stop();
    startTimeUp(this, spec_.lifetimeMs, &AttackLauncher::lifetimeTick);
    setUp();
    // The slide and the first wait run side by side, and the wait alone starts the cycle. A
    // launcher that should stand before it acts needs firstWait to cover both slide times, such as
    // 0.8 for a delay of 0.2 and a slide of 0.6.
    tween({.x = spec_.slideToX, .time = spec_.slideTime, .delay = spec_.slideDelay, .transition = spec_.slideCurve});
    callLater(*this, spec_.firstWait, cb(this, &AttackLauncher::slidIn));
}

void AttackLauncher::slidIn() {
    // A forced exit may have come first, and the cycle must not pull the clip back out of it.
    if (!finished() && currentFrameLabel() != "4") gotoAndStop("2");
}

void AttackLauncher::lifetimeTick() {
    timeUp = 1;
    if (spec_.forcedExit) gotoAndStop("4");
}

// One flag decides which of the two frames fires; the other one reloads.
void AttackLauncher::frame2() { step(spec_.fireInFrame2); }
void AttackLauncher::frame3() { step(!spec_.fireInFrame2); }

void AttackLauncher::step(bool firing) {
    stop();
    if (firing) fire();
    else reload();
    double wait = firing ? waitAfterFire() : waitAfterReload();
    // Noted now, while the clip is on the frame this wait belongs to. timeUp is read only when
    // frame 3 closes the cycle, so time that runs out in frame 2 still lets frame 3 act once.
    bool closesCycle = currentFrameLabel() == "3";
    callLater(*this, wait, cb(this, [this, closesCycle] {
                  if (finished() || currentFrameLabel() == "4") return;
                  if (!closesCycle) gotoAndStop("3");
                  else gotoAndStop(timeUp == 0 ? "2" : "4");
              }));
}

void AttackLauncher::frame4() {
    stop();
    cancelTweens();  // pending shots never fire
    startExit();
}

void AttackLauncher::startExit() {
    // Leaves by the left edge wherever the launcher stands: one 90 wide slides to x -90.
    tween({.x = -width(), .time = attack::kPropSlide, .transition = Curve::Linear, .onComplete = cb(this, [this] { finish(); })});
}

// ============================================================================ projectile

void pollLoop(Clip& clip, const TimeUpHolder& holder) {
    // The clip and the holder are separate, so a clip can loop on the timeUp of another.
    clip.stop();
    if (holder.timeUp == 0) clip.gotoAndPlay("2");
    else clip.gotoAndStop("4");
}

AttackProjectile::AttackProjectile(const ClipInit& init, ProjectileSpec numbers) : AttackClip(init), spec_(numbers) {
    script("1", &AttackProjectile::frame1);
    // pollLoop sends the clip to "4", so frame 3 is scripted only when that is the end frame. The
    // std::string makes this a comparison of text, not of pointers.
    if (std::string(spec_.endFrame) == "4") script("3", &AttackProjectile::frame3);
    script(spec_.endFrame, &AttackProjectile::frame4);
}

void AttackProjectile::frame1() {
    // A held projectile flies on frame 1; one that is not held plays on through its frames during
    // the flight.
    if (spec_.holdsFirstFrame) stop();
    takeOwner();
    timeUp = 0;
    // Must come before startFlight, which reads moveX.
    setUp();
    startFlight();
    if (spec_.trailMs > 0) {
        // The first puff falls at the start and the timer adds the rest: with a trailMs of 50, at
        // 0, 50, 100 ms and so on.
        dropPuff();
        remakeTimer(trailTimer, spec_.trailMs, 0);
        trailTimer->onTick(this, &AttackProjectile::dropPuff);
        trailTimer->start();
    }
}

void AttackProjectile::startFlight() {
    tween({.x = static_cast<double>(moveX), .time = spec_.flightTime, .transition = spec_.flightCurve,
           .onComplete = cb(this, &AttackProjectile::flightEnded)});
}

void AttackProjectile::aimAhead(const AttackClip& shooter, double ahead, double up) {
    x = shooter.x + ahead * shooter.muki;
    y = shooter.y - up;
    // The goal lies a whole stage width ahead, so it is off the stage from any start on it: a
    // shooter at 300 facing left with ahead 40 starts the shot at 260 and aims it at -540.
    moveX = static_cast<int>(x + 800 * shooter.muki);
    scaleX = shooter.muki;
}

void AttackProjectile::flightEnded() {
    // Without endsAtFlight this flag is the only sign of the end, and frame3 acts on it when the
    // clip next gets there.
    timeUp = 1;
    if (spec_.endsAtFlight) gotoAndStop(spec_.endFrame);
}

// A puff at the projectile's own place and index: directly behind it.
void AttackProjectile::dropPuff() {
    auto puff = spawn(spec_.trailSymbol);
    puff->x = x;
    puff->y = y;
    placeNear(puff, 0);
}

void AttackProjectile::frame3() { pollLoop(*this, *this); }

void AttackProjectile::frame4() {
    stop();
    if (spec_.movesOnAtEnd) {
        // Only hit areas and tweens stop here; frame handlers and timers run on until the next
        // frame event.
        endHitAreas();
        cancelTweens();
        onNextFrame(this, &AttackProjectile::endAfterMoving);
        return;
    }
    if (trailTimer) trailTimer->stop();
    ended();
}

// The frame after its end frame: its movers have made their last step; it stops and leaves, unless
// something else has ended it meanwhile.
void AttackProjectile::endAfterMoving() {
    if (!finished()) finishNow();
}

// ============================================================================ prop

AttackProp::AttackProp(const ClipInit& init, PropSlide slide, int lifetimeMs, const char* exitFrame)
    : AttackClip(init), slide_(slide), lifetimeMs_(lifetimeMs), exitFrame_(exitFrame) {
    script("1", &AttackProp::frame1);
    script(exitFrame_, &AttackProp::frameExit);
}

void AttackProp::frame1() {
    stop();
    takeOwner();
    // Read before setUp or slideIn can move the prop; for a prop without a slide axis it is x.
    start_ = slide_.axis == PropSlide::Axis::Y ? y : x;
    // The lifetime includes the slide in: 5000 ms with a slide of 0.6 s leaves 4.4 s of standing.
    startLifetime(lifetimeMs_, &AttackProp::lifetimeTick);
    setUp();
    slideIn();
}

void AttackProp::slideIn() {
    switch (slide_.axis) {
        case PropSlide::Axis::X:
            tween({.x = slide_.in, .time = slide_.time, .delay = slide_.delay, .transition = slide_.inCurve});
            break;
        case PropSlide::Axis::Y:
            tween({.y = slide_.in, .time = slide_.time, .delay = slide_.delay, .transition = slide_.inCurve});
            break;
        case PropSlide::Axis::None: break;
    }
}

void AttackProp::frameExit() {
    stop();
    slideOut();
}

void AttackProp::slideOut() {
    Callback end = cb(this, [this] { slidOut(); });
    // A negative outTime means the same time as the slide in; 0 is taken as given.
    double time = slide_.outTime < 0 ? slide_.time : slide_.outTime;
    switch (slide_.axis) {
        case PropSlide::Axis::X:
            tween({.x = outValue(), .time = time, .transition = slide_.outCurve, .onComplete = end});
            break;
        case PropSlide::Axis::Y:
            tween({.y = outValue(), .time = time, .transition = slide_.outCurve, .onComplete = end});
            break;
        // No tween runs here to call back, so the end is called directly.
        case PropSlide::Axis::None: slidOut(); break;
    }
}

}  // namespace wb
