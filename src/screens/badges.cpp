/*
 * Frame 1 records the parent from which leave, deferred by frame 2, later removes the badge.
 */
#include "screens/badges.h"

#include "engine/library.h"
#include "engine/runtime.h"

namespace wb {

BadgeMc::BadgeMc(const ClipInit& init) : Clip(init) {
    script(1, &BadgeMc::frame1);
    script(2, &BadgeMc::frame2);
}

void BadgeMc::frame1() {
    stop();
    if (Clip* p = parent()) parentObject = p->ref();
}

void BadgeMc::frame2() {
    stop();
    addFrameHandlerOnce(this, &BadgeMc::leave);
}

void BadgeMc::leave() {
    // Removal may release the last owning reference while members are still needed below.
    KeepAlive keep(*this);
    // The link is empty if frame 1 never ran, hence the fallback.
    if (Clip* owner = parentObject.get()) owner->removeChild(this);
    else removeFromParent();
    parentObject.reset();
    runtime().collectGarbage();
}

WB_REGISTER_CLIP(ThanksForPlayingMc);

}  // namespace wb
