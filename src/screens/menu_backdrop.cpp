/*
 * Keeps the linework turning by passing between two frames: the end of each half turn sends the
 * clip to "3", whose script sends it straight back to "2" to start the next one.
 */
#include "screens/menu_backdrop.h"

#include "engine/library.h"
#include "engine/runtime.h"

namespace wb {

ResultBackMc_107::ResultBackMc_107(const ClipInit& init) : Clip(init) {
    script(1, &ResultBackMc_107::frame1);
    script("2", &ResultBackMc_107::turn);
    script("3", &ResultBackMc_107::again);
    script("4", &ResultBackMc_107::end);
}

void ResultBackMc_107::frame1() {
    stop();
    if (Clip* p = parent()) parentObject = p->ref();
}

void ResultBackMc_107::turn() {
    stop();
    if (Clip* l = childByName("lineworkMc")) {
        l->setRotation(0);
        l->tween({.rotation = 180, .time = 12, .transition = Curve::Linear, .onComplete = cb(this, &ResultBackMc_107::turnEnd)});
    }
}

void ResultBackMc_107::turnEnd() {
    if (Clip* l = childByName("lineworkMc")) l->setRotation(0);
    gotoAndStop("3");
}

void ResultBackMc_107::again() { gotoAndStop("2"); }

void ResultBackMc_107::end() {
    stop();
    // A paused tween does not complete, so turnEnd cannot send the clip back to "3" and restart
    // the turning.
    if (Clip* l = childByName("lineworkMc")) l->pauseTweens();
    // The parent link is released by a one-time frame handler.
    addFrameHandlerOnce(this, &ResultBackMc_107::dropRefs);
}

void ResultBackMc_107::dropRefs() { parentObject.reset(); }

WB_REGISTER_CLIP(ResultBackMc_107);

}  // namespace wb
