#pragma once
#include <memory>
#include <string>

#include "engine/clip.h"
#include "engine/services.h"
#include "engine/store.h"
#include "mechanisms.h"

namespace wb {

// The app's outermost clip: the start-up, the app lifecycle, the banner-ad and sharing hooks,
// the shared state that outlives a screen and the labels by which every screen is reached.
class GameRoot : public Clip {
public:
    explicit GameRoot(const ClipInit& init);

    // Shared state (see the store table for the keys of "MyData").
    int deviceType = 0;
    int w = 0, h = 0;
    Sound muonSound;
    int titleSwitch = 0;
    int resultScore = 0;
    int maxCombo = 0;
    ShuffleBag<int> miniCatAttackList;
    ShuffleBag<int> catToyList;
    std::shared_ptr<Store> so;
    int cosplayNum = 0;
    int cosplayUnlock = 0;
    int SoundOnOff = 0;
    int EffectOnOff = 0;
    int adMobFailedLoad = 0;  // counted since launch; a data reset keeps it
    SharedPicture bmp_data, asBitmap;
    std::string tweetText;
    std::shared_ptr<SharingService> sharing;

    Clip* backTransitionMc() const { return childByName("backTransitionMc"); }
    Clip* scanlineMc() const { return childByName("scanlineMc"); }
    // The screen clip currently shown (the child on the current label), or nullptr.
    Clip* screen() const;

    void appNoEnd();
    void onDeactivate();
    void onActivate();
    void adMobTrue();
    void adMobFalse();
    void onFailedReceiveAd();
    void giftBtn();
    void tweetBtn();
    // Raises cosplayUnlock from the store's TotalScore, field and store together.
    void catchUpCosplayUnlock();

    // The gift e-mail's body for a best total.
    static std::string giftBody(int64_t bestTotal);

    // Development tool: a label to go straight to once the start-up has run.
    std::string startLabel;
    // Development: when 1 to 46, every party draws this attack instead of one from the bag.
    int forcedAttack = 0;
    // The lifecycle state: true while a deactivate event ends the app.
    bool exitArmed() const;

private:
    void startUp();
};

// The loading splash shown once the start-up has run.
class Loading_2 : public Clip {
public:
    explicit Loading_2(const ClipInit& init);

private:
    void frame1();
    void frame2();
    void slide();
    void slideEnd();
    void dropRefs();
    Ref<GameRoot> parentObject;
    Sound jumpSound;
};

// The full-stage scan-line overlay; it never takes a tap.
class ScanlineMc_3 : public Clip {
public:
    explicit ScanlineMc_3(const ClipInit& init);

private:
    void frame1() { setTakesTaps(false); }
};

}  // namespace wb
