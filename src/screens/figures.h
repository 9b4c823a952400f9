#pragma once
#include <memory>

#include "engine/clip.h"
#include "engine/store.h"
#include "root/game_root.h"

namespace wb {

// The body clip of a menu screen's player figure: costume k on its frame k + 1 (16 frames).
// Its inner figure `playerMc` wears the same costume whenever the body changes frame.
class PlayerFigureBodyMc : public Clip {
public:
    explicit PlayerFigureBodyMc(const ClipInit& init);
    int costume() const { return currentFrame() - 1; }

private:
    void dressInner();
};

// The inner figure of a body clip: frames 1 to 4 the figure standing, "5" its end look. Its
// picture `costumeMc` shows the costume of the body clip that holds it.
class PlayerFigurePoseMc : public Clip {
public:
    explicit PlayerFigurePoseMc(const ClipInit& init);
    void dress();

private:
    void frame1();
};

// The title's player figure, `playerMc`: frames 1 (held at start) and 2 both dress its body
// clip `playerMc` in GameRoot's worn costume.
class PlayerTitleMc_7 : public Clip {
public:
    explicit PlayerTitleMc_7(const ClipInit& init);
    Ref<Clip> parentObject;

private:
    void frame1();
    void dress();
};

// The result screen's figure: shows the costume stored in "MyData" on its body clip
// `playerMc`; frame 2 is its clean-up frame.
class PlayerResultMc_108 : public Clip {
public:
    explicit PlayerResultMc_108(const ClipInit& init);
    Ref<Clip> parentObject;
    std::shared_ptr<Store> so;

private:
    void frame1();
    void frame2();
    void dropRefs();
};

}  // namespace wb
