#include "targets.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "anger_meter.h"
#include "engine/library.h"
#include "engine/runtime.h"
#include "hit_detectors.h"
#include "root/game_root.h"
#include "root/mechanisms.h"

namespace wb {

namespace {

// -1, 0 or 1, each with the same chance.
int drawOffset(Runtime& rt) { return std::min(2, static_cast<int>(std::floor(rt.r() * 3))) - 1; }

std::string listText(const std::vector<int>& values) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + std::to_string(values[i]);
    return out;
}

}  // namespace

// ---- what both targets share

Target::Target(const ClipInit& init, const char* labelSymbol, double firstLeg)
    : Clip(init), labelSymbol_(labelSymbol), firstLeg_(firstLeg) {}

void Target::setUpOwner() {
    parentObject = ownerLink<Play_67>(*this);
    moveTimeList = {0.25, 0.5, 0.75, 1};
}

void Target::hitShot() {
    Play_67* play = parentObject.get();
    if (!play) return;
    Runtime& rt = runtime();
    // The chime.
    play->hitSound();
    // The blink; a time-up or a leave cancels it with the target's other tweens.
    alpha = 0.5;
    callLater(*this, kBlinkTime, cb(this, [this] { alpha = 1; }));
    // The label, near the target, in the target's next colour.
    auto label = rt.create(labelSymbol_);
    int k = drawOffset(rt);
    int j = drawOffset(rt);
    label->x = x + 12 * k;
    label->y = kLabelY + 12 * j;
    play->addChild(label);
    if (Clip* colour = label->childByName("scoreMc")) colour->gotoAndStop(std::min(colorNum, colour->totalFrames()));
    colorNum = colorNum % 4 + 1;
    // Its flight: up or down from the target, then to the score display. The label
    // holds its own points, so labels in flight never merge.
    Clip* l = label.get();
    int points = addScore;
    l->tween({.y = y + firstLeg_, .time = 0.5, .transition = Curve::Linear});
    Ref<Target> self = ref<Target>();
    l->tween({.x = kScoreX, .y = kScoreY, .alpha = 0.5, .time = 0.2, .delay = 0.5, .transition = Curve::Linear,
              .onComplete = cb(l, [self, l, points] {
                  if (Target* t = self.get()) t->arrive(*l, points);
              })});
}

// The points count when the label arrives, also after the time-up (until the hand-over).
void Target::arrive(Clip& label, int points) {
    Play_67* play = parentObject.get();
    if (play) {
        play->scoreNum += points;
        play->partyTimeScore += points;
        play->dispScore();
        if (Clip* window = play->childByName("comboTimeMc")) window->gotoAndStop("4");
        play->dispCombo();
    }
    label.gotoAndStop("5");
    label.removeFromParent();
}

void Target::drawGoal() {
    Runtime& rt = runtime();
    double half = 30 + width() / 2;
    moveX = static_cast<int>(std::ceil(rt.r() * (800 - 2 * half)) + half);
    moveTime = std::min(3, static_cast<int>(std::floor(rt.r() * 4)));
}

void Target::moveToGoal(const char* next) {
    std::string frame = next;
    double time = moveTimeList.empty() ? 0.25 : moveTimeList[static_cast<size_t>(moveTime) % moveTimeList.size()];
    tween({.x = static_cast<double>(moveX), .time = time, .onComplete = cb(this, [this, frame] { gotoAndPlay(frame); })});
}

void Target::dropRefsOnNextFrame() { addFrameHandlerOnce(this, &Target::dropRefs); }

void Target::dropRefs() {
    parentObject.reset();
    moveTimeList.clear();
    runtime().collectGarbage();
}

// ---- the main target

TargetPlayMc_69::TargetPlayMc_69(const ClipInit& init) : Target(init, "Score1Mc", 96) {
    script(1, &TargetPlayMc_69::frame1);
    script("2", &TargetPlayMc_69::frame2);
    script(3, &TargetPlayMc_69::frame3);
    script("4", &TargetPlayMc_69::frame4);
    script("5", &TargetPlayMc_69::frame5);
}

void TargetPlayMc_69::frame1() {
    stop();
    setUpOwner();
    addScore = 1;
    colorNum = 1;
}

void TargetPlayMc_69::frame2() {
    drawGoal();
    play();
}

void TargetPlayMc_69::frame3() {
    stop();
    moveToGoal("2");
}

// Time-up: the blink and the move end, and nothing can hit the target any more.
void TargetPlayMc_69::frame4() {
    alpha = 1;
    cancelTweens();
    if (Clip* area = hitMc()) area->y = kHitAwayY;
    tween({.x = kClosingX, .time = 0.5});
}

void TargetPlayMc_69::frame5() {
    cancelTweens();
    dropRefsOnNextFrame();
}

// ---- the party target

TargetPlayMc2_70::TargetPlayMc2_70(const ClipInit& init) : Target(init, "Score2Mc", -138) {
    script(1, &TargetPlayMc2_70::frame1);
    script("2", &TargetPlayMc2_70::frame2);
    script("3", &TargetPlayMc2_70::frame3);
    script(4, &TargetPlayMc2_70::frame4);
    script("5", &TargetPlayMc2_70::frame5);
    script("6", &TargetPlayMc2_70::frame6);
}

void TargetPlayMc2_70::frame1() {
    stop();
    setUpOwner();
    visible = false;
    pyuSound = runtime().makeSound("PyuSound");
    addScore = 2;
}

