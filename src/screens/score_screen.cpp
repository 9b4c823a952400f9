#include "score_screen.h"

#include <algorithm>

#include "engine/runtime.h"
#include "root/mechanisms.h"

namespace wb {

namespace {
constexpr const char* kMarkers[3] = {"fishLocalScoresMc", "fishGlobalScoresMc", "fishGlobalTotalScoreMc"};
constexpr double kPageTime = 0.4, kMarkerTime = 0.2;
}  // namespace

Score_122::Score_122(const ClipInit& init) : MenuScreen(init, "3") {
    script(1, &Score_122::frame1);
    script(2, &Score_122::frame2);
}

Clip* Score_122::row(const std::string& table, int r) const {
    Clip* strip = rankingMc();
    return strip ? strip->childByName(table + std::to_string(r)) : nullptr;
}

Clip* Score_122::loadingMc() const { return rankingMc() ? rankingMc()->childByName("loadingMc") : nullptr; }
Clip* Score_122::globalTotalScoreMc() const {
    return rankingMc() ? rankingMc()->childByName("globalTotalScoreMc") : nullptr;
}
Clip* Score_122::globalTotalScoreLoadingMc() const {
    return rankingMc() ? rankingMc()->childByName("globalTotalScoreLoadingMc") : nullptr;
}
Clip* Score_122::submitText() const { return submitBtn() ? submitBtn()->childByName("submitText") : nullptr; }
Clip* Score_122::marker(int page) const { return page >= 0 && page < 3 ? childByName(kMarkers[page]) : nullptr; }

void Score_122::writeRow(Clip& rowClip, int r, const std::string& digits) {
    int first = 4 * (r - 1) + 1;
    for (int p = 0; p < 4; ++p)
        if (Clip* d = rowClip.childByName("score" + std::to_string(first + p))) d->gotoAndStop(1);
    std::string text = digits.size() > 4 ? std::string("9999") : digits;
    int len = static_cast<int>(text.size());
    for (int p = 0; p < len; ++p) {
        char ch = text[static_cast<size_t>(len - 1 - p)];
        if (ch < '0' || ch > '9') continue;
        if (Clip* d = rowClip.childByName("score" + std::to_string(first + p))) d->gotoAndStop(ch - '0' + 2);
    }
}

// ---- arrival

void Score_122::frame1() {
    Runtime& rt = runtime();
    // Stopped, with its owner and backdrop.
    stop();
    linkOwner();
    if (Clip* b = backMc()) b->gotoAndStop("2");
    // The submit button, lowered and rising.
    if (Clip* t = submitText()) t->visible = false;
    if (Clip* b = submitBtn()) b->y = kSubmitLowered;
    raiseSubmit(0.4);
    // A hand-edited negative total shows as 0.
    int* ranks[6] = {&rank1, &rank2, &rank3, &rank4, &rank5, &rank6};
    for (int r = 1; r <= 6; ++r) {
        *ranks[r - 1] = std::max(0, so->get("highScore" + std::to_string(r)));
        if (Clip* c = row("ranking", r)) writeRow(*c, r, std::to_string(*ranks[r - 1]));
    }
    // The rankings table.
    readTable();
    // The answers are plain ASCII digits here: there is no code page to switch.
    // The score server link and the submit state.
    cgiObj.emplace(rt);
    playername = "PLAYER";
    sendSwich = 0;
    sendSwich2 = 0;
    picoSound = rt.makeSound("PicoSound");
    // The page arrows.
    if (Clip* l = iconArrowBtnL()) l->visible = false;
    armPageArrows(true, false);
    // The flower shower.
    flowerShower.start(*this, *this);
    // The global sum, loading.
    globalTotalScoreNum = 0;
    if (Clip* l = globalTotalScoreLoadingMc()) {
        l->visible = true;
        l->gotoAndStop("1");
    }
    if (Clip* d = globalTotalScoreMc()) d->visible = false;
    readGlobalSum(rt, weak_from_this(), [this](int32_t sum) { sumLoaded(sum); }, [this] { sumFailed(); });
    // The back arrow.
    arm(iconArrowBtn(), &Score_122::iconArrowBtnDown);
    jumpSound = rt.makeSound("JumpSound");
}

// The second read, after a submission: the same request again.
void Score_122::frame2() { readTable(); }

void Score_122::readTable() {
    if (Clip* l = loadingMc()) {
        l->visible = true;
        l->gotoAndStop("1");
    }
    showGlobalRows(false);
    readGlobalTable(runtime(), weak_from_this(), [this](const GlobalTable& t) { tableLoaded(t); },
                    [this] { tableFailed(); });
}

void Score_122::showGlobalRows(bool shown) {
    for (int r = 1; r <= 6; ++r)
        if (Clip* c = row("granking", r)) c->visible = shown;
}

// Answers that arrive once the screen is leaving show nothing.
void Score_122::tableLoaded(const GlobalTable& t) {
    if (leaving()) return;
    table_ = t;
    for (int r = 1; r <= 6; ++r) {
        const GlobalTableEntry& e = t.entries[static_cast<size_t>(r - 1)];
        if (Clip* c = row("granking", r)) writeRow(*c, r, e.present ? e.digits : "");
    }
    if (Clip* l = loadingMc()) l->visible = false;
    showGlobalRows(true);
    ++sendSwich;
}

void Score_122::tableFailed() {
    if (leaving()) return;
    if (Clip* l = loadingMc()) {
        l->visible = true;
        l->gotoAndStop("2");
    }
    showGlobalRows(false);
}

// The number stays centred on the sum page: each further digit moves it 18.75 to the right.
void Score_122::sumLoaded(int32_t sum) {
    if (leaving()) return;
    globalTotalScoreNum = sum;
    if (Clip* l = globalTotalScoreLoadingMc()) l->visible = false;
    Clip* d = globalTotalScoreMc();
    if (!d) return;
    d->visible = true;
    int n = static_cast<int>(std::to_string(std::max(0, sum)).size());
    d->x = kSumPageCentre + 37.5 + 18.75 * (n - 1);
    rewriteDigits(*d, "score", sum);
}

void Score_122::sumFailed() {
    if (leaving()) return;
    if (Clip* l = globalTotalScoreLoadingMc()) {
        l->visible = true;
        l->gotoAndStop("2");
    }
    if (Clip* d = globalTotalScoreMc()) d->visible = false;
}

// ---- the submit panel

void Score_122::raiseSubmit(double delay) {
    Clip* b = submitBtn();
    if (!b) return;
    b->cancelTweens();
    b->tween({.y = kSubmitRaised, .time = 0.4, .delay = delay, .transition = Curve::Linear,
              .onComplete = cb(this, &Score_122::submitRaised)});
}

// The panel shows and arms only on the local page.
void Score_122::submitRaised() {
    if (leaving() || page_ != 0) return;
    if (Clip* t = submitText()) t->visible = true;
    if (sendSwich2 == 0) armSubmit();
}

// Leaving the local page replaces a raise still pending or under way.
void Score_122::lowerSubmit() {
    disarmSubmit();
    if (Clip* t = submitText()) t->visible = false;
    if (Clip* b = submitBtn()) {
        b->cancelTweens();
        b->tween({.y = kSubmitLowered, .time = 0.4, .transition = Curve::Linear});
    }
}

void Score_122::armSubmit() { arm(submitText(), &Score_122::submitTextDown); }

void Score_122::disarmSubmit() {
    if (Clip* t = submitText()) t->removePress(this, &Score_122::submitTextDown);
}

// At most once a visit: the decision is taken on the table as it stands at the press.
void Score_122::submitTextDown() {
    Clip* t = submitText();
    if (!t) return;
    picoSound.play();
    if (sendSwich >= 1) {
        if (table_.lists(rank1)) {
            t->gotoAndStop("2");  // already listed: armed again on the next return to this page
            disarmSubmit();
            return;
        }
        t->gotoAndStop("3");
        if (rank1 < 10000 && cgiObj)
            cgiObj->query(playername, rank1, weak_from_this(), [this] { submissionEnded(); });
        else
            submissionEnded();
    } else {
        t->gotoAndStop("4");
    }
    sendSwich2 = 1;
    disarmSubmit();
}

// The table is read again once the submission has ended, so that it can show the new total.
void Score_122::submissionEnded() {
    if (leaving()) return;
    gotoAndStop("2");
}

// ---- pages

void Score_122::armPageArrows(bool right, bool left) {
    if (right) arm(iconArrowBtnR(), &Score_122::iconArrowBtnRdown);
    if (left) arm(iconArrowBtnL(), &Score_122::iconArrowBtnLdown);
}

void Score_122::disarmPageArrows() {
    if (Clip* a = iconArrowBtnR()) a->removePress(this, &Score_122::iconArrowBtnRdown);
    if (Clip* a = iconArrowBtnL()) a->removePress(this, &Score_122::iconArrowBtnLdown);
}

void Score_122::markerTo(int page, double y, double delay) {
    if (Clip* m = marker(page)) m->tween({.y = y, .time = kMarkerTime, .delay = delay, .transition = Curve::Linear});
}

void Score_122::slideTo(int page, void (Score_122::*arrived)()) {
    page_ = page;
    if (Clip* s = rankingMc()) {
        s->cancelTweens();
        s->tween({.x = kPageX[page], .time = kPageTime, .transition = Curve::Linear, .onComplete = cb(this, arrived)});
    }
}

void Score_122::iconArrowBtnRdown() {
    if (page_ >= 2) return;
    disarmPageArrows();
    picoSound.play();
    if (page_ == 0) {
        lowerSubmit();
        markerTo(0, kMarkerRaised, 0);
        markerTo(1, kMarkerLowered, kMarkerTime);
        slideTo(1, &Score_122::arrivedGlobalFromLocal);
    } else {
        if (Clip* r = iconArrowBtnR()) r->visible = false;
        markerTo(1, kMarkerRaised, 0);
        markerTo(2, kMarkerLowered, kMarkerTime);
        slideTo(2, &Score_122::arrivedSum);
    }
}

void Score_122::iconArrowBtnLdown() {
    if (page_ <= 0) return;
    disarmPageArrows();
    picoSound.play();
    if (page_ == 1) {
        if (Clip* l = iconArrowBtnL()) l->visible = false;
        markerTo(1, kMarkerRaised, 0);
        markerTo(0, kMarkerLowered, kMarkerTime);
        slideTo(0, &Score_122::arrivedLocal);
    } else {
        markerTo(2, kMarkerRaised, 0);
        markerTo(1, kMarkerLowered, kMarkerTime);
        slideTo(1, &Score_122::arrivedGlobalFromSum);
    }
}

void Score_122::arrivedGlobalFromLocal() {
    if (leaving()) return;
    armPageArrows(true, true);
    if (Clip* l = iconArrowBtnL()) l->visible = true;
}

void Score_122::arrivedSum() {
    if (leaving()) return;
    armPageArrows(false, true);
}

void Score_122::arrivedLocal() {
    if (leaving()) return;
    armPageArrows(true, false);
    raiseSubmit(0.4);
}

void Score_122::arrivedGlobalFromSum() {
    if (leaving()) return;
    armPageArrows(true, true);
    if (Clip* r = iconArrowBtnR()) r->visible = true;
}

// ---- leaving

void Score_122::iconArrowBtnDown() { leaveThrough("1", "title"); }

// The flowers already falling go on and remove themselves; no new ones come.
void Score_122::removeOwnHandlers() { flowerShower.stop(); }

void Score_122::endInnerClips() {
    if (Clip* b = backMc()) b->gotoAndStop("4");
}

void Score_122::dropOwnRefs() {
    playername.clear();
    cgiObj.reset();
    picoSound = Sound();
    jumpSound = Sound();
}

WB_REGISTER_CLIP(Score_122);

}  // namespace wb
