#pragma once
#include "attacks/families.h"

namespace wb {

// Totem pole: a mini cat runs to and fro along the ground line carrying a thrower that hurls a
// spear ahead of it once in every cycle of its arm; a bonfire slides in on the left, a totem on
// the right, and a ground strip rises under them. The runner and its spears score.

// The runner: a plain walker with one hit detector; its thrower `shotMc` keeps its own rhythm.
class TotemPoleMc : public AttackActor {
public:
    explicit TotemPoleMc(const ClipInit& init);
    Clip* shotMc() const { return childByName("shotMc"); }
};

// The thrower: draws a wait t (1.1, 1.3 or 1.5 s) and plays on; each cycle lasts t + 0.3 s. 0.3 s
// into it its cat `miniCatMc` throws a spear ahead of the runner; at t it rests again. A cycle
// begun before its own lifetime ends still throws.
class TotemPoleMcAni_168 : public InnerActor {
public:
    explicit TotemPoleMcAni_168(const ClipInit& init);
    Clip* miniCatMc() const { return childByName("miniCatMc"); }

protected:
    void phaseOut() override;

private:
    void throwSpear();
};

// A spear: flies 800 points along the runner's facing in 1 s, scoring through its two hit
// detectors on the way.
class TotemPoleSpearMc : public AttackProjectile {
public:
    explicit TotemPoleSpearMc(const ClipInit& init);
};

// The bonfire, a left side prop: in to x 99, out to x = -width; its flames `fireMc` end with it.
class TotemPoleFireMc : public AttackProp {
public:
    explicit TotemPoleFireMc(const ClipInit& init);

protected:
    double outValue() override { return -width(); }
    void endInnerClips() override;
};

// The totem, a right side prop: in to x 677, out to x = 800 + width.
class TotemPoleTotemMc : public AttackProp {
public:
    explicit TotemPoleTotemMc(const ClipInit& init);

protected:
    double outValue() override { return 800 + width(); }
};

// Kitty cannon: a cannon rolls in at the left edge, tilts its barrel and fires eight mini cats up
// and to the right, one every 1.3 s from 1.6 s, each trailing smoke puffs; a plant slides in on
// the right and a backdrop drops behind the scene. Only the fired cats score.

// The cannon: a launcher on the forced kind; its 12 s tick sends it out at once, so the ninth
// cat, due at 12 s at the earliest, never leaves. Each shot sends the barrel `pipeMc` to "1" and
// at once to "2", which brings a fresh muzzle fire, and poses the loading cat `miniCatMc`.
class KittyCannonMc : public AttackLauncher {
public:
    explicit KittyCannonMc(const ClipInit& init);
    Clip* pipeMc() const { return childByName("pipeMc"); }
    Clip* miniCatMc() const { return childByName("miniCatMc"); }

protected:
    void setUp() override;
    void fire() override;
    void reload() override;
};

// A fired cat: x to 761 in 0.6 s while it rises 30 a frame, with a trail of smoke puffs.
class KittyCannonMiniCatMc : public AttackProjectile {
public:
    int moveY = -30;  // rise a frame
    explicit KittyCannonMiniCatMc(const ClipInit& init);

protected:
    void setUp() override;

private:
    void rise() { y += moveY; }
};

// The plant, a right side prop: in to x 736, out to x = 800 + width.
class KittyCannonPlantMc : public AttackProp {
public:
    explicit KittyCannonPlantMc(const ClipInit& init);

protected:
    double outValue() override { return 800 + width(); }
};

// The muzzle fire, placed on the barrel's firing frames: each shot makes it afresh. It fades out
// after 0.2 s over 0.5 s and then leaves its container.
class KittyCannonFireMc_209 : public AttackClip {
public:
    explicit KittyCannonFireMc_209(const ClipInit& init);

private:
    void frame1();
    void frame2();
};

}  // namespace wb
