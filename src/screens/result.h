#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/clip.h"
#include "engine/sound.h"
#include "engine/timer.h"
#include "root/clip_kinds.h"
#include "screens/menu_screen.h"
#include "screens/records.h"

namespace wb {

// The result screen at GameRoot's "result", after every game: the game total (score plus best
// combo), the records, the lifetime total and the top-8 table written to the store, the report
// to the score server, an entrance of mini cat, panels, medal and buttons, at most one
// new-costume announcement, and buttons back to the title, into a new game, to rate, more apps,
// the gift e-mail and the tweet sheet. Its frames are its states: 1 set-up and entrance,
// 2 announcement check, 3 pause, 4 on to 5, 5 buttons, 6 clean-up.
class Result_106 : public MenuScreen {
public:
    explicit Result_106(const ClipInit& init);

    int64_t gameTotal = 0;
    std::string tweetText;
    double newStep = 0.04;  // the badge pulse's step
    int medalCount = 0;
    Ref<Clip> miniCatResultMc;
    Sound tereUpSound, totalScoreSound;

    // Store updates of the set-up.
    void scoreEvent2();
    void scoreEvent(const TopEight& table);
    void NewCosplayUnlockedEvent();
    void MoveNewMc();

    void iconTwitterBtnDown();
    void iconArrowBtnDown();
    void playBtnDown();
    void rateBtnDown();
    void moreBtnDown();
    void giftBtnDown();
    void rateBtnAlert(const std::string& answer);
    void moreBtnAlert(const std::string& answer);
    void giftBtnAlert(const std::string& answer);

private:
    void frame1();
    void frame2();
    void frame3();
    void frame4();
    void frame5();
    void step1();
    void step2();
    void step3();
    void step4();
    void medalStep();
    void buttonsIn();
    void cardRisen();
    void cardDown();
    bool positive(const std::string& answer) const;
    void slideIn(const char* name, double x, double time = 0.3);
    void extraFirstStep() override;
    void removeOwnHandlers() override;
    void endInnerClips() override;
    void dropOwnRefs() override;
    Ref<Clip> newCosplayUnlockedMc;
};

// The medal: after its count-up starts (frame 2) a 198 ms timer steps it `medalTimerNum`
// frames on; frame 3 shows no medal, frames 4 to 8 one to five, each with its chime; frame 9
// is its clean-up frame.
class MedalMc_118 : public Clip {
public:
    explicit MedalMc_118(const ClipInit& init);
    int medalTimerNum = 0;
    std::vector<Sound> kirariSounds;

private:
    void frame1();
    void frame2();
    void chime();
    void MedalTimer();
    void frame9();
    void dropRefs();
    std::shared_ptr<Timer> timer_;
};

// The result screen's mini cat: its own 198 ms steps loop frames 2 to 5; frame 7 is its end.
class MiniCatResultMc : public LoopingAnimator {
public:
    explicit MiniCatResultMc(const ClipInit& init) : LoopingAnimator(init, 198, 6) {}
};

// The total panel's looping label: frames 1 to 5 over and over; frame 7 is its end.
class TotalScoreMc_112 : public TimelineLoop {
public:
    explicit TotalScoreMc_112(const ClipInit& init) : TimelineLoop(init, 6, "7") {}
};

}  // namespace wb
