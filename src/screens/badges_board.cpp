/*
 * Runs the achievements board and the mice that jump off its cards. A mouse records a point on
 * frame 1, tests it at each frame event, and moves to frame 2 once the point reaches the jump
 * height; frame 2 ends the watch and starts the fall. The board's side is separate:
 * countAchievements turns store values into icon states and a total, and fill writes these to a
 * clip's children. The extra store keys are declared during static initialisation.
 */
#include "badges_board.h"

#include <cmath>
#include <map>
#include <string>

#include "engine/library.h"
#include "engine/runtime.h"
#include "engine/store.h"
#include "screens/menu_screen.h"

namespace wb {

// ---- board mice

AchiBoardMouse::AchiBoardMouse(const ClipInit& init, const char* jumpSoundSymbol)
    : Clip(init), soundSymbol_(jumpSoundSymbol) {
    script(1, &AchiBoardMouse::frame1);
    script(2, &AchiBoardMouse::frame2);
}

void AchiBoardMouse::frame1() {
    stop();
    // The position in the parent is reused as a local point, so watch tests an offset from the
    // origin, not the origin itself: an unscaled, unrotated mouse at (10, 20) is tested at (20,
    // 40) in its parent's space.
    targetPoint = {x, y};
    jumpSound = runtime().makeSound(soundSymbol_);
    addFrameHandler(this, &AchiBoardMouse::watch);
}

// The height must be met, not passed: a card that moves past it without stopping there leaves
// the mouse in place. (A tolerance far below a point only absorbs the rounding of the
// transforms.)
void AchiBoardMouse::watch() {
    globalPoint = localToStage(targetPoint);
    if (std::abs(globalPoint.y - kJumpHeight) < 1e-6) gotoAndStop(2);
}

void AchiBoardMouse::frame2() {
    // The watch must end here, or the falling mouse would go on being tested against the jump
    // height.
    removeFrameHandler(this, &AchiBoardMouse::watch);
    jumpSound.play();
    tween({.x = x - 60, .rotation = -180, .time = 0.5, .transition = Curve::Linear});
    // A separate tween because the fall has its own curve: EaseInBack first moves slightly the
    // opposite way, while the sideways move and the turn stay linear. Both last 0.5 s, so dropEnd
    // comes as the whole motion finishes.
    tween({.y = 66 + width(), .time = 0.5, .transition = Curve::EaseInBack, .onComplete = cb(this, &AchiBoardMouse::dropEnd)});
}

void AchiBoardMouse::dropEnd() { addFrameHandlerOnce(this, &AchiBoardMouse::dropRefs); }

void AchiBoardMouse::dropRefs() {
    jumpSound = Sound();
    runtime().collectGarbage();
}

// ---- achievements board

namespace {
// Conditions 9 to 16 and the 48 attack keys (17 to 64): each met when its key is 1.
const char* const kFlagKeys[] = {
    "Get0TotalScore", "Get777TotalScore", "GetSuperCombo", "GetUltraCombo", "GetHyperCombo", "GetCrazyCombo",
    "Get5MedaltRating", "Collect16Cosplays",
    "HyperJumpAttack", "TotemPoleAttack", "HungryRushAttack", "DoublePogoAttack", "PowerSmashAttack",
    "SpyKittyAttack", "CatDroidAttack", "PrizeClawAttack", "CatCopterAttack", "CrazyCatCarAttack", "DigCatAttack",
    "CatAwardAttack", "GiantPandaAttack", "SpiderCatAttack", "McTwistAttack", "BurnRopeAttack", "AngryCatsAttack",
    "MuscleBodyAttack", "CatRampageAttack", "GenieLampAttack", "KittyBrosAttack", "BakeNekoAttack",
    "FruitSlashAttack", "PlayChessAttack", "CatFishingAttack", "NekoHamehaAttack", "CheerJumpAttack",
    "KittyPotterAttack", "SuperCatAttack", "ChuMouseAttack", "SnowLiftAttack", "ComboRushAttack", "NyanTowerAttack",
    "CatFountainAttack", "JetBoosterAttack", "NekoSurfAttack", "StarDustAttack", "BathTimeAttack", "KittyTossAttack",
    "ToroSushiAttack", "SpearPunchAttack", "HurdleJumpAttack", "CatMachineAttack", "RollerPanicAttack",
    "GodPowerAttack", "KittyCannonAttack", "BmxTrickAttack", "TvShowAttack"};
// Together with the eight icons this makes 64, which still fits the board's two digit places. A
// key added to the list needs this number changed too.
static_assert(sizeof(kFlagKeys) / sizeof(kFlagKeys[0]) == 56, "8 flags and 48 attacks");

// The keys only this board reads, as any whole number, declared so that the store keeps them.
const bool kBoardKeysDeclared = [] {
    std::map<std::string, KeyRange> keys;
    // ThanksForPlaying is read by the board as well, but store_keys.cpp already declares it with
    // an on/off range. PlayTimes serves two conditions and needs one entry.
    for (const char* k : {"StudyWhiskerbop", "ScanlineEffectOn", "FoundCreditsPage", "PlayTimes", "MaxAngryMeter", "CrazyPartyX3"})
        keys[k] = KeyRange{};
    for (const char* k : kFlagKeys) keys[k] = KeyRange{};
    declareStoreKeys("MyData", std::move(keys));
    return true;
}();
}  // namespace

AchievementsCount countAchievements(const Store& so) {
    AchievementsCount c;
    // The order here is the icon order. The two PlayTimes tests overlap: 120 plays light only the
    // fifth icon, 500 light the fifth and sixth.
    const bool icons[8] = {so.get("ThanksForPlaying") == 1, so.get("StudyWhiskerbop") == 1,
                           so.get("ScanlineEffectOn") == 1, so.get("FoundCreditsPage") == 1,
                           so.get("PlayTimes") >= 100,      so.get("PlayTimes") >= 500,
                           so.get("MaxAngryMeter") == 1,    so.get("CrazyPartyX3") >= 3};
    for (int i = 0; i < 8; ++i) {
        c.lit[static_cast<size_t>(i)] = icons[i];
        c.unlockNum += icons[i];
    }
    // Only exactly 1 counts; the declared range also admits other numbers, and a stored 2 adds
    // nothing.
    for (const char* key : kFlagKeys) c.unlockNum += so.get(key) == 1;
    return c;
}

AchiBoardMc::AchiBoardMc(const ClipInit& init) : Clip(init) { script(1, &AchiBoardMc::frame1); }

void AchiBoardMc::fill(Clip& board, const Store& so) {
    AchievementsCount c = countAchievements(so);
    for (int i = 0; i < 8; ++i)
        if (Clip* icon = board.childByName("iconAchi" + std::to_string(i + 1)))
            icon->gotoAndStop(c.lit[static_cast<size_t>(i)] ? 2 : 1);
    // The count can fall after a data reset; a drop from 12 to 5 must not leave the old 1 in the
    // tens place.
    rewriteDigits(board, "unlockNum", c.unlockNum);
    // The board may be another kind of clip with the same children; only an AchiBoardMc has the
    // field to update.
    if (auto* b = dynamic_cast<AchiBoardMc*>(&board)) b->unlockNum = c.unlockNum;
}

void AchiBoardMc::frame1() {
    stop();
    fill(*this, *runtime().store("MyData"));
}

WB_REGISTER_CLIP(FoundCreditsPageMc);
WB_REGISTER_CLIP(ScanlineEffectOnMc);
WB_REGISTER_CLIP(StudyWhiskerbopMc);
WB_REGISTER_CLIP(AchiBoardMouseMc_510);
WB_REGISTER_CLIP(AchiBoardMouseCosplayMc_557);
WB_REGISTER_CLIP(AchiBoardMc);

}  // namespace wb
