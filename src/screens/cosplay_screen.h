#pragma once
#include <memory>
#include <vector>

#include "engine/clip.h"
#include "engine/sound.h"
#include "screens/menu_screen.h"

namespace wb {

// The costume screen: the 16 costume cards on a strip, one in view at a time, browsed with two
// arrows; the worn costume follows the card in view as far as the unlock level allows. On entry
// it runs the costume unlock catch-up from the lifetime total and shows the points still needed
// for the next costume. While a locked card is in view the back arrow calls in the blocking mini
// cat instead of leaving, until the next tap anywhere.
class Cosplay_133 : public MenuScreen {
public:
    explicit Cosplay_133(const ClipInit& init);

    static constexpr double kCardSpacing = 346;
    static constexpr double kCardInView = 262;  // the screen x of the card in view's origin
    static constexpr double kSlideTime = 0.1;

    // Working fields of the catch-up, as the curtain's costume look names them.
    int TotalScore = 0;
    int cosplayUnlock = 0;  // the level that the next raise writes
    int unlockScore = 0;    // the lifetime total needed for that raise
    int nextUnlockScoreNum = 0;
    std::vector<Ref<Clip>> cosplayList;
    // The card in view (0 to 15) and the page (1 to 16).
    int viewNum = 0;
    int pageNum = 1;
    Sound picoSound;

    Clip* cosplayListMc() const { return childByName("cosplayListMc"); }
    Clip* iconArrowBtnR() const { return childByName("iconArrowBtnR"); }
    Clip* iconArrowBtnL() const { return childByName("iconArrowBtnL"); }
    Clip* iconArrowBtn() const { return childByName("iconArrowBtn"); }
    Clip* targetMc() const { return childByName("targetMc"); }
    Clip* nextUnlockMc() const { return childByName("nextUnlockMc"); }
    Clip* miniCatCosplayMc() const { return childByName("miniCatCosplayMc"); }
    Clip* backMc() const { return childByName("backMc"); }
    Clip* card(int costume) const;
    // The unlock level as it chooses cards: GameRoot's, brought into 0..16.
    int level() const;
    // True from the back arrow's press on a locked card until the blocking mini cat has left.
    bool blocked() const { return blocked_; }

    void iconArrowBtnRdown();
    void iconArrowBtnLdown();
    void iconArrowBtnDown();
    void miniCatDown();
    // One step of the costume unlock catch-up.
    void unlockEvent();

protected:
    void endInnerClips() override;

private:
    void frame1();
    // The strip holds the cards; `cosplayList` only refers to them.
    void catchUp(const std::vector<std::shared_ptr<Clip>>& cards);
    // Browsing one card on: +1 right, -1 left.
    void browse(int step);
    // The strip's move to the card in view; a move still running is replaced, so the strip
    // always comes to rest on its grid.
    void slideStrip();
    void slideEnd();
    void armArrows();
    void armBrowse();
    void disarmArrows();
    void miniCatIn();
    void miniCatOut();
    void wear(int costume);
    bool blocked_ = false;
};

// The blocking mini cat: waits just off the left edge of the stage.
class MiniCatCosplayMc : public Clip {
public:
    explicit MiniCatCosplayMc(const ClipInit& init);

private:
    void frame1();
};

}  // namespace wb
