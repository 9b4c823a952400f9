// Scoring on the play screen: the hit chime, the score display and the combo step.
#include <algorithm>
#include <string>

#include "engine/runtime.h"
#include "play_screen.h"

namespace wb {

namespace {

constexpr int kChimeSteps = 5;
constexpr double kComboX = 770;

struct ComboBanner {
    int count;
    const char* symbol;
};
constexpr ComboBanner kComboBanners[] = {
    {100, "HappyComboMc"}, {200, "SuperComboMc"}, {300, "UltraComboMc"}, {400, "HyperComboMc"}, {500, "CrazyComboMc"}};

}  // namespace

// One chime at a time: the next step of five, the last one repeating until the combo breaks.
void Play_67::hitSound() {
    kirariSound_channel.stop();
    if (kirariList.empty()) return;
    int step = std::clamp(kirariNum, 0, static_cast<int>(kirariList.size()) - 1);
    kirariSound_channel = kirariList[static_cast<size_t>(step)].play(0, 1);
    if (kirariNum < kChimeSteps - 1) ++kirariNum;
}

// Only as many places as the score has are set; a score longer than the places shows as nines.
void Play_67::dispScore() {
    if (Clip* display = scoreMc()) showDigits(*display, "scoreNum", scoreNum);
}

// One combo step; every caller has just restarted the combo window, so it always counts.
void Play_67::dispCombo() {
    if (comboTime != 0) return;
    // One more in the combo.
    ++comboNum;
    // The anger meter.
    angryStep();
    // A single point shows no combo; the second slides the counter in.
    Clip* counter = comboMc();
    if (counter) {
        if (comboNum == 1) {
            counter->x = 800 + counter->width();
        } else if (comboNum == 2) {
            counter->x = 800 + counter->width();
            blankDigits(*counter, "comboNum", 2);
            counter->tween({.x = kComboX, .time = 0.6, .transition = Curve::EaseOutElastic});
        } else {
            counter->x = kComboX;
        }
        // A count longer than the three places shows as 999; the step goes on regardless.
        showDigits(*counter, "comboNum", comboNum);
    }
    // The game's best combo.
    if (comboNum > 1)
        if (GameRoot* r = root()) r->maxCombo = std::max(r->maxCombo, comboNum);
    // A banner at each combo milestone.
    for (const ComboBanner& b : kComboBanners)
        if (comboNum == b.count) popBanner(*this, b.symbol, comboSound);
}

}  // namespace wb
