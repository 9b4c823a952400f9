#include "cosplay_screen.h"

#include <algorithm>

#include "engine/runtime.h"
#include "root/mechanisms.h"

namespace wb {

Cosplay_133::Cosplay_133(const ClipInit& init) : MenuScreen(init, "2") { script(1, &Cosplay_133::frame1); }

Clip* Cosplay_133::card(int costume) const {
    if (costume < 0 || costume >= static_cast<int>(cosplayList.size())) return nullptr;
    return cosplayList[static_cast<size_t>(costume)].get();
}

int Cosplay_133::level() const {
    int u = root() ? root()->cosplayUnlock : (so ? so->get("cosplayUnlock") : 0);
    return std::clamp(u, 0, 16);
}

void Cosplay_133::frame1() {
    Runtime& rt = runtime();
    // Stopped, with its owner, backdrop and total score.
    stop();
    linkOwner();
    if (Clip* b = backMc()) b->gotoAndStop("2");
    TotalScore = so->get("TotalScore");
    // A hand-edited costume number still chooses one of the 16 cards.
    int worn = std::clamp(root() ? root()->cosplayNum : so->get("cosplayNum"), 0, kCostumes - 1);
    Clip* strip = cosplayListMc();
    if (strip) strip->x = kCardInView - kCardSpacing * worn;
    // Sixteen fresh cards. They are set up at once (below), so that the first picture shows
    // every card in its own costume rather than one frame later.
    if (strip)
        while (strip->numChildren() > 0) strip->removeChild(strip->childAt(strip->numChildren() - 1));
    cosplayList.clear();
    std::vector<std::shared_ptr<Clip>> cards;
    for (int k = 1; k <= kCostumes; ++k) {
        cards.push_back(rt.create("CosplayMc" + std::to_string(k)));
        cosplayList.push_back(cards.back());
    }
    // The unlock catch-up.
    catchUp(cards);
    for (auto& c : cards) c->engineStart();
    int u = level();
    // The worn costume's card shows it.
    if (worn <= u)
        if (Clip* c = card(worn)) c->gotoAndStop("2");
    // The points still needed for the next costume.
    if (u < 16)
        if (Clip* panel = nextUnlockMc()) {
            nextUnlockScoreNum = unlockScore - TotalScore;
            rewriteDigits(*panel, "nextUnlockScoreNum", nextUnlockScoreNum);
        }
    // The view and the arrows.
    viewNum = worn;
    pageNum = viewNum + 1;
    if (Clip* t = targetMc()) t->gotoAndStop(viewNum <= u ? "1" : "2");
    if (Clip* a = iconArrowBtnL()) a->visible = viewNum != 0;
    if (Clip* a = iconArrowBtnR()) a->visible = viewNum != kCostumes - 1;
    picoSound = rt.makeSound("PicoSound");
    jumpSound = rt.makeSound("JumpSound");
    armArrows();
}

// ---- the unlock catch-up

void Cosplay_133::unlockEvent() {
    int u = level();
    if (u <= 14) {
        unlockScore = unlockThreshold(u);
        cosplayUnlock = u + 1;
    } else {
        cosplayUnlock = 16;  // the points needed stay as the last step left them
        if (Clip* panel = nextUnlockMc()) panel->gotoAndStop("2");
    }
    for (int n = 0; n < static_cast<int>(cosplayList.size()); ++n)
        if (Clip* c = card(n))
            if (Clip* lock = c->childByName("iconLockMc"))
                if (cosplayUnlock == 16 || n <= u) lock->visible = false;
}

// The cards go onto the strip, then the one catch-up rule of the game raises the level from the
// lifetime total (field and store together), and the locks and the points still needed follow.
void Cosplay_133::catchUp(const std::vector<std::shared_ptr<Clip>>& cards) {
    Clip* strip = cosplayListMc();
    for (int n = 0; n < static_cast<int>(cards.size()); ++n) {
        const auto& c = cards[static_cast<size_t>(n)];
        c->x = kCardSpacing * n;
        c->y = 0;
        if (strip) strip->addChild(c);
    }
    if (GameRoot* r = root()) r->catchUpCosplayUnlock();
    unlockScore = 0;
    unlockEvent();
}

// ---- browsing

void Cosplay_133::iconArrowBtnRdown() { browse(+1); }
void Cosplay_133::iconArrowBtnLdown() { browse(-1); }

void Cosplay_133::browse(int step) {
    Clip* arrow = step > 0 ? iconArrowBtnR() : iconArrowBtnL();
    int to = viewNum + step;
    // A hidden arrow takes no press, and the view never leaves the 16 cards.
    if (!arrow || !arrow->visible || to < 0 || to >= kCostumes || blocked_) return;
    // One press a browse step; the arrow springs back.
    if (step > 0) arrow->removePress(this, &Cosplay_133::iconArrowBtnRdown);
    else arrow->removePress(this, &Cosplay_133::iconArrowBtnLdown);
    arrow->scaleX = arrow->scaleY = 0.8;  // squashed by the press, it springs back
    arrow->springScale(1, 1, 0.5);
    pageNum += step;
    picoSound.play();
    // Every card and the target show their resting frame.
    for (auto& c : cosplayList)
        if (Clip* cardClip = c.get()) cardClip->gotoAndStop("1");
    if (Clip* t = targetMc()) t->gotoAndStop("2");
    // The worn costume follows the card in view as far as the level allows.
    int u = level();
    viewNum = to;
    int worn = std::min(viewNum, u);
    // The card in view shows its costume where the level allows.
    if (viewNum <= u) {
        if (Clip* c = card(viewNum)) c->gotoAndStop("2");
        if (Clip* t = targetMc()) t->gotoAndStop("1");
    }
    // The strip slides.
    slideStrip();
    // The arrows.
    if (Clip* l = iconArrowBtnL()) {
        if (pageNum == 1) l->visible = false;
        if (pageNum == 2 && step > 0) l->visible = true;
    }
    if (Clip* r = iconArrowBtnR()) {
        if (pageNum == kCostumes) r->visible = false;
        if (pageNum == kCostumes - 1 && step < 0) r->visible = true;
    }
    // Written also when it did not change.
    wear(worn);
}

void Cosplay_133::slideStrip() {
    Clip* strip = cosplayListMc();
    if (!strip) return;
    strip->cancelTweens();
    strip->tween({.x = kCardInView - kCardSpacing * viewNum, .time = kSlideTime, .transition = Curve::Linear,
                  .onComplete = cb(this, &Cosplay_133::slideEnd)});
}

// Both page arrows: a slide that replaced another re-arms the arrow of the slide it replaced too.
void Cosplay_133::slideEnd() {
    if (leaving() || blocked_) return;
    armBrowse();
}

void Cosplay_133::wear(int costume) {
    if (GameRoot* r = root()) r->cosplayNum = costume;
    so->set("cosplayNum", costume);
}

void Cosplay_133::armBrowse() {
    arm(iconArrowBtnR(), &Cosplay_133::iconArrowBtnRdown);
    arm(iconArrowBtnL(), &Cosplay_133::iconArrowBtnLdown);
}

void Cosplay_133::armArrows() {
    armBrowse();
    arm(iconArrowBtn(), &Cosplay_133::iconArrowBtnDown);
}

void Cosplay_133::disarmArrows() {
    if (Clip* a = iconArrowBtnR()) a->removePress(this, &Cosplay_133::iconArrowBtnRdown);
    if (Clip* a = iconArrowBtnL()) a->removePress(this, &Cosplay_133::iconArrowBtnLdown);
    if (Clip* a = iconArrowBtn()) a->removePress(this, &Cosplay_133::iconArrowBtnDown);
}

// ---- the back arrow and the blocking mini cat

void Cosplay_133::iconArrowBtnDown() {
    if (viewNum <= level()) {
        leaveThrough("1", "title");
        return;
    }
    disarmArrows();
    blocked_ = true;
    jumpSound.play();
    if (Clip* cat = miniCatCosplayMc())
        cat->tween({.x = 400, .time = 0.2, .transition = Curve::Linear, .onComplete = cb(this, &Cosplay_133::miniCatIn)});
}

void Cosplay_133::miniCatIn() {
    if (leaving()) return;
    // A tap anywhere, not a button: the stage keeps its pointer (a hand there would stay over
    // every picture of every later screen).
    Clip& stage = runtime().stage();
    bool hand = stage.handCursor;
    arm(&stage, &Cosplay_133::miniCatDown);
    stage.handCursor = hand;
}

void Cosplay_133::miniCatDown() {
    runtime().stage().removePress(this, &Cosplay_133::miniCatDown);
    jumpSound.play();
    if (Clip* cat = miniCatCosplayMc())
        cat->tween({.x = 800 + cat->width() / 2, .time = 0.2, .transition = Curve::Linear,
                    .onComplete = cb(this, &Cosplay_133::miniCatOut)});
}

void Cosplay_133::miniCatOut() {
    if (Clip* cat = miniCatCosplayMc()) cat->x = -cat->width() / 2;
    if (leaving()) return;
    blocked_ = false;
    armArrows();
}

void Cosplay_133::endInnerClips() {
    if (Clip* t = targetMc())
        if (Clip* inner = t->childByName("targetMc")) inner->gotoAndStop("6");
    if (Clip* b = backMc()) b->gotoAndStop("4");
}

// ---- the blocking mini cat

MiniCatCosplayMc::MiniCatCosplayMc(const ClipInit& init) : Clip(init) { script(1, &MiniCatCosplayMc::frame1); }

void MiniCatCosplayMc::frame1() {
    stop();
    x = -width() / 2;
}

WB_REGISTER_CLIP(Cosplay_133);
WB_REGISTER_CLIP(MiniCatCosplayMc);

}  // namespace wb
