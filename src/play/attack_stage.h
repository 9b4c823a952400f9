#pragma once
#include <memory>

#include "engine/clip.h"

namespace wb {

// A clip that acts for a while and says so in `timeUp` (0 while it acts); hit detectors poll
// the `timeUp` of the top-level clip that carries them.
class TimeUpHolder {
public:
    virtual ~TimeUpHolder() = default;
    int timeUp = 0;
};

// The play-screen children that spawned clips are placed against.
enum class Anchor { Ground, Back, Player, Score };

// What an attack sees of the play screen it is on: the screen as a clip (its children, found by
// name, and where they lie), the two targets, the depth anchors and the placing of spawns. The
// score and the rest of the game are not here: attacks score only by hitting the targets.
class AttackStage {
public:
    // The play screen as a clip: the display parent of every top-level attack clip.
    virtual Clip& stageClip() = 0;
    // Target 1 (the main target) or 2 (the party target); nullptr while it is not there.
    virtual Clip* target(int which) const = 0;
    // The child a spawn is placed against.
    virtual Clip* anchorClip(Anchor a) const = 0;
    // Adds `c` on top, then moves it to the anchor's index (read with `c` on top) plus `offset`,
    // clamped to the child list. No anchor: stays on top.
    virtual void addAtAnchor(const std::shared_ptr<Clip>& c, const Clip* anchor, int offset) = 0;
    // Scores one hit on target `which`: the target's own chime, blink and label.
    virtual void hitTarget(int which) = 0;

protected:
    ~AttackStage() = default;
};

}  // namespace wb
