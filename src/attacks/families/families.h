#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "attack_clip.h"

namespace wb {

// ---------------------------------------------------------------------------------------------
// Standard numbers of the families.
namespace attack {
constexpr int kActorLifetimeMs = 11500;
constexpr int kPropLifetimeMs = 12000;
constexpr double kWalkerMargin = 30;
constexpr double kJumperMargin = 174;
constexpr int kStepMs = 35;
constexpr double kFloor = 468;
constexpr double kPropSlide = 0.3;
constexpr double kExitTime = 0.6;
inline constexpr Curve kExitCurve = Curve::EaseInBack;
inline const std::vector<double> kLeftRefill{0.3, 0.5, 0.7};
inline const std::vector<double> kRightRefill{0.4, 0.6, 0.8};
}  // namespace attack

// A jump on the step timer: start dy, gravity a step, dx 6 x muki a step.
struct JumpSpec {
    int startDy = 0;  // 0: the actor does not jump
    int gravity = 4;
    int stepX = 6;
    bool spinning = false;  // turns `spin` x muki degrees a step, upright again on landing
    double floor = attack::kFloor;
    int spin = -30;
};
inline constexpr JumpSpec kNoJump{};
inline constexpr JumpSpec kBigJump{-42, 4, 6, false, attack::kFloor};
inline constexpr JumpSpec kSmallJump{-24, 4, 6, false, attack::kFloor};

// ---------------------------------------------------------------------------------------------
// Attack actor with the actor cycle (walkers and jumpers):
//   "1" set-up: owner link, timeUp 0, lifetime, bag, step timer and jump sound of a jumper; then
//       plays on, waits a start delay, or waits for its entrance (`entrance` returns true and
//       later calls `beginCycle`);
//   "2" choose: goal (`chooseGoal`), facing (`face`), move time from the bag; plays on;
//   "3" move: stops, moves to the goal (`startMove`); at the end a walker chooses again, a jumper
//       jumps, while timeUp is 0, else "4";
//   "4" exit (`startExit`): by default turns to its exit side (an actor that never turns keeps
//       its look) and tweens x by 800 + its width in 0.6 s "easeInBack"; at the end `finish`.
struct ActorSpec {
    int lifetimeMs = attack::kActorLifetimeMs;
    bool lifetimeSendsToExit = false;  // the tick sends the actor to "4" at once
    double margin = attack::kWalkerMargin;
    bool fixedRange = false;  // goal by the fixed range with a = margin, whatever the width
    bool fullBag = false;     // the bag starts full instead of with its opening value
    double opening = 0.5;
    std::vector<double> refill = attack::kLeftRefill;
    bool turns = true;        // faces its goal (scaleX := muki)
    JumpSpec jump = kNoJump;
    bool posesFigure = true;  // a jumper's `miniCatMc` takes pose "2" at take-off, "1" on landing
    int exitSide = 1;         // 1: exits to the right with scaleX 1; -1: to the left
    double exitTime = attack::kExitTime;
    Curve exitCurve = Curve::EaseInBack;
    double startDelay = 0;    // seconds before frame "2"
    int exitScaleX = 0;       // the scaleX it shows on its way out; 0: the default above
    // Inner clips without code of their own, sent to these frames at the end: {name, frame}.
    AttackClip::EndFrames endFrames;
};

// The standard numbers of a left twin (opening 0.5 s, refill [0.3, 0.5, 0.7], exit to the right)
// or a right twin (0.6 s, [0.4, 0.6, 0.8], exit to the left); attacks change what differs.
ActorSpec twinSpec(bool left);
// A jumping twin: the twin numbers with the jumpers' margin and the big jump.
ActorSpec jumperTwinSpec(bool left);

class AttackActor : public AttackClip, public TimeUpHolder {
public:
    ShuffleBag<double> moveBag;
    int moveX = 0;
    int moveY = 0;  // the goal y of an actor that moves in x and y
    double moveTime = 0;
    std::shared_ptr<Timer> moveTimer;  // step timer of a jumper
    Sound jumpSound;
    const ActorSpec& numbers() const { return spec_; }
    Clip* miniCatMc() const { return childByName("miniCatMc"); }
    // The figure a jump poses, where there is one: some jumpers have a figure of another name.
    Clip* figureIfAny() const { return childIfAny("miniCatMc"); }
    Clip* hitMc() const { return childByName("hitMc"); }

protected:
    AttackActor(const ClipInit& init, ActorSpec numbers);

