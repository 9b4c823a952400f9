#pragma once
#include "engine/clip.h"

namespace wb {

// A badge clip: frame 1, the badge on show, holds and links its owner; frame 2, its clean-up
// frame, takes it off its owner at the next frame event and drops its references.
class BadgeMc : public Clip {
public:
    explicit BadgeMc(const ClipInit& init);
    Ref<Clip> parentObject;

private:
    void frame1();
    void frame2();
    void leave();
};

// The first-launch badge that the title shows once per store.
class ThanksForPlayingMc : public BadgeMc {
public:
    using BadgeMc::BadgeMc;
};

}  // namespace wb
