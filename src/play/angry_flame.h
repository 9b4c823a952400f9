#pragma once
#include <memory>

#include "engine/clip.h"
#include "engine/timer.h"
#include "root/clip_kinds.h"

namespace wb {

class Play_67;

// An angry flame at the top or bottom edge: grows in, burns 2 s, shrinks away, removes itself.
class AngryFlameMc : public Clip {
public:
    explicit AngryFlameMc(const ClipInit& init);
    static constexpr int kBurnMs = 2000;

    Clip* flameMc() const { return childByName("flameMc"); }
    Ref<Play_67> parentObject;
    std::shared_ptr<Timer> myTimer;

protected:
    // A flame that burns for `burnMs` before it shrinks away.
    AngryFlameMc(const ClipInit& init, int burnMs);

private:
    void frame1();
    void frame2();
    void tick();
    void shrunk();
    int burnMs_ = kBurnMs;
};

// The flame animation: a timeline loop over frames 1 and 2 (frame 3 jumps back), "4" its end.
class AngryFlameMcAni_156 : public TimelineLoop {
public:
    explicit AngryFlameMcAni_156(const ClipInit& init) : TimelineLoop(init, 3, "4") {}
};

}  // namespace wb