    // Hooks. The defaults give the family's standard behaviour.
    virtual void setUp() {}                 // end of frame "1", before the cycle starts
    virtual bool entrance() { return false; }  // true: the clip starts the cycle itself later
    void beginCycle() { gotoAndPlay("2"); }
    virtual int chooseGoal();               // the margin rule or the fixed range
    // An actor that moves in x and y draws its goal y after its goal x; its moves tween both
    // together and end with the y tween.
    virtual bool movesInY() const { return false; }
    virtual int chooseGoalY() { return static_cast<int>(y); }
    virtual void face(int goal);            // muki toward the goal; scaleX := muki when it turns
    virtual void chosen() {}                // end of frame "2"
    virtual void startMove();               // x (and y) to the goal in moveTime, "linear"; then moveEnded
    virtual void tookOff() {}               // a jumper left the ground
    virtual void jumpStepped() {}           // after each step of a jump, before the landing test
    virtual void landed() {}                // a jumper is back on its floor (before the next step)
    virtual void lastMoveEnded() {}         // a move ended with timeUp 1: the exit follows
    virtual void startExit();               // frame "4"
    virtual double exitDistance() { return 800 + width(); }
    virtual void exitEnded() { finish(); }
    // What ends a move: a walker chooses again, a jumper jumps (timeUp 0), else the exit.
    virtual void moveEnded();
    // The lifetime tick: timeUp := 1 (or the exit at once, where its numbers say so).
    virtual void lifetimeTick();

