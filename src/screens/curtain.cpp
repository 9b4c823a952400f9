#include "screens/curtain.h"

#include "engine/library.h"
#include "engine/runtime.h"
#include "root/mechanisms.h"
#include "screens/badges_board.h"
#include "screens/menu_screen.h"

namespace wb {

namespace {
constexpr double kLookCardSpacing = 328;  // the costume look's strip; the costume screen's is 346
}

BackTransitionMc_39::BackTransitionMc_39(const ClipInit& init) : Clip(init) {
    setTakesTaps(false);
    script("1", &BackTransitionMc_39::titleLook);
    script("3", &BackTransitionMc_39::howToLook);
    script("4", &BackTransitionMc_39::rankingsLook);
    script("5", &BackTransitionMc_39::costumeLook);
    script("6", &BackTransitionMc_39::achievementsLook);
    script("7", &BackTransitionMc_39::settingsLook);
    script("9", &BackTransitionMc_39::cleanupFrame);
}

void BackTransitionMc_39::showLook(const std::string& look) {
    if (currentFrame() == frameNumber(look)) {
        stop();
        fill();
    } else {
        gotoAndStop(look);
    }
}

void BackTransitionMc_39::fill() {
    switch (currentFrame()) {
        case 1: titleLook(); break;
        case 3: howToLook(); break;
        case 4: rankingsLook(); break;
        case 5: costumeLook(); break;
        case 6: achievementsLook(); break;
        case 7: settingsLook(); break;
        default: break;
    }
}

void BackTransitionMc_39::slideDown(Callback atCover) {
    away_ = true;
    tween({.y = 0, .time = 0.4, .transition = Curve::Linear, .onComplete = cb(this, [this, atCover] {
                                                              if (atCover.alive()) atCover();
                                                              if (away_) park();
                                                          })});
}

void BackTransitionMc_39::park() {
    y = -height();
    away_ = false;
}

// Title look. Also links the owner and opens the store, on which every other look relies; it
// runs when the curtain is first shown, since it starts on this frame.
void BackTransitionMc_39::titleLook() {
    stop();
    if (auto r = ownerLink<GameRoot>(*this)) parentObject = r;
    so = runtime().store("MyData");
    if (Clip* figure = childByName("playerMc")) wearCostume(*figure, so->get("cosplayNum"));
}

void BackTransitionMc_39::howToLook() {
    stop();
    if (Clip* m = childByName("howToMoveMc")) m->gotoAndStop("2");
}

// Six rows of four places: row r holds score{4(r - 1) + 1} (ones) to score{4r}. The curtain
// lives as long as the app, so each row is blanked before it is written: after a data reset a
// row shows a single 0, not the digits it showed before.
void BackTransitionMc_39::rankingsLook() {
    stop();
    if (!so) so = runtime().store("MyData");
    for (int r = 1; r <= 6; ++r)
        if (Clip* row = childByName("ranking" + std::to_string(r)))
            rewriteDigits(*row, "score", so->get("highScore" + std::to_string(r)), 4 * (r - 1) + 1);
}

void BackTransitionMc_39::costumeLook() {
    stop();
    if (!so) so = runtime().store("MyData");
    GameRoot* r = root();
    int worn = r ? r->cosplayNum : so->get("cosplayNum");
    // The total score, and the card strip.
    TotalScore = so->get("TotalScore");
    Clip* strip = childByName("cosplayListMc");
    // The worn costume's card in view.
    if (strip) strip->x = 262 - kLookCardSpacing * worn;
    // Sixteen fresh cards, and only these.
    if (strip)
        while (strip->numChildren() > 0) strip->removeChild(strip->childAt(strip->numChildren() - 1));
    cosplayList.clear();
    for (int k = 1; k <= cosplayNum; ++k) {
        auto card = runtime().create("CosplayMc" + std::to_string(k));
        card->x = kLookCardSpacing * (k - 1);
        card->y = 0;
        if (strip) strip->addChild(card);
        cosplayList.push_back(card);
    }
    // The unlock catch-up, then the locks and the points needed for the next level.
    int level = so->get("cosplayUnlock");
    if (r) {
        r->catchUpCosplayUnlock();
        level = r->cosplayUnlock;
    }
    Clip* panel = childByName("nextUnlockMc");
    if (level <= 14) {
        cosplayUnlock = level + 1;
        unlockScore = unlockThreshold(level);
    } else {
        cosplayUnlock = 16;
    }
    for (int n = 0; n < static_cast<int>(cosplayList.size()); ++n)
        if (Clip* card = cosplayList[static_cast<size_t>(n)].get())
            if (Clip* lock = card->childByName("iconLockMc")) lock->visible = !(cosplayUnlock == 16 || n <= level);
    // The worn costume's card shows it.
    if (worn >= 0 && worn < static_cast<int>(cosplayList.size()))
        if (Clip* card = cosplayList[static_cast<size_t>(worn)].get()) card->gotoAndStop("2");
    // The points still needed for the next costume.
    nextUnlockScoreNum = unlockScore - TotalScore;
    if (panel) {
        if (cosplayUnlock != 16) {
            panel->gotoAndStop("1");
            rewriteDigits(*panel, "nextUnlockScoreNum", nextUnlockScoreNum);
        } else {
            panel->gotoAndStop("2");
        }
    }
    // The arrows, where there is a card to go to.
    if (Clip* a = childByName("iconArrowBtnL")) a->visible = worn != 0;
    if (Clip* a = childByName("iconArrowBtnR")) a->visible = worn != 15;
}

// The achievements board, filled from the curtain's own handle on the store; no screen asks
// for this look.
void BackTransitionMc_39::achievementsLook() {
    stop();
    if (!so) so = runtime().store("MyData");
    if (Clip* board = childByName("achiBoardMc")) AchiBoardMc::fill(*board, *so);
}

void BackTransitionMc_39::settingsLook() {
    stop();
    if (!so) so = runtime().store("MyData");
    if (Clip* b = childByName("soundOnOffBtn")) b->gotoAndStop(so->get("SoundOnOff") != 0 ? 2 : 1);
    if (Clip* b = childByName("effectOnOffBtn")) b->gotoAndStop(so->get("EffectOnOff") != 0 ? 2 : 1);
}

void BackTransitionMc_39::cleanupFrame() {
    stop();
    addFrameHandlerOnce(this, &BackTransitionMc_39::dropRefsLater);
}

void BackTransitionMc_39::dropRefsLater() {
    parentObject.reset();
    so.reset();
    runtime().collectGarbage();
}

// ---------------------------------------------------------------- costume cards

CosplayCardMc::CosplayCardMc(const ClipInit& init) : Clip(init) {
    const std::string& n = symbol().name;
    size_t digits = n.find_last_not_of("0123456789");
    if (digits != std::string::npos && digits + 1 < n.size()) costume_ = std::stoi(n.substr(digits + 1)) - 1;
    // A card sent to its selected frame before its first frame event skips its frame-1 script:
    // both frames dress the card.
    script(1, &CosplayCardMc::dress);
    if (totalFrames() >= 2) script(2, &CosplayCardMc::dress);
}

void CosplayCardMc::dress() {
    stop();
    if (Clip* body = childByName("costumeMc")) wearCostume(*body, costume_);
}

WB_REGISTER_CLIP(BackTransitionMc_39);
// The looks' pictures with more than one frame hold on frame 1.
WB_REGISTER_CLIP_FOR(StillClip, MenuDigitMc, "MenuDigitMc");
WB_REGISTER_CLIP_FOR(CosplayCardMc, 1, "CosplayMc1");
WB_REGISTER_CLIP_FOR(CosplayCardMc, 2, "CosplayMc2");
WB_REGISTER_CLIP_FOR(CosplayCardMc, 3, "CosplayMc3");
WB_REGISTER_CLIP_FOR(CosplayCardMc, 4, "CosplayMc4");
WB_REGISTER_CLIP_FOR(CosplayCardMc, 5, "CosplayMc5");
WB_REGISTER_CLIP_FOR(CosplayCardMc, 6, "CosplayMc6");
WB_REGISTER_CLIP_FOR(CosplayCardMc, 7, "CosplayMc7");
WB_REGISTER_CLIP_FOR(CosplayCardMc, 8, "CosplayMc8");
WB_REGISTER_CLIP_FOR(CosplayCardMc, 9, "CosplayMc9");
WB_REGISTER_CLIP_FOR(CosplayCardMc, 10, "CosplayMc10");
WB_REGISTER_CLIP_FOR(CosplayCardMc, 11, "CosplayMc11");
WB_REGISTER_CLIP_FOR(CosplayCardMc, 12, "CosplayMc12");
WB_REGISTER_CLIP_FOR(CosplayCardMc, 13, "CosplayMc13");
WB_REGISTER_CLIP_FOR(CosplayCardMc, 14, "CosplayMc14");
WB_REGISTER_CLIP_FOR(CosplayCardMc, 15, "CosplayMc15");
WB_REGISTER_CLIP_FOR(CosplayCardMc, 16, "CosplayMc16");

}  // namespace wb
