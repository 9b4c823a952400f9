#pragma once
#include "attacks/families/families.h"

namespace wb {

// Crazy cat car: two cars, one from each side, drive to random spots along the ground line; on
// each a spring-up clip keeps popping up and sinking back, and its two detectors are the attack's
// only hit areas. The driver shows pose "1" driving right and "2" driving left.
class CrazyCatCarMc : public AttackActor {
protected:
    CrazyCatCarMc(const ClipInit& init, bool left);
    void face(int goal) override;
    void startExit() override;

private:
    void pose();
};

class CrazyCatCarMcL : public CrazyCatCarMc {
public:
    explicit CrazyCatCarMcL(const ClipInit& init) : CrazyCatCarMc(init, true) {}
};
class CrazyCatCarMcR : public CrazyCatCarMc {
public:
    explicit CrazyCatCarMcR(const ClipInit& init) : CrazyCatCarMc(init, false) {}
};

// A car's spring-up clip: pops up to y -312 (its picture `shotMc` shown) and, after the drawn
// hold, hides the picture and sinks back to y -209 in 0.3 s; then the next pop. Its own 11.5 s
// lifetime ends the pops (the last one ends low, the picture shown if the hold ended after it);
// its detectors poll the car's timeUp.
//   "1" set-up, plays on; "2" draws the hold, plays on; "3" the pop; "4" its clean-up frame.
class CrazyCatCarSpringUp : public InnerClip, public TimeUpHolder {
public:
    static constexpr double kUpY = -312, kRestY = -209;
    void end() override { gotoAndStop("4"); }
    ShuffleBag<double> moveTimeList;
    double moveTime = 0;
    Clip* shotMc() const { return childByName("shotMc"); }

protected:
    CrazyCatCarSpringUp(const ClipInit& init, std::vector<double> holds);

private:
    void frame1();
    void frame2();
    void frame3();
    void frame4();
    void holdEnded();
    void sunk();
    std::vector<double> holds_;
};

class CrazyCatCarMcLAni2_215 : public CrazyCatCarSpringUp {
public:
    explicit CrazyCatCarMcLAni2_215(const ClipInit& init) : CrazyCatCarSpringUp(init, {0.4, 0.5, 0.6}) {}
};
class CrazyCatCarMcRAni2_219 : public CrazyCatCarSpringUp {
public:
    explicit CrazyCatCarMcRAni2_219(const ClipInit& init) : CrazyCatCarSpringUp(init, {0.5, 0.6, 0.7}) {}
};

}  // namespace wb