    void released() override;

private:
    void frame1();
    void frame2();
    void frame3();
    void frame4();
    void jumpStep();
    void afterDelay();
    ActorSpec spec_;
};

// ---------------------------------------------------------------------------------------------
// Hopper: never walks, only hops on its step timer in a direction drawn from a bag of
// directions; the first hops go inward; its exit is a leap through the top.
//   "1" set-up (a delayed start waits); "2" draws a direction; "3" hops; "4" exit leap.
struct HopperSpec {
    int lifetimeMs = attack::kActorLifetimeMs;
    double startDelay = 0;
    int inward = 1;       // the direction of the opening hops
    int inwardHops = 4;
    int hopDy = -54;
    int gravity = 6;
    int stepX = 6;
    int leapDy = -108;
    double floor = attack::kFloor;
};

class AttackHopper : public AttackClip, public TimeUpHolder {
public:
    ShuffleBag<int> moveTimeList;  // the direction bag
    int i = 0;                     // opening hops made
    std::shared_ptr<Timer> moveTimer;
    Sound jumpSound;
    Clip* hitMc() const { return childByName("hitMc"); }

protected:
    AttackHopper(const ClipInit& init, HopperSpec numbers);
    void released() override;

private:
    void frame1();
    void frame2();
    void frame3();
    void frame4();
    void startHop();
    void hopStep();
    void startLeap();
    void leapStep();
    HopperSpec spec_;
};

// ---------------------------------------------------------------------------------------------
// Inner clips: placed in the editor inside an attack clip. `end` sends one to its clean-up frame.
class InnerClip : public AttackClip {
public:
    virtual void end() = 0;

protected:
    using AttackClip::AttackClip;
};

// Pose clip with code: frame "1" stops and takes its owner link (its holder); the holder sends it
// pose frames; its clean-up frame only drops its references.
class PoseClip : public InnerClip {
public:
    void end() override;

protected:
    PoseClip(const ClipInit& init, std::string cleanupFrame);
    virtual void setUp() {}
    virtual void cleanedUp() {}

private:
    void frame1();
    void cleanup();
    std::string cleanup_;
};

// Inner actor with a pop-up cycle: its own owner link, timeUp and 11.5 s lifetime; frame "1"
// fills a full bag of waits and plays on; "2" is one phase, "3" the other (`phaseIn`, `phaseOut`); the drawn
// wait lasts the phase its numbers name, the fixed time the other; the cycle goes back to "2" while
// its own timeUp is 0, else stays in "3". Frame "4" (sent by the holder, or by itself) pauses its
// tweens, stops its hit areas and sub-clips and one frame later takes it out of its holder.
// Its hit detectors poll the holder's timeUp, never its own.
struct InnerActorSpec {
    int lifetimeMs = attack::kActorLifetimeMs;
    std::vector<double> waits;   // the full bag, refilled whole
    bool drawnPhaseIsIn = true;  // the drawn wait is spent in frame "2"; else in frame "3"
    double fixedTime = 1;        // the other phase
    bool firstPassOneFrame = false;  // coming from "1", frame "2" plays straight on into "3"
    // Frame "2" only draws the wait and plays straight on into "3" every time; "3" then lasts the
    // drawn wait plus `fixedTime`.
    bool passThroughIn = false;
};

class InnerActor : public InnerClip, public TimeUpHolder {
public:
    ShuffleBag<double> moveTimeList;
    double moveTime = 0;
    Sound jumpSound;
    void end() override { gotoAndStop("4"); }

protected:
    InnerActor(const ClipInit& init, InnerActorSpec numbers);
    virtual void setUp() {}
    virtual void phaseIn() {}   // entering frame "2"
    virtual void phaseOut() {}  // entering frame "3"
    void released() override;

private:
    void frame1();
    void frame2();
    void frame3();
    void frame4();
    void toOut(int phase);
    void backIn(int phase);
    InnerActorSpec spec_;
    bool firstPass_ = false;
    int phase_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Launcher: stands at one spot and fires projectiles on its own rhythm; no hit area of its own.
//   "1" stop, set-up, slides in to its x in 0.3 s, then after `firstWait` goes to "2";
//   "2" and "3" take turns: `fireFrame` fires (`fire`), the other reloads (`reload`); each waits
//   its time and goes to the other; the step that closes the cycle goes back to "2" while timeUp
//   is 0, else "4";
//   "4" exit: pauses its pending callbacks, slides out to x = -width in 0.3 s "linear", `finish`.
struct LauncherSpec {
    int lifetimeMs = attack::kPropLifetimeMs;
    bool forcedExit = true;    // the tick sends it to "4" at once; else the cycle's end does
    double slideToX = 0;
    double slideTime = attack::kPropSlide;
    double firstWait = 0;
    bool fireInFrame2 = true;  // which frame fires
    double waitAfterFire = 0.5;
    double waitAfterReload = 0.5;
    double slideDelay = 0;                 // before the slide in
    Curve slideCurve = Curve::Linear;
};

class AttackLauncher : public AttackClip, public TimeUpHolder {
public:
    Ref<Clip> mc1;  // the last shot
    Sound fireSound;

protected:
    AttackLauncher(const ClipInit& init, LauncherSpec numbers);
    virtual void setUp() {}
    virtual void fire() = 0;
    virtual void reload() {}
    virtual double waitAfterFire() { return spec_.waitAfterFire; }
    virtual double waitAfterReload() { return spec_.waitAfterReload; }
    virtual void startExit();
    void released() override { mc1.reset(); }
    const LauncherSpec& numbers() const { return spec_; }

private:
    void frame1();
    void frame2();
    void frame3();
    void frame4();
    void slidIn();
    void lifetimeTick();
    void step(bool firing);
    LauncherSpec spec_;
};

// ---------------------------------------------------------------------------------------------
// Projectile: created by another attack clip, which sets its x, y, `moveX` and scaleX.
//   "1" owner link, timeUp 0, flight (`startFlight`: x to moveX, "linear", in `flightTime`),
//       trail of smoke puffs where it has one; plays on into its poll loop;
//   "2"/"3" poll loop; "4" end: `finish`, or, for one whose movers run on to its end, its hit
//       areas and tweens stop at once and one frame later its movers and trail, as it leaves.
// The flight's completion sets timeUp to 1. A projectile without hit areas ends at the flight's
// completion (no poll loop needed, but the loop does no harm).
struct ProjectileSpec {
    double flightTime = 1;
    Curve flightCurve = Curve::Linear;
    int trailMs = 0;  // 0: no trail
    const char* trailSymbol = "AngryCatsSmokeMc";
    bool endsAtFlight = false;  // no hit area: the flight's end goes to "4" at once
    const char* endFrame = "4";     // its end frame; with one other than "4" it has no poll loop
    bool holdsFirstFrame = false;   // frame "1" stops instead of playing on
    // Its per-frame movers and its trail run one frame past its end frame, until it leaves.
    bool movesOnAtEnd = false;
};

class AttackProjectile : public AttackClip, public TimeUpHolder {
public:
    int moveX = 0;
    std::shared_ptr<Timer> trailTimer;
    // Aims a projectile about to fly ahead of `shooter`: it starts `ahead` points in front of the
    // shooter along its facing and `up` points above it, flies 800 points on along that facing
    // and is mirrored to it.
    void aimAhead(const AttackClip& shooter, double ahead, double up);

protected:
    AttackProjectile(const ClipInit& init, ProjectileSpec numbers);
    virtual void setUp() {}
    virtual void startFlight();
    void flightEnded();
    virtual void ended() { finish(); }  // frame "4"
    void dropPuff();
    const ProjectileSpec& numbers() const { return spec_; }

private:
    void frame1();
    void frame3();
    void frame4();
    void endAfterMoving();
    ProjectileSpec spec_;
};

// Poll loop of a clip with timeUp: frame "3" stops and goes back to "2" while timeUp is 0, else
// to "4". Bind it to frame "3".
void pollLoop(Clip& clip, const TimeUpHolder& holder);

// ---------------------------------------------------------------------------------------------
// Self-testing piece: tests its plain hit area `hitMc` against both targets on a 75 ms timer and
// hits each at most once while it lives (`onHit` reacts).
class SelfTest {
public:
    static constexpr int kTestMs = 75;
    bool hit = false, hit2 = false;
    std::shared_ptr<Timer> hitTimer;
    // Starts the test timer of `piece`, whose area is its child `hitMc`.
    template <class T>
    void start(T* piece, void (T::*tick)()) {
        piece->remakeTimer(hitTimer, kTestMs, 0);
        hitTimer->onTick(piece, tick);
        hitTimer->start();
    }
    void stop() {
        if (hitTimer) {
            hitTimer->removeAllHandlers();
            hitTimer->stop();
        }
    }
    // One test: the main target while `hit` is false, then in the same test the party target
    // while `hit2` is false; `overlaps(which)` scores on a target it meets and says so, and
    // `struck(which)` follows each new hit, so a piece over both targets scores on both.
    template <class Overlaps, class Struck>
    void eachTargetOnce(Overlaps overlaps, Struck struck) {
        if (!hit && (hit = overlaps(1))) struck(1);
        if (!hit2 && (hit2 = overlaps(2))) struck(2);
    }
};

// ---------------------------------------------------------------------------------------------
// Prop: scenery without timeUp or hit area. "1" stops, takes its owner link, starts its
// lifetime (12 s) and slides in (`slideIn`); the tick sends it to "2", which slides out
// (`slideOut`) and at the end `finish`es. The standard slides are given by `PropSlide`.
struct PropSlide {
    enum class Axis { None, X, Y } axis = Axis::None;
    double in = 0;  // where it slides in to
    double time = attack::kPropSlide;
    double outTime = -1;  // the slide out's time; negative: the same as the slide in
    Curve inCurve = Curve::Linear;
    Curve outCurve = Curve::Linear;
    double delay = 0;  // the slide in starts after this many seconds
};

class AttackProp : public AttackClip {
public:
    Clip* innerMc() const { return childByName("miniCatMc"); }

protected:
    AttackProp(const ClipInit& init, PropSlide slide, int lifetimeMs = attack::kPropLifetimeMs,
               const char* exitFrame = "2");
    virtual void setUp() {}
    virtual void slideIn();
    virtual void slideOut();
    // Where the slide out ends: by default back where the clip started.
    virtual double outValue() { return start_; }
    virtual void slidOut() { finish(); }
    virtual void lifetimeTick() { gotoAndStop(exitFrame_); }
    const PropSlide& slide() const { return slide_; }

private:
    void frame1();
    void frameExit();
    PropSlide slide_;
    int lifetimeMs_;
    std::string exitFrame_;
    double start_ = 0;
};

}  // namespace wb
