/*
 * Drives the game's root clip from launch on and checks start-up, labels, app lifecycle, ad
 * banner, sharing and cosplay unlock. A test that needs a prepared store or a service switched off
 * builds Game with false, makes its changes and then calls startRoot, since start-up reads both.
 * runStartUp brings the root as far as the splash, or to the start label if one was given. The
 * last test has no root and gives the sharing service an opener that records what it is asked to
 * open.
 */
#include <gtest/gtest.h>

#include "root/build_settings.h"
#include "root/game_root.h"
#include "support/game_fixture.h"

using namespace wb;
using wbtest::Game;

TEST(GameRootStartUp, RunsItsStepsInOrderOnAFreshStore) {
    Game g;
    g.runStartUp();
    auto& r = *g.root;
    EXPECT_EQ(r.deviceType, 2);
    EXPECT_EQ(r.w, 800);
    EXPECT_EQ(r.h, 480);
    EXPECT_EQ(r.titleSwitch, 0);
    EXPECT_EQ(r.resultScore, 0);
    EXPECT_EQ(r.maxCombo, 0);
    EXPECT_EQ(r.miniCatAttackList.values().size(), 46u);
    EXPECT_EQ(r.catToyList.values().size(), 13u);
    EXPECT_EQ(r.cosplayNum, 0);
    EXPECT_EQ(r.cosplayUnlock, 0);
    EXPECT_EQ(g.rt->sound().globalVolume(), 1.0) << "a fresh store has the sound on";
    EXPECT_FALSE(r.scanlineMc()->visible) << "a fresh store shows no scan lines";
    EXPECT_TRUE(r.exitArmed());
    // The muon sound first, the ad service's steps in their order, the banner hidden at once.
    ASSERT_FALSE(g.rt->sound().played().empty());
    EXPECT_EQ(g.rt->sound().played().front().symbol, "MuonSound");
    // The whole list is compared, so an extra call or another order fails as well.
    std::vector<std::string> expected{"init " + BuildSettings::get().adUnitId, "show", "hidden"};
    EXPECT_EQ(g.ads->calls, expected);
    EXPECT_TRUE(r.sharing != nullptr);
    EXPECT_EQ(r.bmp_data.name, "MyBmp");
    EXPECT_GT(r.bmp_data.width, 0);
    Clip* curtain = r.backTransitionMc();
    ASSERT_NE(curtain, nullptr);
    EXPECT_DOUBLE_EQ(curtain->y, -curtain->height()) << "the curtain is parked above the stage";
    EXPECT_EQ(r.getChildIndex(curtain), r.numChildren() - 2) << "curtain and overlay lie above every screen";
}

TEST(GameRootStartUp, ReadsTheStoreAndTracesMissingServices) {
    Game g(7, false);
    auto so = g.rt->store("MyData");
    // The two flags run in opposite senses: 1 in SoundOnOff mutes the sound, while 1 in
    // EffectOnOff shows the scan lines.
    so->set("SoundOnOff", 1);
    so->set("EffectOnOff", 1);
    so->set("cosplayNum", 5);
    g.ads->supported = false;
    g.rt->platform().sharingSupported = false;
    g.startRoot();
    g.runStartUp();
    EXPECT_EQ(g.rt->sound().globalVolume(), 0.0);
    EXPECT_TRUE(g.root->scanlineMc()->visible);
    EXPECT_EQ(g.root->cosplayNum, 5);
    EXPECT_TRUE(g.rt->trace().contains("AdMob only runs on Android."));
    EXPECT_TRUE(g.rt->trace().contains("only works on iOS"));
    EXPECT_EQ(g.root->sharing, nullptr);
    // Without support the init call is left out, but show and hidden are still made.
    EXPECT_EQ(g.ads->calls, (std::vector<std::string>{"show", "hidden"}));
}

