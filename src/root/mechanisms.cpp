/*
 * Shared helpers that turn numbers into digit frames, work out costume unlocks, and run timed card
 * and banner animations. They keep no state of their own; results are returned or written to the
 * clips passed in. The counter functions first probe which numbered children exist, so a display's
 * capacity comes from its clip. The animation functions set a starting pose, queue their tweens
 * and return, leaving removal or the closing frame to a completion callback.
 */
#include "mechanisms.h"

#include <algorithm>

#include "clip_kinds.h"

namespace wb {

std::string commaGrouped(int64_t n) {
    bool neg = n < 0;
    // Adding 1 before negating keeps the smallest int64_t from overflowing: -5 becomes 4, then 5.
    uint64_t u = neg ? static_cast<uint64_t>(-(n + 1)) + 1 : static_cast<uint64_t>(n);
    std::string digits = std::to_string(u), out;
    int count = 0;
    for (size_t i = digits.size(); i-- > 0;) {
        out.insert(out.begin(), digits[i]);
        // The i > 0 test prevents a leading comma: 123456 gives "123,456", not ",123,456".
        if (++count % 3 == 0 && i > 0) out.insert(out.begin(), ',');
    }
    return neg ? "-" + out : out;
}

int digitPlaces(const Clip& owner, const std::string& prefix) {
    int n = 0;
    while (owner.childIfAny(prefix + std::to_string(n + 1))) ++n;  // counts up to the first place missing
    return n;
}

void showDigits(Clip& owner, const std::string& prefix, int64_t value) {
    if (value < 0) value = 0;
    int places = digitPlaces(owner, prefix);
    if (places == 0) return;
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) > places) text.assign(static_cast<size_t>(places), '9');
    int len = static_cast<int>(text.size());
    for (int p = 1; p <= len; ++p) {
        // Places count from the right, text from the left: for 407, place 1 reads '7' (frame 9)
        // and place 3 reads '4' (frame 6).
        int d = text[static_cast<size_t>(len - p)] - '0';
        if (Clip* c = owner.childByName(prefix + std::to_string(p))) c->gotoAndStop(d + 2);
    }
}

void blankDigits(Clip& owner, const std::string& prefix, int fromPlace) {
    int places = digitPlaces(owner, prefix);
    for (int p = std::max(1, fromPlace); p <= places; ++p)
        if (Clip* c = owner.childByName(prefix + std::to_string(p))) c->gotoAndStop(1);
}

void showClockDigits(Clip& owner, const std::string& prefix, int value) {
    value = std::clamp(value, 0, 99);
    if (Clip* ones = owner.childByName(prefix + "1")) ones->gotoAndStop(value % 10 + 1);
    if (Clip* tens = owner.childByName(prefix + "2")) tens->gotoAndStop(value / 10 + 1);
}

void wearCostume(Clip& body, int costume) {
    int frame = std::clamp(costume, 0, kCostumes - 1) + 1;
    // A body with fewer frames than there are costumes shows its last frame.
    body.gotoAndStop(std::min(frame, body.totalFrames()));
}

// A level outside 0..14 takes the nearest threshold: the product never overflows.
int unlockThreshold(int level) {
    const int64_t u = std::clamp(level, 0, 14);
    // Level 0 needs 250 * 1 * 4 = 1000, level 1 needs 2500 and level 14 needs 67500.
    return static_cast<int>(250 * (u + 1) * (u + 4));
}

int caughtUpUnlockLevel(int level, int64_t total) {
    level = std::clamp(level, 0, 16);
    // From level 0 a total of 2500 passes 1000 and 2500, then stops at level 2, which needs 4500.
    // Level 15 must skip the comparison, because unlockThreshold would clamp it to level 14's
    // total.
    for (int step = 0; step < 16 && level < 16; ++step) {
        if (level == 15 || total >= unlockThreshold(level)) ++level;
        else break;
    }
    return level;
}

void leaveOnNextFrame(Clip& c) {
    Clip* p = &c;
    c.addFrameHandlerKey(keyOfTag(p, 0x1EAF), cb(p, [p] { p->removeFromParent(); }), true);
}

void callLater(Clip& c, double delay, Callback fn) { c.tween({.time = 0, .delay = delay, .onComplete = std::move(fn)}); }

void slideInCard(Clip& owner, const std::shared_ptr<Clip>& card, int index, const SlideInCard& how) {
    card->x = 400;
    card->y = 480;
    if (index < 0) owner.addChild(card);
    else owner.addChildAt(card, index);
    Clip* c = card.get();
    c->tween({.y = 480 - c->height(), .time = 0.3, .delay = how.riseDelay, .transition = Curve::Linear,
              .onComplete = how.atRiseEnd});
    // Both delays start at this call, so sinkTime must leave room for the rise: by default the
    // card is up at 0.3 s, sinks from 2.3 s and is removed at 2.6 s.
    c->tween({.y = 480, .time = 0.3, .delay = how.sinkTime, .transition = how.sinkCurve,
              .onComplete = cb(c, [c] { c->removeFromParent(); })});
}

std::shared_ptr<Clip> popBanner(Clip& screen, const std::string& symbol, const Sound& sound) {
    auto b = screen.runtime().create(symbol);
    b->x = 400;
    b->y = 240;
    b->scaleX = 2;
    b->scaleY = 0.1;
    b->alpha = 0.5;
    screen.addChild(b);
    sound.play();
    Clip* c = b.get();
    c->tween({.alpha = 1, .scaleX = 1, .scaleY = 2, .time = 0.2, .transition = Curve::Linear});
    c->tween({.scaleX = 1, .scaleY = 1, .time = 0.1, .delay = 0.2, .transition = Curve::Linear});
    // The banner stretches until 0.2 s, settles by 0.3 s, holds until 1.3 s and collapses by 1.5
    // s.
    c->tween({.alpha = 0.5, .scaleX = 2, .scaleY = 0.1, .time = 0.2, .delay = 1.3, .transition = Curve::Linear,
              .onComplete = cb(c, [c] {
                  if (auto* loop = dynamic_cast<TimelineLoop*>(c)) loop->finish();
                  else c->gotoAndStop(c->totalFrames());
              })});
    return b;
}

}  // namespace wb
