/*
 * Configures a launcher and two riders whose frame sequences run in their base families. For the
 * launcher, setUp fills the wait bag and makes the sound, waitAfterReload draws from that bag, and
 * fire spawns the shot. The riders share one spec builder and differ in the values passed to it.
 */
#include "cat_rampage.h"

#include "engine/library.h"

namespace wb {

CatRampageMc::CatRampageMc(const ClipInit& init)
    : AttackLauncher(init, LauncherSpec{.lifetimeMs = attack::kActorLifetimeMs, .forcedExit = false, .slideToX = 0,
                                        .firstWait = 0.6, .fireInFrame2 = false, .waitAfterFire = 0.3,
                                        .slideDelay = 0.3, .slideCurve = kDefaultCurve}) {}

void CatRampageMc::setUp() {
    moveTimeList = ShuffleBag<double>({0.2, 0.3, 0.4}, ShuffleBag<double>::Refill::Whole);
    fireSound = runtime().makeSound("ImpactSound");
}

// The drawn wait is stored in moveTime and returned in one step. With the launcher's fixed 0.3 s
// after firing, a draw of 0.2 spaces two shots 0.5 s apart.
double CatRampageMc::waitAfterReload() { return moveTime = moveTimeList.draw(runtime().random()); }

void CatRampageMc::fire() {
    fireSound.play();
    auto shot = spawn("CatRampageShotMc");
    shot->x = x + kShotDx;
    shot->y = y + kShotDy;
    // mc1 holds the latest shot that was placed; a failed placement leaves the earlier one there.
    if (placeNear(shot, 1)) mc1 = shot;
}

void CatRampageMc::released() {
    AttackLauncher::released();
    fireSound = Sound();
}

CatRampageShotMc::CatRampageShotMc(const ClipInit& init)
    : AttackProjectile(init, ProjectileSpec{.flightTime = 1, .flightCurve = Curve::Linear}) {
    setEndFrames({{"shotMc", "4"}});
}

namespace {
// Fields not set here keep the ActorSpec defaults.
ActorSpec runner(double opening, std::vector<double> refill, const char* figure, const char* figureCleanup) {
    ActorSpec s;
    s.margin = attack::kJumperMargin;
    s.opening = opening;
    s.refill = std::move(refill);
    s.jump = kSmallJump;
    s.endFrames = {{figure, figureCleanup}};
    return s;
}
}  // namespace

CatRampageRunner::CatRampageRunner(const ClipInit& init, double opening, std::vector<double> refill, const char* figure,
                                   const char* figureCleanup)
    : AttackActor(init, runner(opening, std::move(refill), figure, figureCleanup)) {}

WB_REGISTER_CLIP(CatRampageMc);
WB_REGISTER_CLIP(CatRampageShotMc);
WB_REGISTER_CLIP(CatRampageMiniCatMc);
WB_REGISTER_CLIP(CatRampageMouseMc);

}  // namespace wb
