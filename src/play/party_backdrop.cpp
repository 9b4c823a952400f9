#include "party_backdrop.h"

#include "engine/library.h"
#include "engine/runtime.h"
#include "placed_look.h"
#include "play_screen.h"
#include "root/mechanisms.h"

namespace wb {

BackMc_68::BackMc_68(const ClipInit& init) : Clip(init) {
    script("1", &BackMc_68::frame1);
    script("2", &BackMc_68::frame2);
    script("3", &BackMc_68::frame3);
    script("4", &BackMc_68::frame4);
}

void BackMc_68::frame1() {
    stop();
    if (parent()) parentObject = ownerLink<Play_67>(*this);
}

// The party clock. Every party starts the linework from its placed look (unturned, opaque).
// Without linework the clock still runs its 12.2 s.
void BackMc_68::frame3() {
    stop();
    if (Clip* line = restorePlacedLook(*this, "lineworkMc")) {
        line->tween({.rotation = 180, .time = kTurnTime, .transition = Curve::Linear});
        line->tween({.alpha = 0, .time = kFadeTime, .delay = kTurnTime, .transition = Curve::Linear,
                     .onComplete = cb(this, &BackMc_68::partyEnd)});
    } else {
        callLater(*this, kTurnTime + kFadeTime, cb(this, &BackMc_68::partyEnd));
    }
}

void BackMc_68::partyEnd() {
    if (Play_67* play = parentObject.get()) play->ratingEvent();
    gotoAndStop("2");
}

void BackMc_68::frame4() {
    stop();
    addFrameHandlerOnce(this, &BackMc_68::dropRefs);
}

// The backdrop stays on the play screen; only its owner link goes, so no late party end acts.
void BackMc_68::dropRefs() { parentObject.reset(); }

WB_REGISTER_CLIP(BackMc_68);

}  // namespace wb
