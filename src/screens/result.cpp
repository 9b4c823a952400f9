/*
 * Runs the result screen as a timed sequence along its frames. Frame 1 works out and stores the
 * records, parks the moving parts off the stage and schedules the panels and the medal; the
 * medal's end leads to frame 2, which may announce a new costume, and frames 3 and 4 lead on to
 * "5", where the buttons are armed. The game's figures come from GameRoot, while the lasting ones
 * live in the store shared through `so`. The medal clip runs its own timer, set from the same
 * medal count that the screen uses to time its next step.
 */
#include "screens/result.h"

#include <algorithm>

#include "bridge/pell.h"
#include "bridge/status_records.h"
#include "engine/library.h"
#include "engine/runtime.h"
#include "root/build_settings.h"
#include "root/mechanisms.h"
#include "screens/curtain.h"
#include "screens/score_server.h"

namespace wb {

namespace {
void hideBadge(Clip* panel) {
    if (!panel) return;
    if (Clip* b = panel->childByName("newMc")) b->visible = false;
}
}  // namespace

Result_106::Result_106(const ClipInit& init) : MenuScreen(init, "6") {
    setsTitleSwitch = true;
    script(1, &Result_106::frame1);
    script(2, &Result_106::frame2);
    script(3, &Result_106::frame3);
    script(4, &Result_106::frame4);
    script("5", &Result_106::frame5);
}

// Set-up: every record is written here, so they survive an app that ends during the entrance.
void Result_106::frame1() {
    // Stopped, with its owner; the game's figures.
    stop();
    linkOwner();
    // Without a GameRoot the screen still works, with a score and combo of 0.
    GameRoot* r = root();
    const int64_t score = r ? r->resultScore : 0;
    const int64_t combo = r ? r->maxCombo : 0;
    gameTotal = score + combo;
    Clip* scoreMc = childByName("scoreMc");
    Clip* comboMc = childByName("comboMc");
    Clip* totalMc = childByName("totalScoreMc");
    // A record badge shows when the value is at least the stored best (a tie too) and above 0.
    {
        int64_t best = so->get("BestScore");
        // Compared before the best is raised; afterwards the best would never be below the score.
        // With a best of 500, a score of 500 keeps its badge and 499 loses it.
        if (best > score || score == 0) hideBadge(scoreMc);
        best = std::max(best, score);
        so->set("BestScore", best);
        if (scoreMc) {
            showDigits(*scoreMc, "score", score);
            showDigits(*scoreMc, "bestScore", best);
        }
    }
    // The combo record, alike.
    {
        int64_t best = so->get("BestCombo");
        if (best > combo || combo == 0) hideBadge(comboMc);
        best = std::max(best, combo);
        so->set("BestCombo", best);
        if (comboMc) {
            showDigits(*comboMc, "maxCombo", combo);
            showDigits(*comboMc, "bestCombo", best);
        }
    }
    // The total, added to the lifetime total; its record badge.
    {
        // TotalScore grows over all games, and frame 2 measures it against the costume thresholds.
        // It must not be confused with gameTotal, which covers this game.
        so->set("TotalScore", static_cast<int64_t>(so->get("TotalScore")) + gameTotal);
        // Read before scoreEvent2 rewrites the table below, or a new record would be compared with
        // itself. The table is not written here, so the larger value is only shown.
        int64_t best = so->get("highScore1");
        if (best > gameTotal || gameTotal == 0) hideBadge(totalMc);
        if (totalMc) {
            showDigits(*totalMc, "totalScore", gameTotal);
            showDigits(*totalMc, "bestTotalScore", std::max(best, gameTotal));
        }
    }
    // The moving parts wait off the stage.
    if (Clip* c = childByName("iconArrowBtn")) c->x = -c->width();
    if (Clip* c = childByName("playBtn")) c->x = 800 + c->width();
    // The three panels share one starting place, taken from the combo panel's width.
    double panelsOut = 800 + (comboMc ? comboMc->width() : 0);
    for (Clip* c : {scoreMc, comboMc, totalMc})
        if (c) c->x = panelsOut;
    if (Clip* c = childByName("medalMc")) c->y = -c->height();
    for (const char* b : {"rateBtn", "moreBtn", "giftBtn"})
        if (Clip* c = childByName(b)) c->x = -c->width();
    // The sounds and the entrance steps.
    tereUpSound = runtime().makeSound("TereUpSound");
    totalScoreSound = runtime().makeSound("TotalScoreSound");
    jumpSound = runtime().makeSound("JumpSound");
    // The delays all count from set-up, not from each other, so moving one step does not shift the
    // rest. The panels follow at 0.8 s intervals and the medal comes 1.1 s after the last.
    callLater(*this, 1.0, cb(this, &Result_106::step1));
    callLater(*this, 1.8, cb(this, &Result_106::step2));
    callLater(*this, 2.6, cb(this, &Result_106::step3));
    callLater(*this, 3.4, cb(this, &Result_106::step4));
    callLater(*this, 4.5, cb(this, &Result_106::medalStep));
    // The record badges' blink.
    newStep = 0.04;
    addFrameHandler(this, &Result_106::MoveNewMc);
    // The score server.
    scoreEvent2();
    // The share text and button.
    tweetText = tweetTextFor(gameTotal, BuildSettings::get().storeShortLink);
    if (totalMc) arm(totalMc->childByName("iconTwitterBtn"), &Result_106::iconTwitterBtnDown);
    // Every game's total goes to the global sum, a total of 0 too; nothing comes back.
    whiskerbopGlobalTotalScoreCGI(runtime()).query(gameTotal);
}

// Merges this game into the stored table, so gameTotal and the store link must be set before the
// call.
void Result_106::scoreEvent2() { scoreEvent(withTotal(readTopEight(*so), gameTotal)); }

void Result_106::scoreEvent(const TopEight& table) { writeTopEight(*so, table); }

void Result_106::MoveNewMc() {
    Clip* totalMc = childByName("totalScoreMc");
    Clip* badge = totalMc ? totalMc->childByName("newMc") : nullptr;
    if (!badge) return;
    badge->scaleX += newStep;
    badge->scaleY += newStep;
    // The step changes sign when the scale leaves the range 1 to 1.2, so the badge swells and
    // shrinks in turn. Testing scaleX is enough to steer both axes, which get the same step.
    if (badge->scaleX > 1.2 || badge->scaleX < 1) newStep = -newStep;
}

void Result_106::slideIn(const char* name, double x, double time) {
    if (Clip* c = childByName(name)) c->tween({.x = x, .time = time, .transition = Curve::Linear});
}

// ---- the entrance

void Result_106::step1() {
    Clip* back = childByName("backMc");
    if (back) back->gotoAndStop("2");
    jumpSound.play();
    auto mini = runtime().create("MiniCatResultMc");
    mini->x = 800 + mini->width();
    mini->y = 468;
    // Placed directly above the backdrop and so behind the clips that stand over it; without a
    // backdrop it goes to the very bottom.
    addChildAt(mini, back ? getChildIndex(back) + 1 : 0);
    miniCatResultMc = mini;
    mini->tween({.x = 602, .time = 0.3, .transition = Curve::Linear});
}

void Result_106::step2() {
    tereUpSound.play();
    slideIn("scoreMc", 770);
}

void Result_106::step3() {
    tereUpSound.play();
    slideIn("comboMc", 770);
}

void Result_106::step4() {
    totalScoreSound.play();
    slideIn("totalScoreMc", 770);
}

void Result_106::medalStep() {
    auto* medal = child<MedalMc_118>("medalMc");
    medalCount = medalsFor(gameTotal);
    // One tick more than the medals, because the first tick only reaches the silent frame 3. A
    // total of 650 gives 3 medals and 4 ticks: frames 3, 4, 5 and 6, with chimes on the last
    // three.
    int ticks = medalCount + 1;
    // Set before the medal is sent to "2", where its timer is made from this number.
    if (medal) medal->medalTimerNum = ticks;
    tereUpSound.play();
    if (medal) medal->tween({.y = 0, .time = 0.2, .transition = Curve::Linear});
    callLater(*this, 0.8, cb(this, [this] {
                  if (Clip* m = childByName("medalMc")) m->gotoAndStop("2");
              }));
    // Waits for the medal's start and all its ticks: 4 ticks make 0.8 + 0.792 = 1.592 s.
    callLater(*this, 0.8 + 0.198 * ticks, cb(this, [this] { gotoAndStop(2); }));
}

// ---- the new-costume announcement: at most one a game, the next threshold of its own counter

void Result_106::frame2() {
    stop();
    // The counter is both the number of costumes announced and the index of the next threshold. A
    // lifetime total that has passed two thresholds at once announces the second after a later
    // game.
    int n = so->get("NewCosplayUnlocked");
    if (n <= 14 && so->get("TotalScore") >= unlockThreshold(n)) NewCosplayUnlockedEvent();
    else gotoAndStop(3);
}

void Result_106::NewCosplayUnlockedEvent() {
    int n = so->get("NewCosplayUnlocked");
    // Stored before the card appears, so cardRisen reads the raised number: a counter of 3 becomes
    // 4, and costume 4 is put on.
    so->set("NewCosplayUnlocked", n + 1);
    auto card = runtime().create("NewCosplayUnlockedMc");
    newCosplayUnlockedMc = card;
    slideInCard(*this, card, -1, SlideInCard{.riseDelay = 0.5, .sinkTime = 2.3, .atRiseEnd = cb(this, &Result_106::cardRisen)});
    callLater(*this, 2.6, cb(this, &Result_106::cardDown));
}

void Result_106::cardRisen() {
    Clip* back = childByName("backMc");
    auto burst = runtime().create("FishImpactMc");
    burst->x = 216;
    burst->y = 285;
    burst->alpha = 0.9;
    burst->scaleX = burst->scaleY = 0;
    addChildAt(burst, back ? getChildIndex(back) + 1 : 0);
    Clip* b = burst.get();
    b->tween({.scaleX = 5, .scaleY = 5, .rotation = 90, .time = 0.8, .transition = Curve::Linear});
    // The fade starts at 0.5 s and ends with the growth at 0.8 s; then the burst removes itself
    // from the stage.
    b->tween({.alpha = 0, .time = 0.3, .delay = 0.5, .transition = Curve::Linear,
              .onComplete = cb(b, [b] { b->removeFromParent(); })});
    int costume = so->get("NewCosplayUnlocked");
    // The new costume goes to GameRoot, to the store and onto the figure in view, so the three
    // agree. The body's frames count from 1, hence the added 1.
    if (GameRoot* r = root()) r->cosplayNum = costume;
    so->set("cosplayNum", costume);
    if (Clip* figure = childByName("playerMc"))
        if (Clip* body = figure->childByName("playerMc")) body->gotoAndStop(costume + 1);
}

// Resumes the sequence that frame 2 left waiting while the card was shown.
void Result_106::cardDown() {
    gotoAndStop(3);
    newCosplayUnlockedMc.reset();
    runtime().collectGarbage();
}

void Result_106::frame3() {
    stop();
    callLater(*this, 0.3, cb(this, [this] { gotoAndStop(4); }));
}

void Result_106::frame4() { gotoAndStop("5"); }

// ---- the buttons

void Result_106::frame5() {
    stop();
    // These buttons take presses from here on, after the entrance; the share button was already
    // armed in set-up.
    arm(childByName("iconArrowBtn"), &Result_106::iconArrowBtnDown);
    arm(childByName("playBtn"), &Result_106::playBtnDown);
    arm(childByName("rateBtn"), &Result_106::rateBtnDown);
    arm(childByName("moreBtn"), &Result_106::moreBtnDown);
    arm(childByName("giftBtn"), &Result_106::giftBtnDown);
    callLater(*this, 0.3, cb(this, &Result_106::buttonsIn));
}

void Result_106::buttonsIn() {
    tereUpSound.play();
    GameRoot* r = root();
    // extraFirstStep makes the opposite call under the same condition when the screen is left.
    if (r && r->adMobFailedLoad == 0) r->adMobTrue();
    slideIn("iconArrowBtn", 0, 0.2);
    slideIn("playBtn", 800, 0.2);
    for (const char* b : {"rateBtn", "moreBtn", "giftBtn"}) slideIn(b, 51, 0.2);
}

void Result_106::iconTwitterBtnDown() {
    GameRoot* r = root();
    if (!r) return;
    // The text is handed over before the call that shares it.
    r->tweetText = tweetText;
    r->tweetBtn();
}

void Result_106::iconArrowBtnDown() { leaveThrough("1", "title"); }
void Result_106::playBtnDown() { leaveThrough("2", "play"); }

void Result_106::rateBtnDown() {
    Pell::alertDialog().twoButtons("", "Crazy Whisker Bop?", "Yes, rate it!", "No, thanks",
                                   pellCb(this, [this](const std::string& a) { rateBtnAlert(a); }));
}

void Result_106::moreBtnDown() {
    Pell::alertDialog().twoButtons("", "Get More Apps?", "Yes", "No",
                                   pellCb(this, [this](const std::string& a) { moreBtnAlert(a); }));
}

void Result_106::giftBtnDown() {
    Pell::alertDialog().twoButtons("", "Gift Whisker Bop?", "Yes", "No",
                                   pellCb(this, [this](const std::string& a) { giftBtnAlert(a); }));
}

// Only the positive button acts, and only while the screen is not on its way out.
bool Result_106::positive(const std::string& answer) const {
    // The dialog can be answered after an exit has begun, so the state is tested when the answer
    // arrives, not when the button is pressed.
    return !leaving() && readWholeNumber(answer) == PAlertDialogButtonStatus::BUTTON_POSITIVE;
}

void Result_106::rateBtnAlert(const std::string& answer) {
    if (!positive(answer)) return;
    // Comes before the page is opened, because the browser's arrival deactivates the app. A
    // missing root skips this step but not the page.
    if (GameRoot* r = root()) r->appNoEnd();
    runtime().platform().urlOpener->open(BuildSettings::get().storePageUrl);
}

void Result_106::moreBtnAlert(const std::string& answer) {
    if (!positive(answer)) return;
    if (GameRoot* r = root()) r->appNoEnd();
    runtime().platform().urlOpener->open(BuildSettings::get().moreAppsUrl);
}

void Result_106::giftBtnAlert(const std::string& answer) {
    if (!positive(answer)) return;
    // Here the root is required, since it is the one that opens the gift composer.
    if (GameRoot* r = root()) {
        r->appNoEnd();
        r->giftBtn();
    }
}

// ---- leaving

void Result_106::extraFirstStep() {
    GameRoot* r = root();
    if (r && r->adMobFailedLoad == 0) r->adMobFalse();
}

// Taken off at the start of the exit, so the blink no longer runs while the curtain slides down.
void Result_106::removeOwnHandlers() { removeFrameHandler(this, &Result_106::MoveNewMc); }

void Result_106::endInnerClips() {
    // Figure, body and inner figure all bear the name playerMc, so each is looked up inside the
    // one before. The innermost gets its end look first, then the outer figure goes to its
    // clean-up frame.
    if (Clip* figure = childByName("playerMc")) {
        if (Clip* body = figure->childByName("playerMc"))
            if (Clip* inner = body->childByName("playerMc")) inner->gotoAndStop("5");
        figure->gotoAndStop("2");
    }
    if (Clip* t = childByName("targetMc")) t->gotoAndStop("6");
    if (Clip* mini = miniCatResultMc.get()) mini->gotoAndStop("7");
    // The label inside the total panel has the same name as the panel itself.
    if (Clip* total = childByName("totalScoreMc"))
        if (Clip* label = total->childByName("totalScoreMc")) label->gotoAndStop("7");
    for (const char* panel : {"scoreMc", "comboMc", "totalScoreMc"})
        if (Clip* p = childByName(panel))
            if (Clip* badge = p->childByName("newMc")) badge->gotoAndStop("4");
    // Frame 9 also stops the medal's timer, in case the screen is left while it still runs.
    if (Clip* m = childByName("medalMc")) m->gotoAndStop("9");
    if (Clip* b = childByName("backMc")) b->gotoAndStop("4");
}

void Result_106::dropOwnRefs() {
    // These links are held by the screen itself, so they are given up along with the owner and
    // store links.
    miniCatResultMc.reset();
    newCosplayUnlockedMc.reset();
}

// ---------------------------------------------------------------- the medal

MedalMc_118::MedalMc_118(const ClipInit& init) : Clip(init) {
    script(1, &MedalMc_118::frame1);
    script(2, &MedalMc_118::frame2);
    // A medal with fewer frames gets scripts just for those it has.
    for (int f = 4; f <= 8 && f <= totalFrames(); ++f) script(f, &MedalMc_118::chime);
    if (totalFrames() >= 9) script(9, &MedalMc_118::frame9);
}

void MedalMc_118::frame1() {
    stop();
    // Emptied first, so a return to frame 1 does not list the sounds twice.
    kirariSounds.clear();
    for (const char* s : {"KirariSound", "KirariSound2", "KirariSound3", "KirariSound4", "KirariSound5"})
        kirariSounds.push_back(runtime().makeSound(s));
}

void MedalMc_118::frame2() {
    stop();
    // Ticks every 198 ms, matching the 0.198 s per tick in medalStep; changing one without the
    // other would make the screen move on too early or too late.
    remakeTimer(timer_, 198, medalTimerNum);
    timer_->onTick(this, &MedalMc_118::MedalTimer);
    timer_->start();
}

void MedalMc_118::MedalTimer() {
    // Stops at frame 8, because frame 9 is the clean-up frame and would end the medal while it is
    // on show.
    if (currentFrame() < 8) gotoAndStop(currentFrame() + 1);
}

void MedalMc_118::chime() {
    // Frame 4 plays the first sound and frame 8 the fifth.
    size_t i = static_cast<size_t>(currentFrame() - 4);
    if (i < kirariSounds.size()) kirariSounds[i].play();
}

void MedalMc_118::frame9() {
    stop();
    // There is no timer yet if the medal is sent here before it reached frame 2.
    if (timer_) {
        timer_->removeTick(this, &MedalMc_118::MedalTimer);
        timer_->stop();
    }
    addFrameHandlerOnce(this, &MedalMc_118::dropRefs);
}

void MedalMc_118::dropRefs() {
    timer_.reset();
    kirariSounds.clear();
}

WB_REGISTER_CLIP(Result_106);
WB_REGISTER_CLIP(MedalMc_118);
WB_REGISTER_CLIP(MiniCatResultMc);
WB_REGISTER_CLIP(TotalScoreMc_112);
// Record badges, the target figure and the panels' digits hold on frame 1.
WB_REGISTER_CLIP_FOR(StillClip, ResultNewMc, "ResultNewMc");
WB_REGISTER_CLIP_FOR(StillClip, ResultTargetMc, "ResultTargetMc");
WB_REGISTER_CLIP_FOR(StillClip, ResultDigitMc, "ResultDigitMc");
WB_REGISTER_CLIP_FOR(StillClip, ResultSmallDigitMc, "ResultSmallDigitMc");

}  // namespace wb
