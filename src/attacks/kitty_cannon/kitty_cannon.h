#pragma once
#include "attacks/families/families.h"

namespace wb {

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

// A fired cat: x to 761 in 0.6 s while it rises 30 a frame, with a trail of smoke puffs. At its
// end frame "4" its detectors stop; one frame later it stops rising and smoking, and leaves.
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
