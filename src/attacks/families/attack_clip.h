#pragma once
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/clip.h"
#include "engine/runtime.h"
#include "engine/sound.h"
#include "engine/timer.h"
#include "play/attack_stage.h"
#include "root/mechanisms.h"

namespace wb {

// What every clip of a party attack stands on. A top-level attack clip is a child of the play
// screen; an inner clip lives inside one. Every attack clip runs on its own frames, timers and
// tweens, scores only through the targets, and removes itself when it is done:
//   - the owner link is taken in frame 1 (`takeOwner`);
//   - a one-shot lifetime timer (`startLifetime`) either sets `timeUp` or sends the clip to its
//     exit, as each clip says (`startTimeUp` takes the owner link, sets `timeUp` 0 and starts it);
//   - what it spawns goes onto the play screen at its own child index plus an offset, against a
//     depth anchor, or on top (`placeNear`, `placeAtAnchor`, `placeOnTop`), held weakly;
//   - its end (`finish`) sends its hit areas to "4" and its inner clips to their clean-up frames,
//     stops its movers, timers and tweens, and one frame later takes it off its owner.
// A clip that acts for the length of a party also derives from TimeUpHolder; hit detectors poll
// the `timeUp` of the top-level clip that carries them.
//
// Overriding the end: an override of `endInnerClips` or `released` calls its base class's
// version (AttackClip's own `released` does nothing and needs no call), or says in a comment why
// it does not. Inner clips without code of their own are sent to their end frames by the table
// (`setEndFrames`), not by an override; `endInnerClips` is overridden only for what the table
// cannot say. `finish` and `finishNow` are never hidden: a clip with more to do at its end does
// it before it calls them.
class AttackClip : public Clip {
public:
    // Inner clips without code of their own, sent to these frames at the end: {name, frame}.
    using EndFrames = std::vector<std::pair<const char*, const char*>>;

    Ref<Clip> parentObject;  // the display parent, taken in frame 1
    int muki = 1;            // facing: 1 right, -1 left
    std::shared_ptr<Timer> myTimer;  // the lifetime timer
    int dx = 0, dy = 0, rot = 0;     // step velocity and spin of a per-frame mover

    // The play screen this clip is on (directly or through its holders), or nullptr.
    AttackStage* stage() const;
    // The same screen as a clip, or nullptr.
    Clip* screenClip() const {
        AttackStage* s = stage();
        return s ? &s->stageClip() : nullptr;
    }
    // The ancestor that is a direct child of the play screen (this clip for a top-level one).
    Clip* topLevel() const;
    // Whether `finish` has run: the clip is leaving.
    bool finished() const { return finished_; }

    // Facing toward a goal x: `muki` 1 when the goal is right of x, else -1 (an equal x gives -1).
    static int facingToward(double goalX, double x) { return goalX > x ? 1 : -1; }
    // The margin rule: a goal x at least `margin` plus half of `width` from either edge, cut to a
    // whole number: ceil(r x (800 - 2 (m + w/2))) + m + w/2.
    static int marginGoal(Random& rnd, double margin, double width);
    // The fixed range: ceil(r x (800 - 2a)) + a.
    static int rangeGoal(Random& rnd, double a);

    // Sets the clip on a path whose end is its own end: at the tween's completion the clip ends
    // as `finishNow` ends it and leaves its owner at once, whoever started it on its way.
    void tweenThenLeave(TweenSpec t);

protected:
    explicit AttackClip(const ClipInit& init);

    // Frame-1 helpers.
    void takeOwner();
    // A one-shot lifetime timer of `ms` whose tick calls `onTick`.
    template <class T>
    void startLifetime(int ms, void (T::*onTick)()) {
        remakeTimer(myTimer, ms, 1);
        myTimer->onTick(static_cast<T*>(this), onTick);
        myTimer->start();
    }
    // The start of a clip with timeUp (`self`): the owner link, timeUp 0 and a one-shot lifetime
    // of `ms` whose tick calls `onTick`.
    template <class T>
    void startTimeUp(T* self, int ms, void (T::*onTick)()) {
        takeOwner();
        self->timeUp = 0;
        startLifetime(ms, onTick);
    }
    // The same with the plain tick: the time is up (timeUp 1).
    template <class T>
    void startTimeUp(T* self, int ms) {
        takeOwner();
        self->timeUp = 0;
        remakeTimer(myTimer, ms, 1);
        myTimer->onTickFn(self, 0, [self] { self->timeUp = 1; });
        myTimer->start();
    }

