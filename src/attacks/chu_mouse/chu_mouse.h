#pragma once
#include "attacks/families/families.h"
#include "root/clip_kinds.h"

namespace wb {

// Chu mouse: a flying mouse crosses in at y 185 to x 756 and holds there while a stream of stars
// rushes past over the whole stage; two flying mini cats follow it into a diagonal formation.
// After 8, 9 and 10 s the three glide off to the right one by one and fade out.

// The lead mouse: its two hit detectors are the attack's only scorers.
//   "1" set-up (plays on into "3", which stops); "4" the glide and fade.
class ChuMouseMc : public AttackClip, public TimeUpHolder {
public:
    explicit ChuMouseMc(const ClipInit& init);
    static constexpr int kLifetimeMs = 8000;
    static constexpr int kStarMs = 200;

    std::shared_ptr<Timer> myTimer2;  // the star timer
    int i = 0;                        // the half of the stage the next star takes: 0 upper, 1 lower

private:
    void frame1();
    void frame3() { stop(); }
    void frame4();
    void lifetimeTick();
    void starTick();
};

// A formation cat: waits at its spawn x, flies in to its place, and at its lifetime glides off
// and fades; its picture then shows its end frame.
struct FormationCatSpec {
    double place = 642;
    double delay = 1;
    int lifetimeMs = 9000;
    const char* endFrame = "9";
};

class ChuMouseFormationCat : public AttackProp {
protected:
    ChuMouseFormationCat(const ClipInit& init, FormationCatSpec numbers);
    void slideOut() override;

private:
    FormationCatSpec spec_;
};

class ChuMouseMIniCatMc : public ChuMouseFormationCat {
public:
    explicit ChuMouseMIniCatMc(const ClipInit& init);
};
class ChuMouseMIniCatMc2 : public ChuMouseFormationCat {
public:
    explicit ChuMouseMIniCatMc2(const ClipInit& init);
};

// A star of the stream: a six-frame loop (frame 7 plays on from 1; "8" ends it). It flies across
// the stage and leaves at the end of its flight.
class ChuMouseStarMc : public AttackClip {
public:
    explicit ChuMouseStarMc(const ClipInit& init);

protected:
    void released() override { gotoAndStop("8"); }

private:
    void loop() { gotoAndPlay(1); }
};

// The mouse's picture: a six-frame timeline loop; "8" ends it.
class ChuMouseMcAni_340 : public TimelineLoop {
public:
    explicit ChuMouseMcAni_340(const ClipInit& init) : TimelineLoop(init, 7, "8") {}
};

}  // namespace wb