// No picture shows the overlay while it is switched off, the very first one included; switched
// on, it shows from the start-up on.
TEST(GameRootStartUp, TheFirstPicturesShowNoScanLinesWhileTheyAreOff) {
    for (int effect : {0, 1}) {
        SCOPED_TRACE(effect);
        Game g(7, false);
        g.rt->store("MyData")->set("EffectOnOff", effect);
        auto shown = [&] {
            Clip* s = g.root->scanlineMc();
            return s && s->visible && s->onStage();
        };
        g.startRoot();
        EXPECT_FALSE(shown()) << "before the first frame event";
        int pictures = 0, withLines = 0;
        g.rt->setDrawHook([&] {
            ++pictures;
            withLines += shown();
        });
        g.rt->runFor(500);
        // The hook refers to locals of this round that are destroyed before the game, so it is
        // taken out as soon as the counting is done.
        g.rt->setDrawHook({});
        // Frames come every 62.5 ms, so 500 ms hold 8 of them.
        EXPECT_GE(pictures, 8);
        if (effect == 0) EXPECT_EQ(withLines, 0);
        else EXPECT_EQ(withLines, pictures - 1) << "from the start-up, the second frame event, on";
    }
}

TEST(GameRootSplash, TheTitleComesFiveSecondsAndAHalfAfterTheSplash) {
    Game g;
    g.runStartUp();
    double shown = g.rt->nowMs();
    EXPECT_EQ(g.label(), "init");
    ASSERT_TRUE(g.rt->runUntil([&] { return g.label() == "title"; }, 10000));
    double after = g.rt->nowMs() - shown;
    EXPECT_GE(after, 5400);
    // Time is counted from the end of start-up; the 62.5 ms on top allow for the one frame by
    // which the label change can be seen late.
    EXPECT_LE(after, 5400 + 62.5);
    bool jumped = false;
    for (auto& s : g.rt->sound().played()) jumped |= s.symbol == "JumpSound";
    EXPECT_TRUE(jumped);
    g.rt->runFor(200);
    EXPECT_EQ(g.root->childByName("loadingMc"), nullptr) << "the splash is gone with the label change";
}

TEST(GameRootLabels, EveryLabelBuildsAFreshScreen) {
    Game g;
    g.runStartUp();
    for (const char* label : {"title", "play", "howto", "score", "cosplay", "setting", "info", "result"}) {
        g.root->gotoAndStop(label);
        EXPECT_EQ(g.label(), label);
        Clip* screen = g.root->screen();
        ASSERT_NE(screen, nullptr) << label;
        EXPECT_TRUE(screen->started()) << "the screen is set up within the goto: " << label;
    }
    g.root->gotoAndStop("title");
    Clip* first = g.root->screen();
    g.root->gotoAndStop("howto");
    g.root->gotoAndStop("title");
    EXPECT_NE(g.root->screen(), first);
}

// Given a start label the root skips the splash: without one the label here would be init.
TEST(GameRootLabels, StartLabelGoesStraightThere) {
    Game g(7, false);
    g.startRoot("howto");
    g.runStartUp();
    EXPECT_EQ(g.label(), "howto");
}

// appNoEnd holds back the exit on deactivate, and the next activate arms it again. It is a switch
// and not a count: after two calls a single activate is enough, and no second activate handler may
// pile up. tweetBtn holds the exit back only if sharing is available.
TEST(GameRootLifecycle, DeactivateEndsTheAppUnlessSuspended) {
    struct Case {
        const char* name;
        std::function<void(Game&)> before;
        bool ends;
    } cases[] = {
        {"armed", [](Game&) {}, true},
        {"appNoEnd", [](Game& g) { g.root->appNoEnd(); }, false},
        {"appNoEnd twice", [](Game& g) { g.root->appNoEnd(); g.root->appNoEnd(); }, false},
        {"tweetBtn", [](Game& g) { g.root->tweetBtn(); }, false},
        {"tweetBtn unavailable", [](Game& g) { g.sharing->available = false; g.root->tweetBtn(); }, true},
        {"appNoEnd then activate", [](Game& g) { g.root->appNoEnd(); g.rt->app().activate(); }, true},
        {"appNoEnd twice then activate", [](Game& g) { g.root->appNoEnd(); g.root->appNoEnd(); g.rt->app().activate(); }, true},
    };
    for (auto& c : cases) {
        Game g;
        g.runStartUp();
        c.before(g);
        g.rt->app().deactivate();
        EXPECT_EQ(g.rt->app().exitRequested(), c.ends) << c.name;
        EXPECT_LE(g.rt->app().activateHandlers(), 1) << c.name;
    }
}

