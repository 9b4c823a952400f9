#pragma once
#include "attacks/families/families.h"
#include "root/flower_shower.h"

namespace wb {

// A performer of the idol stage show: runs in from the left to its place, gets a spotlight that
// follows it, sways from 2.1 s in step with the others and, after its eighth pass through the
// centre of its sway (and its own extra sway time), leaves to the right.
//   "1" run-in; "2" spotlight, then its wait; "3" sway; "4" exit.
struct PerformerSpec {
    const char* figure = "minicatMc";  // its picture, with the poses "1", "2" and "9"
    double stageX = 600;
    double startDelay = 0;
    double wait = 1.8;
    double swayOn = 0;  // seconds it sways on past the eighth pass
    bool flowers = false;
};

class IdolStarPerformer : public AttackClip {
public:
    static constexpr int kAmp = 45;
    static constexpr int kPhaseStep = 9;
    static constexpr int kPasses = 8;

    Ref<Clip> mc1;  // its spotlight
    // The sway: its base is where the sway starts, its amplitude 45, its phase from 0 by -9
    // degrees a frame (left first).
    Sway swing;
    int i = 0;
    Sound jumpSound;
    FlowerShower flowerShower;
    Clip* figure() const { return childByName(spec_.figure); }

protected:
    IdolStarPerformer(const ClipInit& init, PerformerSpec numbers);
    void released() override;

private:
    void frame1();
    void frame2();
    void frame3();
    void frame4();
    void arrived();
    void sway();
    void follow();
    void swayEnds();
    void exitEnded();
    PerformerSpec spec_;
    bool ending_ = false;
};

class IdolStarMc : public IdolStarPerformer {
public:
    explicit IdolStarMc(const ClipInit& init);
};
class IdolStarMouseMc : public IdolStarPerformer {
public:
    explicit IdolStarMouseMc(const ClipInit& init);
};
class IdolStarMc2 : public IdolStarPerformer {
public:
    explicit IdolStarMc2(const ClipInit& init);
};

// A spotlight behind a performer: its beam is the attack's only hit area. Active for 11 s.
//   "1" set-up; "2"/"3" a timeline loop while active; "4" (sent by its performer) the end.
class IdolStarLightMc : public AttackClip, public TimeUpHolder {
public:
    explicit IdolStarLightMc(const ClipInit& init);

private:
    void frame1();
    void frame3();
    void frame4();
};

// The star ornament hanging from the top edge for the party.
class IdolStarStarMc : public AttackProp {
public:
    explicit IdolStarStarMc(const ClipInit& init);
};

}  // namespace wb
