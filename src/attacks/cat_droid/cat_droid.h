#pragma once
#include "attacks/families/families.h"

namespace wb {

// Cat droid: two robot cats, a left and a right twin, walk to and fro along the ground line;
// from each a mini cat pops up on its own rhythm and fires an energy wave ahead of the droid
// across the stage. The pop-ups' and the waves' hit detectors score; the droid bodies do not.

// A droid: a walker twin; its pop-up `shotMc` keeps its own rhythm.
class CatDroidMc : public AttackActor {
public:
    Clip* shotMc() const { return childByName("shotMc"); }

protected:
    CatDroidMc(const ClipInit& init, bool left);
};

class CatDroidMcL : public CatDroidMc {
public:
    explicit CatDroidMcL(const ClipInit& init) : CatDroidMc(init, true) {}
};
class CatDroidMcR : public CatDroidMc {
public:
    explicit CatDroidMcR(const ClipInit& init) : CatDroidMc(init, false) {}
};

// A pop-up: draws a wait t and plays on; each cycle lasts t + 0.3 s. Its mini cat `miniCatMc`
// rises to y -294 in 0.3 s and fires a wave at the top; at t it sinks back to its rest at y -114
// in 0.3 s. A cycle begun before its own lifetime ends still fires. The left droid's waves go on
// top of the play screen, the right droid's directly in front of it. Its eye `eyeMc` ends with it.
class CatDroidPopUp : public InnerActor {
public:
    static constexpr double kUpY = -294;
    static constexpr double kRestY = -114;
    Clip* miniCatMc() const { return childByName("miniCatMc"); }
    Clip* eyeMc() const { return childByName("eyeMc"); }

protected:
    CatDroidPopUp(const ClipInit& init, bool left);
    void phaseOut() override;

private:
    void fireWave();
    bool left_;
};

class CatDroidMcLAni_190 : public CatDroidPopUp {
public:
    explicit CatDroidMcLAni_190(const ClipInit& init) : CatDroidPopUp(init, true) {}
};
class CatDroidMcRAni_195 : public CatDroidPopUp {
public:
    explicit CatDroidMcRAni_195(const ClipInit& init) : CatDroidPopUp(init, false) {}
};

// An energy wave: flies 800 points along its droid's facing in 2 s; its picture `shotMc` ends
// with it.
class CatDroidWaveMc : public AttackProjectile {
public:
    explicit CatDroidWaveMc(const ClipInit& init);
};

}  // namespace wb
