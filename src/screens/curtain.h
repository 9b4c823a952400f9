#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/clip.h"
#include "engine/store.h"
#include "root/game_root.h"

namespace wb {

// The transition curtain, GameRoot's `backTransitionMc`: above every screen, parked just above
// the stage, dressed by the leaving screen in a look of the destination ("1" title, "2" play,
// "3" how-to, "4" rankings, "5" costumes, "6" achievements board, "7" settings, "8"
// information) and slid down over the stage. It never takes taps.
class BackTransitionMc_39 : public Clip {
public:
    explicit BackTransitionMc_39(const ClipInit& init);

    Ref<GameRoot> parentObject;
    std::shared_ptr<Store> so;
    // Working fields of the costume look.
    int TotalScore = 0;
    int cosplayNum = 16;  // here the number of costume cards
    int cosplayUnlock = 0;
    int unlockScore = 0;
    std::vector<Ref<Clip>> cosplayList;
    int nextUnlockScoreNum = 0;

    // Sends the curtain to a look, which fills itself in from GameRoot and the store at once;
    // a look already shown is filled in again.
    void showLook(const std::string& look);
    // The slide over the stage: y to 0 in 0.4 s ("linear"). `atCover` runs when it is down;
    // when `atCover` can no longer run (its screen has gone), the curtain parks itself.
    void slideDown(Callback atCover);
    // Back above the stage: y = minus its height. The look stays.
    void park();
    // True from the start of a slide until the curtain is parked again.
    bool away() const { return away_; }

private:
    void titleLook();
    void howToLook();
    void rankingsLook();
    void costumeLook();
    void achievementsLook();
    void settingsLook();
    void cleanupFrame();
    void dropRefsLater();
    void fill();
    GameRoot* root() const { return parentObject.get(); }
    bool away_ = false;
};

// A costume card of the costume strip, CosplayMc1 to CosplayMc16: card k + 1 pictures costume
// k; frame "1" plain, "2" selected; `iconLockMc` the lock, shown until hidden.
class CosplayCardMc : public Clip {
public:
    explicit CosplayCardMc(const ClipInit& init);
    int costume() const { return costume_; }

private:
    void dress();
    int costume_ = 0;
};

}  // namespace wb
