#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/clip.h"
#include "engine/sound.h"
#include "engine/timer.h"
#include "play_screen.h"
#include "root/clip_kinds.h"

namespace wb {

// What both targets share: the hit (`hitShot`, the only way anything scores on a target), the
// flying score label and its arrival, the blink, and the wander along the top of the stage.
class Target : public Clip {
public:
    static constexpr double kScoreX = 684.5, kScoreY = 45;  // where the labels arrive
    static constexpr double kLabelY = 204;
    static constexpr double kBlinkTime = 0.09;

    // Scores one hit without testing anything: the chime, the blink, and a label that adds the
    // points when it reaches the score display 0.7 s later. Every call is a hit of its own.
    void hitShot();

    Clip* hitMc() const { return childByName("hitMc"); }

    Ref<Play_67> parentObject;
    int addScore = 1;
    int colorNum = 1;  // colour of the next label, 1 to 4
    std::vector<double> moveTimeList;
    int moveX = 0;
    int moveTime = 0;

protected:
    // labelSymbol: the score label's symbol; firstLeg: the label's first leg ends this far
    // below (positive) or above (negative) the target's y at the hit.
    Target(const ClipInit& init, const char* labelSymbol, double firstLeg);

    void setUpOwner();
    // The next goal x (margin 30 from the edges, whole number) and move time.
    void drawGoal();
    // Moves x to the goal in the chosen time along the default curve, then plays from `next`.
    void moveToGoal(const char* next);
    // On the next frame event: drops the owner link and the list.
    void dropRefsOnNextFrame();
    virtual void dropRefs();

private:
    void arrive(Clip& label, int points);
    const char* labelSymbol_;
    double firstLeg_;
};

// The main target, 1 point a hit: wanders along the top from 5.3 s until the time-up.
//   1 set-up; "2" draws a goal and plays on; 3 moves there, then "2" again;
//   "4" time-up: its hit area leaves play, it moves to x 336; "5" clean-up.
class TargetPlayMc_69 : public Target {
public:
    explicit TargetPlayMc_69(const ClipInit& init);
    Clip* targetMc() const { return childByName("targetMc"); }  // its picture

    static constexpr double kClosingX = 336;
    static constexpr double kHitAwayY = -9999;

private:
    void frame1();
    void frame2();
    void frame3();
    void frame4();
    void frame5();
};

// The party target, 2 points a hit, showing a cat toy: up for 11.5 s of each party.
//   1 set-up (hidden); "2" appears, draws its toy and drops in; "3" draws a goal and plays on;
//   4 moves there, then "3" again; "5" at the end of its stay rises away and hides; "6" clean-up.
class TargetPlayMc2_70 : public Target {
public:
    explicit TargetPlayMc2_70(const ClipInit& init);
    Clip* catToyMc() const { return childByName("catToyMc"); }  // the toy holder

    static constexpr int kStayMs = 11500;
    static constexpr double kPartyY = 234;

    Sound pyuSound;
    std::shared_ptr<Timer> myTimer;  // the stay timer of the current appearance
    int catToyMcNum = 0;
    int index = 0;

private:
    void frame1();
    void frame2();
    void frame3();
    void frame4();
    void frame5();
    void frame6();
    void drawToy();
    void stayEnd();
    void endStay();
    void dropRefs() override;
};

// A score label: a timeline loop over frames 1 and 2 (frame 3 jumps back to 1), frame 4 a
// clean-up frame with nothing to release, frame "5" its end. Its colour clip `scoreMc` shows one
// of four colours.
class ScoreLabel : public TimelineLoop {
public:
    explicit ScoreLabel(const ClipInit& init) : TimelineLoop(init, 3, "5") {}
};
class Score1Mc : public ScoreLabel {
public:
    using ScoreLabel::ScoreLabel;
};
class Score2Mc : public ScoreLabel {
public:
    using ScoreLabel::ScoreLabel;
};

// The brush, the one cat toy with code: a timeline loop over frames 1 to 4 (frame 5 jumps back
// to 1) whose frame "6" is its clean-up frame.
class CatToyBrushMc_79 : public TimelineLoop {
public:
    explicit CatToyBrushMc_79(const ClipInit& init) : TimelineLoop(init, 5, "6") {}

protected:
    void atEnd() override;

private:
    void collect();
};

// The combo window: 2 s from the latest arriving point. Never shown.
//   1 set-up; "2" open: a timed callback closes it 2 s later; 3 run out: the combo resets and the
//   anger meter drains every 198 ms; "4" restart (back to "2" at once); "5" clean-up.
class ComboTimeMc_100 : public Clip, public TimeUpHolder {
public:
    explicit ComboTimeMc_100(const ClipInit& init);

    static constexpr double kWindow = 2.0;
    static constexpr int kDrainMs = 198;

    Ref<Play_67> parentObject;
    std::shared_ptr<Timer> angryTimer;  // the drain timer of the latest expiry

private:
    void frame1();
    void frame2();
    void frame3();
    void frame4();
    void frame5();
    void drainTick();
    void stopDrain();
    void dropRefs();
};

}  // namespace wb
