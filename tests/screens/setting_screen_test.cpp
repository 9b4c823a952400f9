#include <gtest/gtest.h>

#include "screens/curtain.h"
#include "screens/setting_screen.h"
#include "setting_menus_support.h"

using namespace wb;
using wbtest::Game;
using wbtest::pressOn;

namespace {

using VolumeLog = std::vector<std::pair<std::string, double>>;

int clicksAtVolume(const VolumeLog& log, double volume) {
    int n = 0;
    for (auto& [s, v] : log) n += s == "PicoSound" && v == volume;
    return n;
}

}  // namespace

// Muting is silent, unmuting is heard (the volume is up before the click), and the mute holds
// over a restart of the app on the same store.
TEST(SettingsSound, MutingIsSilentUnmutingClicksAndTheMuteSurvivesARestart) {
    wbtest::TempDir dir;
    auto log = std::make_shared<VolumeLog>();
    {
        Game g(7, false);
        wbtest::useRuntime(g, std::make_unique<wbtest::VolumeNotingMixer>(log), dir.path.string());
        wbtest::openScreen(g, "setting");
        auto* s = wbtest::screenOf<Setting_140>(g);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->soundOnOffBtn()->currentFrame(), 1) << "a fresh store has the sound on";

        pressOn(*g.rt, s->soundOnOffBtn());  // mute
        EXPECT_EQ(g.rt->sound().globalVolume(), 0.0);
        EXPECT_EQ(wbtest::plays(*g.rt, "PicoSound"), 0) << "muting makes no click";
        EXPECT_EQ(g.rt->store("MyData")->get("SoundOnOff"), 1);
        EXPECT_EQ(s->soundOnOffBtn()->currentFrame(), 2);
        EXPECT_EQ(s->soundOnOffBtn()->childByName("miniCatSoundMc")->symbolName(), "MiniCatSoundOffMc_147");

        pressOn(*g.rt, s->soundOnOffBtn());  // unmute
        EXPECT_EQ(g.rt->sound().globalVolume(), 1.0);
        EXPECT_EQ(clicksAtVolume(*log, 1.0), 1) << "the click plays once the volume is up";
        EXPECT_EQ(clicksAtVolume(*log, 0.0), 0);
        EXPECT_EQ(s->soundOnOffBtn()->currentFrame(), 1);

        pressOn(*g.rt, s->soundOnOffBtn());  // mute again, then the app ends
        EXPECT_EQ(g.rt->store("MyData")->get("SoundOnOff"), 1);
    }
    Game again(7, false);
    wbtest::useRuntime(again, std::make_unique<NullMixer>(), dir.path.string());
    again.startRoot();
    again.runStartUp();
    EXPECT_EQ(again.rt->sound().globalVolume(), 0.0) << "the start-up reads the mute back";
    again.root->gotoAndStop("setting");
    again.rt->runFor(70);
    EXPECT_EQ(wbtest::screenOf<Setting_140>(again)->soundOnOffBtn()->currentFrame(), 2);
}

TEST(SettingsScanLines, TheSwitchShowsAndHidesTheOverlayAndStoresIt) {
    Game g(7, false);
    wbtest::openScreen(g, "setting");
    auto* s = wbtest::screenOf<Setting_140>(g);
    ASSERT_NE(s, nullptr);
    Clip* overlay = g.root->scanlineMc();
    EXPECT_FALSE(overlay->visible);
    EXPECT_EQ(s->effectOnOffBtn()->currentFrame(), 1);
    pressOn(*g.rt, s->effectOnOffBtn());
    EXPECT_TRUE(overlay->visible);
    EXPECT_EQ(g.rt->store("MyData")->get("EffectOnOff"), 1);
    EXPECT_EQ(s->effectOnOffBtn()->currentFrame(), 2);
    pressOn(*g.rt, s->effectOnOffBtn());
    EXPECT_FALSE(overlay->visible);
    EXPECT_EQ(g.rt->store("MyData")->get("EffectOnOff"), 0);
    EXPECT_EQ(wbtest::plays(*g.rt, "PicoSound"), 2) << "a click both ways";
}

// A hand-edited store: every value but 0 counts as 1, as the start-up reads it, so the switch's
// look agrees with the sound and the overlay.
TEST(SettingsStore, ValuesOutOfRangeShowTheLookOfWhatTheStartUpDid) {
    struct Case {
        int stored;
        int look;
    };
    for (Case c : {Case{0, 1}, Case{1, 2}, Case{5, 2}, Case{-3, 2}}) {
        Game g(7, false);
        g.rt->store("MyData")->set("SoundOnOff", c.stored);
        g.rt->store("MyData")->set("EffectOnOff", c.stored);
        wbtest::openScreen(g, "setting");
        auto* s = wbtest::screenOf<Setting_140>(g);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->soundOnOffBtn()->currentFrame(), c.look) << c.stored;
        EXPECT_EQ(s->effectOnOffBtn()->currentFrame(), c.look) << c.stored;
        EXPECT_EQ(g.rt->sound().globalVolume(), c.look == 2 ? 0.0 : 1.0) << c.stored;
        pressOn(*g.rt, s->soundOnOffBtn());
        EXPECT_EQ(g.rt->store("MyData")->get("SoundOnOff"), c.look == 2 ? 0 : 1) << "one press flips what shows";
    }
}