TEST(GameRootAds, AFailureIsCountedAndAResetShowsTheBannerAgain) {
    Game g;
    g.runStartUp();
    g.ads->fail();
    EXPECT_EQ(g.root->adMobFailedLoad, 1);
    EXPECT_TRUE(g.rt->trace().contains("Ad failed to load."));
    // Emptied here so that the list below holds only the calls of the second start-up.
    g.ads->calls.clear();
    g.root->tweetText = "kept";
    g.root->gotoAndStop("setting");
    g.rt->store("MyData")->clear();
    // A data reset is played through by hand: the store is cleared and the same root object goes
    // back to init, so its fields live on while start-up runs again.
    g.root->gotoAndPlay("init");
    EXPECT_EQ(g.root->adMobFailedLoad, 1) << "a data reset keeps the failure count";
    EXPECT_EQ(g.root->tweetText, "kept");
    EXPECT_EQ(g.ads->calls, (std::vector<std::string>{"init " + BuildSettings::get().adUnitId, "show"}))
        << "with a failure counted the banner stays shown";
    ASSERT_TRUE(g.rt->runUntil([&] { return g.label() == "title"; }, 10000)) << "the splash leads to the title again";
}

TEST(GameRootGift, TheMailCarriesTheBestTotal) {
    const auto& s = BuildSettings::get();
    std::string tail = "\nCan you beat me?\n\n[ Play Android ]  >>  " + s.storeShortLink + "\n\n" + s.makerCredit + " " +
                       s.makerHomeUrl;
    Game g;
    g.runStartUp();
    g.root->giftBtn();
    ASSERT_EQ(g.sharing->mails.size(), 1u);
    // m points into the list of mails, and the next giftBtn adds to that list and may move its
    // elements, so the later check asks for back() afresh.
    auto& m = g.sharing->mails[0];
    EXPECT_EQ(m.subject, "Let's play Whisker Bop!!");
    EXPECT_EQ(m.recipients, "");
    EXPECT_FALSE(m.html);
    EXPECT_EQ(m.pictureName, "Whiskerbop");
    EXPECT_EQ(m.body, "My best score is 0 Mew!!" + tail);
    g.rt->store("MyData")->set("highScore1", 2500);
    g.root->giftBtn();
    EXPECT_EQ(g.sharing->mails.back().body, "My best score is 2,500 Mew!!" + tail);
    g.sharing->available = false;
    g.root->giftBtn();
    EXPECT_EQ(g.sharing->mails.size(), 2u) << "nothing is shared while sharing is unavailable";
}

TEST(GameRootUnlock, CatchUpRaisesFieldAndStoreTogether) {
    Game g;
    g.runStartUp();
    // The total is written after start-up, so only the explicit call can have raised the level:
    // 4500 takes it from 0 to 3.
    g.root->so->set("TotalScore", 4500);
    g.root->catchUpCosplayUnlock();
    EXPECT_EQ(g.root->cosplayUnlock, 3);
    EXPECT_EQ(g.root->so->get("cosplayUnlock"), 3);
}

TEST(UrlSharing, EncodesEveryPartAndNeverUsesAShell) {
    auto opener = std::make_shared<RecordingUrlOpener>();
    UrlSharingService s(opener, "https://share.example/?text=");
    s.composeMail("Let's play!", "", "a b\n&c", false, SharedPicture{});
    s.showTweetSheet("I just scored 1,234 #Tag");
    ASSERT_EQ(opener->opened.size(), 2u);
    // The line feed goes out as %0D%0A and the & as %26, since a bare & would start another field
    // of the mail address. In the tweet the # is encoded for a like reason: it would begin a
    // fragment and cut the text off.
    EXPECT_EQ(opener->opened[0], "mailto:?subject=Let%27s%20play%21&body=a%20b%0D%0A%26c");
    EXPECT_EQ(opener->opened[1], "https://share.example/?text=I%20just%20scored%201%2C234%20%23Tag");
}
