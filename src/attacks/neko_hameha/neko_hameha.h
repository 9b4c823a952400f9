#pragma once
#include "attacks/families/families.h"
#include "attacks/shared/shared_clips.h"

namespace wb {

// Neko hameha: a backdrop drops over the back of the stage; a mini cat flies across the stage
// at y 210 and back, hovers at the left and fires a long beam to the right for about seven
// seconds, and leaves; a mouse wanders along the ground meanwhile.

// The beam cat, on a course of tweens and timed callbacks: "1" flies to x 692 and back to x 108
// (1.5 s each), waits 0.3 s and parks its own hit area out of play; "2" fires the beam (it
// slides out to x 750 in its own coordinates, and after 7.2 s thins and fades in 0.5 s), then the
// beam's detectors stop; "3" takes its hit area back and leaves to the right. It turns by its
// horizontal scale alone.
class NekoHamehaMiniCatMc : public AttackClip, public TimeUpHolder {
public:
    explicit NekoHamehaMiniCatMc(const ClipInit& init);
    Sound nekohamehaSound;
    Clip* shotMc() const { return childByName("shotMc"); }
    Clip* hitMc() const { return childByName("hitMc"); }
    static constexpr double kHitY = -27;   // the hit area's place in the clip
    static constexpr double kParkY = 9999;  // out of play

protected:
    void released() override { nekohamehaSound = Sound(); }

private:
    void frame1();
    void flownAcross();
    void flownBack();
    void toBeam();
    void frame2();
    void beamFaded();
    void frame3();
    void lifetimeTick();
    bool on(const char* label) const { return currentFrameLabel() == label && !finished(); }
};

// The beam: takes the beam cat as its owner; its two detectors poll the cat's timeUp. Its end
// stops both detectors and sends its own inner clip to frame "4".
class NekoHamehaMc_310 : public InnerClip {
public:
    explicit NekoHamehaMc_310(const ClipInit& init);
    void end() override;

private:
    void frame1();
};

// The mouse: waits 0.5 s, then wanders with a margin of 30 on a full bag of 0.5, 0.6, 0.7 s.
class NekoHamehaMouseMc : public AttackActor {
public:
    explicit NekoHamehaMouseMc(const ClipInit& init);
};

// The backdrop: drops to the ground line in 0.3 s and rises back at 12 s.
class NekoHamehaBackMc : public KittyCannonBackMc {
public:
    using KittyCannonBackMc::KittyCannonBackMc;
};

}  // namespace wb
