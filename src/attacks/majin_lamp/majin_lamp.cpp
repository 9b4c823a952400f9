/*
 * Runs the genie's two phases: phaseIn hides its hit areas, phaseOut shows them, plays the jump
 * sound and springs the head and hand. The lamp keeps the default actor settings.
 */
#include "majin_lamp.h"

#include "engine/library.h"

namespace wb {

MajinLampMc::MajinLampMc(const ClipInit& init) : AttackActor(init, ActorSpec{}) {}

MajinLampMcAni_273::MajinLampMcAni_273(const ClipInit& init)
    : InnerActor(init, InnerActorSpec{.waits = {0.2, 0.4, 0.6}, .drawnPhaseIsIn = true, .fixedTime = 1,
                                      .firstPassOneFrame = true}) {}

// The first `count` of hitMc, hitMc2, hitMc3.
void MajinLampMcAni_273::showAreas(int count, bool shown) {
    static const char* kAreas[] = {"hitMc", "hitMc2", "hitMc3"};
    for (int i = 0; i < count; ++i)
        if (Clip* a = childByName(kAreas[i])) a->visible = shown;
}

void MajinLampMcAni_273::setUp() {
    // hitMc3 keeps its state here; phaseIn is the step that hides all three.
    showAreas(2, false);
    jumpSound = runtime().makeSound("JumpSound");
}

void MajinLampMcAni_273::phaseIn() { showAreas(3, false); }

void MajinLampMcAni_273::phaseOut() {
    jumpSound.play();
    showAreas(3, true);
    for (Clip* part : {headMc(), handMc()}) {
        if (!part) continue;
        // Resetting the scale makes each pop start from 0.4, not from the 1 the last spring
        // reached.
        part->scaleX = part->scaleY = kPopFromScale;
        part->springScale(1, 1, 0.5);
    }
}

WB_REGISTER_CLIP(MajinLampMc);
WB_REGISTER_CLIP(MajinLampMcAni_273);

}  // namespace wb
