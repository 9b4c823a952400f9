/*
 * Supplies the settings for a runner and two side props, whose motion comes from their base
 * classes, and the code for the thrower riding on the runner. Each time the thrower's phaseOut
 * runs, it books a throw and a return to rest, and the throw aims a new spear by the runner.
 */
#include "totem_pole.h"

#include "engine/library.h"

namespace wb {

TotemPoleMc::TotemPoleMc(const ClipInit& init) : AttackActor(init, ActorSpec{}) {}

// Frame "2" only draws t; frame "3" lasts t + 0.3 s.
TotemPoleMcAni_168::TotemPoleMcAni_168(const ClipInit& init)
    : InnerActor(init, InnerActorSpec{.waits = {1.1, 1.3, 1.5}, .fixedTime = 0.3, .passThroughIn = true}) {}

void TotemPoleMcAni_168::phaseOut() {
    callLater(*this, 0.3, cb(this, &TotemPoleMcAni_168::throwSpear));
    // Even the shortest wait, 1.1 s, comes after the throw at 0.3 s, so the rest pose cannot be
    // overwritten by the same cycle's throw.
    callLater(*this, moveTime, cb(this, [this] {
                  if (Clip* c = miniCatMc()) c->gotoAndStop("1");
              }));
}

// From the runner's place and facing, whatever the thrower's own position: 33 ahead, 255 up.
void TotemPoleMcAni_168::throwSpear() {
    if (Clip* c = miniCatMc()) c->gotoAndStop("2");
    // The spear needs the parent's place and facing; if the parent is gone or is no AttackClip,
    // the cat still takes its throwing pose but no spear appears.
    auto* runner = dynamic_cast<AttackClip*>(parentObject.get());
    if (!runner) return;
    auto spear = spawnAs<TotemPoleSpearMc>("TotemPoleSpearMc");
    spear->aimAhead(*runner, 33, 255);
    placeNear(spear, 1);
}

TotemPoleSpearMc::TotemPoleSpearMc(const ClipInit& init) : AttackProjectile(init, ProjectileSpec{.flightTime = 1}) {}

TotemPoleFireMc::TotemPoleFireMc(const ClipInit& init)
    : AttackProp(init, PropSlide{.axis = PropSlide::Axis::X, .in = 99}) { setEndFrames({{"fireMc", "4"}}); }

TotemPoleTotemMc::TotemPoleTotemMc(const ClipInit& init)
    : AttackProp(init, PropSlide{.axis = PropSlide::Axis::X, .in = 677}) {}

WB_REGISTER_CLIP(TotemPoleMc);
WB_REGISTER_CLIP(TotemPoleMcAni_168);
WB_REGISTER_CLIP(TotemPoleSpearMc);
WB_REGISTER_CLIP(TotemPoleFireMc);
WB_REGISTER_CLIP(TotemPoleTotemMc);

}  // namespace wb
