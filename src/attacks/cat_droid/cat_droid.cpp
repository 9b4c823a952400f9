#include "cat_droid.h"

#include "engine/library.h"

namespace wb {

namespace {

InnerActorSpec popUp(bool left) {
    InnerActorSpec s;
    s.waits = left ? std::vector<double>{1, 1.2, 1.4} : std::vector<double>{1.1, 1.3, 1.5};
    s.fixedTime = 0.3;
    s.passThroughIn = true;
    return s;
}

}  // namespace

CatDroidMc::CatDroidMc(const ClipInit& init, bool left) : AttackActor(init, twinSpec(left)) {}

CatDroidPopUp::CatDroidPopUp(const ClipInit& init, bool left) : InnerActor(init, popUp(left)), left_(left) {
    setEndFrames({{"eyeMc", "9"}});
}

// The rise and the sink on the default curve; the cycle itself ends t + 0.3 s in, with the sink.
void CatDroidPopUp::phaseOut() {
    if (Clip* c = miniCatMc()) c->gotoAndStop("2");
    tween({.y = kUpY, .time = 0.3, .onComplete = cb(this, &CatDroidPopUp::fireWave)});
    callLater(*this, moveTime, cb(this, [this] {
                  if (Clip* c = miniCatMc()) c->gotoAndStop("1");
              }));
    tween({.y = kRestY, .time = 0.3, .delay = moveTime});
}

// From the droid's place and facing: 81 ahead, 249 up.
void CatDroidPopUp::fireWave() {
    auto* droid = dynamic_cast<AttackClip*>(parentObject.get());
    if (!droid) return;
    auto wave = spawnAs<CatDroidWaveMc>("CatDroidWaveMc");
    wave->aimAhead(*droid, 81, 249);
    if (left_) placeOnTop(wave);
    else placeNear(wave, 1);
}

CatDroidWaveMc::CatDroidWaveMc(const ClipInit& init) : AttackProjectile(init, ProjectileSpec{.flightTime = 2}) {
    setEndFrames({{"shotMc", "5"}});
}

WB_REGISTER_CLIP(CatDroidMcL);
WB_REGISTER_CLIP(CatDroidMcR);
WB_REGISTER_CLIP(CatDroidMcLAni_190);
WB_REGISTER_CLIP(CatDroidMcRAni_195);
WB_REGISTER_CLIP(CatDroidWaveMc);

}  // namespace wb