    // Spawning: `spawn` creates a library clip by name; the place functions add it to the play
    // screen (at the end of the owner chain) and move it. The spawner's index is its top-level
    // clip's: offset 0 puts the spawn directly behind it, 1 directly in front, -1 behind the clip
    // that lay directly behind it. Returns false when there is no play screen (nothing is added).
    std::shared_ptr<Clip> spawn(const std::string& symbol) { return runtime().create(symbol); }
    template <class T>
    std::shared_ptr<T> spawnAs(const std::string& symbol) { return runtime().create<T>(symbol); }
    bool placeNear(const std::shared_ptr<Clip>& piece, int offset);
    bool placeAtAnchor(const std::shared_ptr<Clip>& piece, Anchor anchor, int offset);
    bool placeOnTop(const std::shared_ptr<Clip>& piece);

    // Per-frame movers (a frame handler of this clip or a step-timer handler).
    // Velocity first: gravity, then move.
    void stepVelocityFirst(int gravity) {
        dy += gravity;
        x += dx;
        y += dy;
    }
    // Position first: move by the current velocity and spin, then gravity.
    void stepPositionFirst(int gravity) {
        x += dx;
        y += dy;
        if (rot != 0) setRotation(rotation() + rot);
        dy += gravity;
    }

    // Stops the clip's own frame handlers, timers and tweens.
    void stopMovers();
    // The clip's hit areas that are hit detectors (`hitMc`, `hitMc2` ... `hitMc6`), sent to their
    // frame "4"; a detector that has already stopped stays stopped.
    void endHitAreas();
    // Sends the inner clips to their clean-up frames: every child that is a looping animator, a
    // timeline loop or an inner attack clip, then the children the end-frame table names.
    virtual void endInnerClips();
    void setEndFrames(EndFrames table) { endFrames_ = std::move(table); }
    // The end of the exit: hit areas and inner clips stopped, movers, timers and tweens of this
    // clip stopped, and at the next frame event the clip leaves its owner (`released` runs there).
    void finish();
    // The same end, but the clip leaves its owner at once (a clip that clears the top in the
    // frame of its own mover).
    void finishNow();
    // What the clip drops when it leaves: references to spawns, bags, sounds.
    virtual void released() {}

    // Scores on a target by its own overlap test: `area` against the target's `hitMc`; calls the
    // target's `hitShot` when they overlap. which: 1 the main target, 2 the party target.
    bool hitIfOverlapping(const Clip* area, int which);

private:
    bool stopAll();
    void leave();
    bool finished_ = false;
    EndFrames endFrames_;
};

// Sends the hit detectors among `holder`'s children (`hitMc`, `hitMc2` ...) to their frame "4";
// a detector that has already stopped stays stopped. A clip ends the detectors of an inner clip
// it holds with it.
void endHitDetectors(Clip& holder);

// A one-shot enter-frame handler made from a member function, for the "one frame later" steps.
template <class T>
void onNextFrame(T* clip, void (T::*m)()) {
    clip->addFrameHandlerOnce(clip, m);
}

// A sine sway, bob or orbit: base + amplitude x sin(phase in degrees); the phase is stepped by a
// fixed number of degrees and never wrapped.
struct Sway {
    double base = 0, amplitude = 0, phase = 0, step = 0;
    double value() const { return base + amplitude * std::sin(phase * M_PI / 180.0); }
    double cosValue() const { return base + amplitude * std::cos(phase * M_PI / 180.0); }
    // The value with its ends exact: at phases of 90 and 270 degrees (modulo a whole turn) the
    // sine is taken as 1 and -1.
    double valueExactEnds() const {
        double turn = std::fmod(std::fmod(phase, 360) + 360, 360);
        double s = turn == 270 ? -1 : turn == 90 ? 1 : std::sin(phase * M_PI / 180.0);
        return base + amplitude * s;
    }
    void advance() { phase += step; }
};

}  // namespace wb