// No, then the reset again, then yes: the store is empty, the game starts over from "init"
// without the curtain, and the splash, the title's entrance and the first-launch badge follow;
// the count of ad failures is not part of the store and stays.
TEST(SettingsReset, YesClearsEveryKeyAndStartsOverWhileTheAdFailureCountStays) {
    Game g(7, false);
    auto so = g.rt->store("MyData");
    for (auto [k, v] : std::vector<std::pair<const char*, int>>{{"SoundOnOff", 1}, {"EffectOnOff", 1}, {"cosplayNum", 3},
                                                                 {"cosplayUnlock", 5}, {"TotalScore", 9000}, {"highScore1", 777},
                                                                 {"BestScore", 500}, {"ThanksForPlaying", 1}})
        so->set(k, v);
    wbtest::openScreen(g, "setting");
    g.ads->fail();
    g.ads->fail();
    ASSERT_EQ(g.root->adMobFailedLoad, 2);
    auto* s = wbtest::screenOf<Setting_140>(g);
    ASSERT_NE(s, nullptr);
    auto* window = s->resetWindowMc();

    pressOn(*g.rt, s->resetDataBtn());
    EXPECT_EQ(window->x, 0);
    pressOn(*g.rt, window->childByName("noBtn"));
    EXPECT_EQ(window->x, 800);
    pressOn(*g.rt, s->resetDataBtn());
    ASSERT_EQ(window->x, 0);
    g.rt->sound().clearLog();
    Clip* curtain = g.root->backTransitionMc();
    double parked = curtain->y;

    pressOn(*g.rt, window->childByName("yesBtn"));
    EXPECT_TRUE(so->values().empty()) << "every key is gone";
    EXPECT_EQ(g.label(), "init");
    EXPECT_EQ(wbtest::plays(*g.rt, "PicoSound") + wbtest::plays(*g.rt, "JumpSound"), 0) << "yes makes no sound";
    EXPECT_EQ(g.root->titleSwitch, 0);
    EXPECT_EQ(g.root->cosplayNum, 0);
    EXPECT_EQ(g.root->cosplayUnlock, 0);
    EXPECT_EQ(g.rt->sound().globalVolume(), 1.0);
    EXPECT_FALSE(g.root->scanlineMc()->visible);
    EXPECT_EQ(g.root->adMobFailedLoad, 2);
    EXPECT_NE(g.root->childByName("loadingMc"), nullptr) << "the splash is back";
    EXPECT_EQ(g.root->childByName("settingMc"), nullptr);

    ASSERT_TRUE(g.rt->runUntil([&] { return g.label() == "title"; }, 7000));
    EXPECT_DOUBLE_EQ(curtain->y, parked) << "no curtain on the way";
    g.rt->runFor(200);
    Clip* title = g.root->screen();
    ASSERT_NE(title, nullptr);
    bool badge = false;
    for (auto& c : title->children()) badge |= c->symbolName() == "ThanksForPlayingMc";
    EXPECT_TRUE(badge) << "the first-launch badge shows again";
    EXPECT_EQ(so->get("ThanksForPlaying"), 1);
}

// Once the back arrow has started the curtain, neither the reset button nor the window's yes
// does anything: the screen is on its way to the title.
TEST(SettingsReset, AResetDuringTheCurtainsSlideDoesNothing) {
    Game g(7, false);
    g.rt->store("MyData")->set("highScore1", 321);
    wbtest::openScreen(g, "setting");
    auto* s = wbtest::screenOf<Setting_140>(g);
    ASSERT_NE(s, nullptr);
    auto* window = s->resetWindowMc();
    pressOn(*g.rt, s->iconArrowBtn());
    g.rt->runFor(130);
    pressOn(*g.rt, s->resetDataBtn());
    EXPECT_EQ(window->x, 800);
    window->yesBtnDown();  // as if the window had been left open
    EXPECT_EQ(g.rt->store("MyData")->get("highScore1"), 321);
    ASSERT_TRUE(g.rt->runUntil([&] { return g.label() == "title"; }, 1000));
    EXPECT_EQ(g.rt->store("MyData")->get("highScore1"), 321);
}

// Every button of the screen shows the hand where the pointer is over it, the reset window's
// yes and no too once the window is in.
TEST(SettingsButtons, EveryButtonShowsTheHand) {
    Game g(7, false);
    wbtest::openScreen(g, "setting");
    auto* s = wbtest::screenOf<Setting_140>(g);
    ASSERT_NE(s, nullptr);
    auto handOver = [&](const Clip* c) {
        wb::Rect b = c->boundsIn(nullptr);
        return g.rt->handCursorAt(b.x + b.w / 2, b.y + b.h / 2);
    };
    for (Clip* b : {s->soundOnOffBtn(), s->effectOnOffBtn(), s->resetDataBtn(), s->iconArrowBtn()}) {
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(handOver(b)) << b->name();
    }
    pressOn(*g.rt, s->resetDataBtn());
    auto* window = s->resetWindowMc();
    ASSERT_EQ(window->x, 0);
    for (const char* name : {"yesBtn", "noBtn"}) {
        Clip* b = window->childByName(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_TRUE(handOver(b)) << name;
    }
}