// It comes into view for its stay, with the next toy, and drops in from wherever it is.
void TargetPlayMc2_70::frame2() {
    Runtime& rt = runtime();
    cancelTweens();  // nothing of an earlier stay may act on this one
    // Shown, with its stay timed.
    visible = true;
    endStay();
    remakeTimer(myTimer, kStayMs, 1);
    myTimer->onTick(this, &TargetPlayMc2_70::stayEnd);
    myTimer->start();
    // A random x within the stage, and its sound.
    double half = 16 + width() / 2;
    x = std::ceil(rt.r() * (800 - 2 * half)) + half;
    pyuSound.play();
    // The next toy.
    drawToy();
    // The drop in.
    tween({.y = kPartyY, .time = 0.3, .transition = Curve::Linear, .onComplete = cb(this, [this] { gotoAndPlay("3"); })});
    colorNum = 1;
}

// The toy is drawn from the root's cat-toy bag, which never gives the same toy twice in a row,
// also across a refill.
void TargetPlayMc2_70::drawToy() {
    Runtime& rt = runtime();
    Play_67* play = parentObject.get();
    GameRoot* root = play ? play->root() : nullptr;
    if (!root) return;
    ShuffleBag<int>& bag = root->catToyList;
    std::vector<int> before = bag.values();
    int toy = bag.draw(rt.random());
    index = static_cast<int>(std::find(before.begin(), before.end(), toy) - before.begin());
    catToyMcNum = toy;
    bool refilled = before.size() == 1;
    rt.traceLine("CatToy" + std::to_string(toy));
    rt.traceLine("削除=" + (refilled ? std::string() : listText(bag.values())));
    rt.traceLine("catToyMcNum=" + std::to_string(toy + 1));
    if (refilled) rt.traceLine("同じCatToy削除=" + listText(bag.values()));
    if (Clip* holder = catToyMc()) holder->gotoAndStop(std::clamp(toy, 1, holder->totalFrames()));
}

void TargetPlayMc2_70::frame3() {
    drawGoal();
    play();
}

void TargetPlayMc2_70::frame4() {
    stop();
    moveToGoal("3");
}

void TargetPlayMc2_70::stayEnd() { gotoAndStop("5"); }

// The end of its stay: the move stops where it is and the target rises away and hides.
void TargetPlayMc2_70::frame5() {
    alpha = 1;
    cancelTweens();
    pyuSound.play();
    tween({.y = 0, .time = 0.5, .transition = Curve::EaseInBack, .onComplete = cb(this, [this] { visible = false; })});
}

void TargetPlayMc2_70::frame6() {
    cancelTweens();
    endStay();
    dropRefsOnNextFrame();
}

void TargetPlayMc2_70::dropRefs() {
    Target::dropRefs();
    pyuSound = Sound();
}

void TargetPlayMc2_70::endStay() {
    if (!myTimer) return;
    myTimer->removeTick(this, &TargetPlayMc2_70::stayEnd);
    myTimer->stop();
    myTimer.reset();
}

// ---- the brush toy

void CatToyBrushMc_79::atEnd() { addFrameHandlerOnce(this, &CatToyBrushMc_79::collect); }

void CatToyBrushMc_79::collect() { runtime().collectGarbage(); }

// ---- the combo window

ComboTimeMc_100::ComboTimeMc_100(const ClipInit& init) : Clip(init) {
    script(1, &ComboTimeMc_100::frame1);
    script("2", &ComboTimeMc_100::frame2);
    script(3, &ComboTimeMc_100::frame3);
    script("4", &ComboTimeMc_100::frame4);
    script("5", &ComboTimeMc_100::frame5);
}

void ComboTimeMc_100::frame1() {
    stop();
    parentObject = ownerLink<Play_67>(*this);
    visible = false;
    timeUp = 0;
}

// Open: 2 s until it runs out; no drain while it is open.
void ComboTimeMc_100::frame2() {
    if (Play_67* play = parentObject.get()) play->comboTime = 0;
    callLater(*this, kWindow, cb(this, [this] { gotoAndStop(3); }));
    if (angryTimer) angryTimer->stop();
}

// Run out: the combo, its counter and the chime reset, and the anger meter drains.
void ComboTimeMc_100::frame3() {
    Play_67* play = parentObject.get();
    if (play) {
        play->comboTime = 1;
        play->comboNum = 0;
    }
    cancelTweens();
    if (play) {
        if (Clip* counter = play->comboMc()) counter->x = 800 + counter->width();
        play->kirariNum = 0;
    }
    stopDrain();
    remakeTimer(angryTimer, kDrainMs, 0);
    angryTimer->onTick(this, &ComboTimeMc_100::drainTick);
    angryTimer->start();
}

// Restart: the window reopens before the sender's next statement runs.
void ComboTimeMc_100::frame4() {
    cancelTweens();
    gotoAndStop("2");
}

// Clean-up: no drain tick and no pending close runs any more.
void ComboTimeMc_100::frame5() {
    cancelTweens();
    stopDrain();
    addFrameHandlerOnce(this, &ComboTimeMc_100::dropRefs);
}

void ComboTimeMc_100::drainTick() {
    if (timeUp != 0) return;
    if (Play_67* play = parentObject.get())
        if (auto* meter = play->child<AngryMeterMc_96>("angryMeterMc")) meter->drainStep();
}

void ComboTimeMc_100::stopDrain() {
    if (!angryTimer) return;
    angryTimer->removeTick(this, &ComboTimeMc_100::drainTick);
    angryTimer->stop();
    angryTimer.reset();
}

void ComboTimeMc_100::dropRefs() {
    parentObject.reset();
    runtime().collectGarbage();
}

WB_REGISTER_CLIP(TargetPlayMc_69);
WB_REGISTER_CLIP(TargetPlayMc2_70);
WB_REGISTER_CLIP(Score1Mc);
WB_REGISTER_CLIP(Score2Mc);
WB_REGISTER_CLIP(CatToyBrushMc_79);
WB_REGISTER_CLIP(ComboTimeMc_100);

}  // namespace wb
