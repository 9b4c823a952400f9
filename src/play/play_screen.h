#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/clip.h"
#include "engine/sound.h"
#include "engine/store.h"
#include "engine/timer.h"
#include "play/attack_stage.h"
#include "root/flower_shower.h"
#include "root/game_root.h"
#include "root/mechanisms.h"

namespace wb {

class TargetPlayMc_69;
class TargetPlayMc2_70;
class NekoPlayMc_87;
class AngryMeterMc_96;
class BackMc_68;

// The play screen: one game from its intro to the hand-over to the result screen.
// Its operations are defined by area: play_screen.cpp (set-up, intro, clock, HUD, time-up,
// hand-over), play_scoring.cpp (hit chime, score and combo), play_anger.cpp (angry mode),
// play_party.cpp (party time and attack spawning), play_rating.cpp (rating, coins, fish shower).
class Play_67 : public Clip, public AttackStage {
public:
    explicit Play_67(const ClipInit& init);
    ~Play_67() override;

    // ---- what attacks see of the screen
    Clip& stageClip() override { return *this; }
    Clip* target(int which) const override;
    Clip* anchorClip(Anchor a) const override;
    void addAtAnchor(const std::shared_ptr<Clip>& c, const Clip* anchor, int offset) override;
    void hitTarget(int which) override;

    // ---- children placed in the editor
    Clip* backMc() const { return childByName("backMc"); }
    Clip* groundMc() const { return childByName("groundMc"); }
    TargetPlayMc_69* targetMc() const;
    TargetPlayMc2_70* targetMc2() const;
    NekoPlayMc_87* playerMc() const;
    Clip* timerMc() const { return childByName("timerMc"); }
    Clip* scoreMc() const { return childByName("scoreMc"); }
    Clip* comboMc() const { return childByName("comboMc"); }
    AngryMeterMc_96* angryMeterMc() const;
    Clip* readyMc() const { return childByName("readyMc"); }
    Clip* bestTotalScoreMc() const { return childByName("bestTotalScoreMc"); }
    Clip* makeCrazyScoreMc() const { return childByName("makeCrazyScoreMc"); }
    GameRoot* root() const { return parentObject.get(); }

    // ---- fields (start values from the set-up)
    Ref<GameRoot> parentObject;
    std::shared_ptr<Store> so;
    int timerNum = 60;
    int rank1 = 0;
    FlowerShower flowerShower;  // holds flowerShowerSwitch
    int scoreNum = 0;
    std::vector<Sound> kirariList;
    int kirariNum = 0;
    SoundChannel kirariSound_channel;
    int comboTime = 0;
    int comboNum = 0;
    int angrySwitch = 0, angrySwitch2 = 0;
    int partyTimeScore = 0;
    int coinSwitch = 0, fishSwitch = 0;
    std::vector<int> mukiList;
    int NewCosplayUnlocked = 0;
    ShuffleBag<int> cosplayUnlockList;
    std::vector<std::shared_ptr<Clip>> miniCatStopMcList;  // the 16 time-up riders
    int miniCatStopMcNum = 0;
    int timeUpCalled = 0;  // time-up runs once a game

    Sound comboSound, angryInSound, angrySound, tereUpSound, coinRushSound, impactSound;
    Sound coinSound2, fishUpSound, themeSongSound, timerSound;
    SoundChannel coinSound2_channel, fishUpSound_channel, themeSongSound_channel;
    Sound partyTimeSound;
    SoundChannel partyTimeSound_channel;

    std::shared_ptr<Timer> coinTimer, fishTimer, angryTimer, myTimer, myTimer3;

    // Party time.
    Ref<Clip> partyTimeMc;
    Ref<Clip> achiAttackMc;
    Ref<Clip> mc1, mc2, mc3, mc4, mc5;
    int attackNum = 0;  // the attack of the latest party

    // ---- operations
    // Intro, clock and time-up (play_screen.cpp).
    void endTween();   // the score has dropped in: the ready card, best badge and banner end
    void endTween2();  // 1 s in: the 3-2-1 mini cat walks in
    void endTween3();  // 4 s in: the GO mini cat
    void endTween4();  // 4.5 s in: the player cat starts
    void endTween5();  // the target has dropped in: the flower shower stops, target and clock start
    void endTween7();  // 0.5 s in: the theme song, looping
    void MyTimer();    // the game clock's tick, once a second: fish, hurry-up, time-up
    void MyTimer3();   // a tick of the last seconds' ticking
    void timeUp();
    void endTween6();  // 2.6 s after the time-up: the hand-over to the result screen
    void myEnter();    // the frame after the clean-up: lets go of the links, timers and slots
    // Scoring (play_scoring.cpp).
    void hitSound();
    void dispScore();
    void dispCombo();
    // Anger meter and angry mode (play_anger.cpp).
    void angryStep();  // the anger meter step of one combo step
    void angryShot();
    void AngryTimer();      // a volley each second of angry mode
    void AngryTimerComp();  // angry mode is over
    // Party time (play_party.cpp).
    void catPartyEvent();
    void achiEvent();
    // Rating, coins and fish shower (play_rating.cpp).
    void ratingEvent();
    void goldRush();
    void CoinTimer();  // one coin of the coin rain
    void FishTimer();  // one fish of the fish shower

    // ---- party time and rating (play_party.cpp, play_rating.cpp)
    // The slot mc1..mc5 (n from 1 to 5; nullptr for any other n).
    Ref<Clip>* slot(int n);
    // Creates the clips of one attack's rows and shows its title card.
    void spawnAttack(int attack);
    // Stops every party jingle this screen started; the screen's clean-up calls it.
    void stopPartyTimeSound();
    // Every party plays its own jingle, which may still sound when the next party starts; all of
    // them stop at the screen's clean-up and, at the latest, when the screen goes.
    struct SoundChannels {
        std::vector<SoundChannel> channels;
        SoundChannels() = default;
        SoundChannels(const SoundChannels&) = delete;
        SoundChannels& operator=(const SoundChannels&) = delete;
        ~SoundChannels() { stopAll(); }
        void stopAll() {
            for (auto& c : channels) c.stop();
            channels.clear();
        }
    };
    SoundChannels partyTimeSoundChannels;
    Ref<Clip> ratingMc;
    // ---- end of party time and rating

    // ---- scoring, player cat, anger meter (play_scoring.cpp, play_anger.cpp)
    // The angry-mode alarm while it is shown: the angry cat card and the two flames.
    std::shared_ptr<Clip> angryCatMc;
    Ref<Clip> angryFlameMc, angryFlameMc2;
    // Angry mode begins: the step that finds the anger meter full (play_anger.cpp).
    void angryModeStart();
    // ---- end of scoring, player cat, anger meter

private:
    void setUp();
    void cleanUpFrame();
    void createRiders();
};

}  // namespace wb
