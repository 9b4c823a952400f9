#pragma once
#include "attacks/families/families.h"

namespace wb {

// Flappy cat: a mini cat flaps across the stage in 12 s, bouncing on a floor line at y 246,
// while two pipes with a mini cat and a mouse slide to and fro along the top edge.
class FlappyCatMc : public AttackClip, public TimeUpHolder {
public:
    explicit FlappyCatMc(const ClipInit& init);
    static constexpr double kFloorY = 246;
    static constexpr double kCrossingTime = 12;

    ShuffleBag<double> moveTimeList;  // its waits: 0.5 s each
    double moveTime = 0;
    int i = 0;  // frame events since the flap started

private:
    void frame1();
    void frame2();
    void frame3();
    void frame4();
    void flap();
    void crossed();
    void endIfDone();
    bool crossed_ = false;
};

// The pipes: walkers along the top edge that never turn.
class PipeMinicatMc : public AttackActor {
public:
    explicit PipeMinicatMc(const ClipInit& init);
};
class PipeMouseMc : public AttackActor {
public:
    explicit PipeMouseMc(const ClipInit& init);
};

}  // namespace wb
