#pragma once
#include <memory>

#include "engine/clip.h"
#include "engine/sound.h"
#include "engine/timer.h"
#include "angry_flame.h"
#include "play_screen.h"
#include "root/clip_kinds.h"
#include "root/mechanisms.h"

namespace wb {

// The anger meter: a bar at the left edge that fills with the combo and drains while no combo
// runs. The level is kept as a whole count of steps of 0.0067, so it never drifts: 150 steps
// (1.005) is the first full level. Its two bubbles rise in the bar in a cycle that also decides,
// at its end, whether the meter breaks up (after angry mode) or ends (after the time-up).
//   1 set-up, plays on; "2" a bubble cycle; "3" its end; "4" break-up; "5" end.
// timeUp: 0 in play; 1 once angry mode is over; 2 once the time-up has moved it away.
class AngryMeterMc_96 : public Clip, public TimeUpHolder {
public:
    explicit AngryMeterMc_96(const ClipInit& init);

    static constexpr double kStep = 0.0067;
    static constexpr int kFullSteps = 150;  // the first count with kStep x count >= 1
    static constexpr double kBubbleLowY = 117, kBubbleHighY = 51;

    Clip* meterMc() const { return childByName("meterMc"); }
    Clip* bubbleMc() const { return childByName("bubbleMc"); }
    Clip* bubbleMc2() const { return childByName("bubbleMc2"); }
    Clip* angryMeterMc() const { return childByName("angryMeterMc"); }  // the meter face

    int steps() const { return steps_; }
    double level() const { return kStep * steps_; }
    bool full() const { return steps_ >= kFullSteps; }
    // One step up (a combo step while the meter may rise).
    void rise();
    // One step down, never below empty (a drain tick while no combo runs).
    void drainStep();

    Ref<Play_67> parentObject;
    ShuffleBag<int> moveXList;  // bubble places 0 to 4, refilled whole
    Sound deadSound;
    Ref<Clip> mc1, mc2;  // the pieces after the break-up
    int moveX = 0;
    int index = 0;

private:
    void frame1();
    void frame2();
    void frame3();
    void frame4();
    void frame5();
    void showLevel();
    void dropRefs();
    int steps_ = 0;
};

// The meter face: still until angry mode, then a loop over frames 2 and 3 (frame 4 jumps back
// to 2); "5" is its end.
class AngryMeterMcAni_43 : public Clip {
public:
    explicit AngryMeterMcAni_43(const ClipInit& init);

private:
    void frame1() { stop(); }
    void frame4() { gotoAndPlay(2); }
    void frame5() { stop(); }
};

// A piece of the broken meter: flies up and falls with a spin, one step a frame, until it is
// below the stage; there it rests at frame 2.
class AngryMeterPiece : public Clip {
public:
    static constexpr double kGravity = 10;
    static constexpr double kRestBelowY = 600;
    int dx = 0, dy = 0, rot = 0;

protected:
    AngryMeterPiece(const ClipInit& init, int dx0, int dy0, int rot0);

private:
    void frame1();
    void frame2();
    void step();
    int dx0_, dy0_, rot0_;
};
class AngryMeterMc2 : public AngryMeterPiece {  // the upper piece
public:
    explicit AngryMeterMc2(const ClipInit& init) : AngryMeterPiece(init, 6, -24, 12) {}
};
class AngryMeterMc3 : public AngryMeterPiece {  // the lower piece
public:
    explicit AngryMeterMc3(const ClipInit& init) : AngryMeterPiece(init, -6, -24, -12) {}
};

// An angry shot: flies 800 points in 1.5 s from the player cat, pulsing between sizes 1 and 1.2,
// and scores on both targets through its hit detector `hitMc` during the flight.
//   1 set-up, plays on; 2 plays on; 3 polls `timeUp` (back to 2 or on to "4"); "4" ends it.
class AngryShotMc : public Clip, public TimeUpHolder {
public:
    explicit AngryShotMc(const ClipInit& init);

    static constexpr double kFlightTime = 1.5;
    static constexpr double kPulse = 0.04;

    Clip* hitMc() const { return childByName("hitMc"); }
    Clip* shotMc() const { return childByName("shotMc"); }

    Ref<Play_67> parentObject;
    int moveX = 0;  // the end x of the flight, set by the creator before the first frame
    double scaleNum = kPulse;

private:
    void frame1();
    void frame3();
    void frame4();
    void pulse();
    void leave();
};

}  // namespace wb
