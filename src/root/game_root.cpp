#include "game_root.h"

#include <algorithm>

#include "build_settings.h"
#include "engine/library.h"
#include "engine/runtime.h"

namespace wb {

GameRoot::GameRoot(const ClipInit& init) : Clip(init) { script("init", &GameRoot::startUp); }

Clip* GameRoot::screen() const {
    for (auto& s : symbol().children) {
        if (currentFrame() < s.from || currentFrame() > s.to) continue;
        if (s.name == "backTransitionMc" || s.name == "scanlineMc") continue;
        if (Clip* c = childByName(s.name)) return c;
    }
    return nullptr;
}

// The start-up frame, its steps in order. A data reset plays on from here again.
void GameRoot::startUp() {
    stop();
    Runtime& rt = runtime();
    // The device type.
    deviceType = 2;
    // Aspect-kept scaling and the 16-a-second rate are the runtime's own; keep the device awake
    // and end the app when it is sent to the background.
    rt.app().setKeepAwake(true);
    rt.app().removeActivate(this, &GameRoot::onActivate);
    rt.app().onDeactivate(this, &GameRoot::onDeactivate);
    // The stage is clipped to 800 x 480 by the drawing.
    w = 800;
    h = 480;
    // The start-up sound.
    muonSound = rt.makeSound("MuonSound");
    muonSound.play();
    // Nothing shown or played yet.
    titleSwitch = 0;
    resultScore = 0;
    maxCombo = 0;
    // The attack bag and the cat-toy bag.
    std::vector<int> attacks, toys;
    for (int i = 1; i <= 46; ++i) attacks.push_back(i);
    for (int i = 1; i <= 13; ++i) toys.push_back(i);
    miniCatAttackList = ShuffleBag<int>(attacks, ShuffleBag<int>::Refill::LessDrawn);
    catToyList = ShuffleBag<int>(toys, ShuffleBag<int>::Refill::LessDrawn);
    // The saved costume, unlock level and sound switch.
    so = rt.store("MyData");
    cosplayNum = so->get("cosplayNum");
    cosplayUnlock = so->get("cosplayUnlock");
    SoundOnOff = so->get("SoundOnOff");
    // The sound switch sets the volume of everything.
    rt.sound().setGlobalVolume(SoundOnOff == 0 ? 1 : 0);
    // The effect switch shows or hides the scanlines.
    EffectOnOff = so->get("EffectOnOff");
    if (EffectOnOff == 0)
        if (Clip* s = scanlineMc()) s->visible = false;
    // The banner ad service.
    auto& ads = *rt.platform().bannerAds;
    if (ads.isSupported()) ads.init(BuildSettings::get().adUnitId);
    else rt.traceLine("AdMob only runs on Android.");
    // The banner, and what a failed ad does.
    ads.showBottomCenter();
    Callback failed = cb(this, &GameRoot::onFailedReceiveAd);
    ads.setFailureHandler([failed] { failed(); });
    if (adMobFailedLoad == 0) adMobFalse();
    // The sharing service.
    if (rt.platform().sharingSupported && rt.platform().makeSharing) sharing = rt.platform().makeSharing();
    else rt.traceLine("The sharing service only works on iOS.");
    // The picture a shared mail carries.
    const Symbol& bmp = rt.library().get("MyBmp");
    bmp_data = SharedPicture{bmp.bitmapWidth, bmp.bitmapHeight, "MyBmp"};
    asBitmap = bmp_data;

    if (!startLabel.empty()) {
        std::string label = startLabel;
        startLabel.clear();
        gotoAndStop(label);
    }
}

bool GameRoot::exitArmed() const { return runtime().app().deactivateHandlers() > 0; }

void GameRoot::appNoEnd() {
    auto& app = runtime().app();
    app.removeDeactivate(this, &GameRoot::onDeactivate);
    app.onActivate(this, &GameRoot::onActivate);
}

void GameRoot::onDeactivate() { runtime().app().exit(); }

void GameRoot::onActivate() {
    auto& app = runtime().app();
    app.removeActivate(this, &GameRoot::onActivate);
    app.onDeactivate(this, &GameRoot::onDeactivate);
}

void GameRoot::adMobTrue() { runtime().platform().bannerAds->setVisible(true); }
void GameRoot::adMobFalse() { runtime().platform().bannerAds->setVisible(false); }

void GameRoot::onFailedReceiveAd() {
    ++adMobFailedLoad;
    runtime().traceLine("Ad failed to load.");
}

std::string GameRoot::giftBody(int64_t bestTotal) {
    const auto& s = BuildSettings::get();
    return "My best score is " + commaGrouped(bestTotal) + " Mew!!\n" + "Can you beat me?\n" + "\n" +
           "[ Play Android ]  >>  " + s.storeShortLink + "\n" + "\n" + s.makerCredit + " " + s.makerHomeUrl;
}

void GameRoot::giftBtn() {
    if (!sharing || !sharing->isAvailable()) return;
    SharedPicture pic = asBitmap;
    pic.name = "Whiskerbop";
    sharing->composeMail("Let's play Whisker Bop!!", "", giftBody(so ? so->get("highScore1") : 0), false, pic);
}

void GameRoot::tweetBtn() {
    if (!sharing || !sharing->isAvailable()) return;
    runtime().app().removeDeactivate(this, &GameRoot::onDeactivate);
    sharing->showTweetSheet(tweetText);
    runtime().app().onActivate(this, &GameRoot::onActivate);
}

void GameRoot::catchUpCosplayUnlock() {
    if (!so) so = runtime().store("MyData");
    int total = so->get("TotalScore");
    // A level outside 0..16 (a hand-edited store) is brought back into range first.
    if (int inRange = std::clamp(cosplayUnlock, 0, 16); inRange != cosplayUnlock) {
        cosplayUnlock = inRange;
        so->set("cosplayUnlock", cosplayUnlock);
    }
    int level = caughtUpUnlockLevel(cosplayUnlock, total);
    while (cosplayUnlock < level) {
        ++cosplayUnlock;
        so->set("cosplayUnlock", cosplayUnlock);
    }
}

// ---- loading splash

Loading_2::Loading_2(const ClipInit& init) : Clip(init) {
    script(1, &Loading_2::frame1);
    script(2, &Loading_2::frame2);
}

void Loading_2::frame1() {
    stop();
    parentObject = ownerLink<GameRoot>(*this);
    jumpSound = runtime().makeSound("JumpSound");
    tween({.time = 0, .delay = 5, .onComplete = cb(this, &Loading_2::slide)});
}

void Loading_2::slide() {
    jumpSound.play();
    tween({.y = 0, .time = 0.4, .transition = Curve::Linear, .onComplete = cb(this, &Loading_2::slideEnd)});
}

void Loading_2::slideEnd() {
    if (auto root = parentObject.get()) root->gotoAndStop("title");
    gotoAndStop(2);
}

void Loading_2::frame2() { addFrameHandlerOnce(this, &Loading_2::dropRefs); }

void Loading_2::dropRefs() {
    parentObject.reset();
    runtime().collectGarbage();
}

ScanlineMc_3::ScanlineMc_3(const ClipInit& init) : Clip(init) {
    setTakesTaps(false);
    script(1, &ScanlineMc_3::frame1);
}

WB_REGISTER_CLIP(GameRoot);
WB_REGISTER_CLIP(Loading_2);
WB_REGISTER_CLIP(ScanlineMc_3);

}  // namespace wb
