/*
 * Drives the title screen on a virtual clock and checks where its pieces stand, what is heard and
 * which label comes next. Each test builds its own Game, so the store, the root's titleSwitch and
 * the recorded services start afresh. The number handed to openAt decides the course: with 0 the
 * pieces travel in and the voice speaks, with 1 they stand at their places from the start. Waiting
 * times are therefore part of the checks, and a change to the entrance's length touches several
 * tests.
 */
#include <gtest/gtest.h>

#include <string>

#include "root/build_settings.h"
#include "root/game_root.h"
#include "screens/title.h"
#include "screens_fixture.h"

using namespace wb;
using wbtest::Game;

namespace {
// Null when the root's current screen is not a Title_4. Call it again after a change of label,
// since a pointer kept from before belongs to the earlier screen.
Title_4* titleOf(Game& g) { return dynamic_cast<Title_4*>(g.root->screen()); }
}  // namespace

TEST(Title, AFreshStoreShowsTheBadgeOnceAndTheEntrance) {
    Game g;
    wbtest::openAt(g, "title", 0);
    // Taken once the title is open, so the badge's times below leave out the start-up.
    const double shown = g.rt->nowMs();
    Title_4* t = titleOf(g);
    ASSERT_NE(t, nullptr);
    auto so = g.rt->store("MyData");
    EXPECT_EQ(so->get("ThanksForPlaying"), 1) << "stored before the badge rises";
    // Nothing here reassigns this reference, yet the wait below ends when it turns empty: it
    // follows the clip's life, where a plain pointer would dangle.
    Ref<Clip> badge = t->thanksForPlayingMc;
    ASSERT_TRUE(badge);
    EXPECT_DOUBLE_EQ(badge->y, 480);
    // The pieces wait off the stage.
    EXPECT_DOUBLE_EQ(t->childByName("startBtn")->x, 800);
    EXPECT_DOUBLE_EQ(t->childByName("scoreBtn")->x, 824);
    // For a clip centred on its x this is the right edge, so the figure is wholly left of the
    // stage, with half a pixel allowed.
    EXPECT_LE(t->childByName("playerMc")->x + t->childByName("playerMc")->width() / 2, 0.5);
    EXPECT_LT(t->childByName("cosplayBtn")->y, 0);
    EXPECT_LT(t->childByName("moreBtn")->x, 0);

    g.rt->runFor(1500);
    EXPECT_DOUBLE_EQ(t->childByName("startBtn")->x, 425);
    EXPECT_DOUBLE_EQ(t->childByName("howToBtn")->x, 443);
    EXPECT_DOUBLE_EQ(t->childByName("scoreBtn")->x, 461);
    EXPECT_DOUBLE_EQ(t->childByName("playerMc")->x, 84);
    EXPECT_DOUBLE_EQ(t->childByName("targetMc")->y, 0);
    for (const char* b : {"cosplayBtn", "settingBtn", "infoBtn"}) EXPECT_DOUBLE_EQ(t->childByName(b)->y, 51) << b;
    EXPECT_DOUBLE_EQ(t->childByName("moreBtn")->x, 51);
    EXPECT_EQ(t->childByName("playerMc")->currentFrame(), 2) << "at rest after the walk-in";
    EXPECT_EQ(t->childByName("targetMc")->currentFrame(), 2);
    EXPECT_EQ(wbtest::heard(*g.rt, "WhiskerbopSound"), 1) << "the title voice";

    g.rt->runFor(600);  // 2.1 s: the badge has risen
    EXPECT_DOUBLE_EQ(badge->y, 480 - badge->height());
    ASSERT_TRUE(g.rt->runUntil([&] { return !badge; }, 3000));
    EXPECT_GE(g.rt->nowMs() - shown, 4300) << "gone after the 4 s sink";
    // Two frames of 62.5 ms give 4425 ms at the latest. The wait above starts at 2100 ms and may
    // last until 5100, so it cannot cut this range short.
    EXPECT_LE(g.rt->nowMs() - shown, 4300 + 2 * 62.5) << "at the frame event after it";

    // The next title of this store shows no badge.
    g.root->gotoAndStop("howto");
    // The detour through another label makes the root build a new title, which finds the stored 1.
    g.root->gotoAndStop("title");
    EXPECT_FALSE(titleOf(g)->thanksForPlayingMc);
}

TEST(Title, WithTheSwitchSetNothingMovesAndNoVoiceSpeaks) {
    Game g;
    wbtest::openAt(g, "title", 1);
    Title_4* t = titleOf(g);
    EXPECT_EQ(t->childByName("playerMc")->currentFrame(), 2);
    EXPECT_EQ(t->childByName("targetMc")->currentFrame(), 2);
    const char* pieces[] = {"startBtn", "howToBtn", "scoreBtn", "cosplayBtn", "settingBtn", "infoBtn", "moreBtn", "playerMc", "targetMc"};
    std::vector<std::pair<double, double>> at;
    for (auto* p : pieces) at.push_back({t->childByName(p)->x, t->childByName(p)->y});
    EXPECT_DOUBLE_EQ(at[0].first, 425) << "the layout place is where the entrance ends";
    // Longer than the 1.5 s after which the entrance has ended in the test above, so any movement
    // would show.
    g.rt->runFor(2000);
    for (size_t i = 0; i < at.size(); ++i) {
        EXPECT_DOUBLE_EQ(t->childByName(pieces[i])->x, at[i].first) << pieces[i];
        EXPECT_DOUBLE_EQ(t->childByName(pieces[i])->y, at[i].second) << pieces[i];
    }
    EXPECT_EQ(wbtest::heard(*g.rt, "WhiskerbopSound"), 0);
    EXPECT_EQ(t->childByName("titleMc")->currentFrame(), 1);
}

TEST(Title, TheFigureWearsTheCostume) {
    Game g;
    g.rt->store("MyData")->set("cosplayNum", 9);
    wbtest::openAt(g, "title", 0);
    g.rt->runFor(100);
    Clip* body = titleOf(g)->childByName("playerMc")->childByName("playerMc");
    // Frames count from 1, so the stored 9 shows as frame 10.
    EXPECT_EQ(body->currentFrame(), 10) << "dressed already while it walks in";
    EXPECT_EQ(body->childByName("playerMc")->childByName("costumeMc")->currentFrame(), 10);
}

TEST(Title, EachButtonLeavesForItsLabelThroughItsLook) {
    struct Case {
        const char* button;
        const char* label;
        int look;
        bool kicked;
    } cases[] = {{"startBtn", "play", 2, true},     {"howToBtn", "howto", 3, true},   {"scoreBtn", "score", 4, true},
                 {"cosplayBtn", "cosplay", 5, false}, {"settingBtn", "setting", 7, false}, {"infoBtn", "info", 8, false}};
    for (auto& k : cases) {
        Game g;
        wbtest::openAt(g, "title", 0);
        // Without this wait a rotation left from the entrance could pass for the kick of the
        // press.
        g.rt->runFor(2000);  // the entrance and its kicks are over
        Title_4* t = titleOf(g);
        Clip* b = t->childByName(k.button);
        wbtest::pressOn(*g.rt, b);
        EXPECT_EQ(std::abs(b->rotation()) > 1, k.kicked) << k.button;
        EXPECT_EQ(wbtest::curtainOf(g)->currentFrame(), k.look) << k.button;
        EXPECT_EQ(g.root->titleSwitch, 1) << k.button;
        ASSERT_TRUE(g.rt->runUntil([&] { return g.label() != "title"; }, 1000)) << k.button;
        EXPECT_EQ(g.label(), k.label) << k.button;
    }
}

TEST(Title, LeavingCutsTheTitleVoiceOff) {
    Game g;
    wbtest::openAt(g, "title", 0);
    g.rt->runFor(600);
    auto* logo = titleOf(g)->child<TitleMc_30>("titleMc");
    // Makes sure the voice is still speaking, or the last check would prove nothing.
    ASSERT_TRUE(logo->whiskerbopSound_channel.playing());
    // Called directly with no frame run afterwards, so the handler itself must stop the voice.
    titleOf(g)->startBtnDown();
    EXPECT_FALSE(logo->whiskerbopSound_channel.playing());
}

TEST(Title, TheMoreAppsDialogOpensThePageOnlyOnYes) {
    struct Case {
        const char* answer;
        bool opens;
    } cases[] = {{"-1", true}, {"-2", false}, {"-3", false}, {"", false}, {"yes", false}};
    for (auto& k : cases) {
        Game g;
        wbtest::BridgeFake bridge(*g.rt);
        // With the switch set the button is on the stage at once and can be pressed.
        wbtest::openAt(g, "title", 1);
        auto opener = std::dynamic_pointer_cast<RecordingUrlOpener>(g.rt->platform().urlOpener);
        wbtest::pressOn(*g.rt, titleOf(g)->childByName("moreBtn"));
        EXPECT_EQ(bridge.lastDialog(), "2||Get More Apps?|Yes|No|");
        bridge.answer(k.answer);
        // Just over one frame of 62.5 ms, so a frame event follows the answer.
        g.rt->runFor(70);
        EXPECT_EQ(opener->opened.size(), k.opens ? 1u : 0u) << k.answer;
        EXPECT_EQ(g.root->exitArmed(), !k.opens) << "the exit is suspended before the browser opens: " << k.answer;
        if (k.opens) {
            EXPECT_EQ(opener->opened[0], BuildSettings::get().moreAppsUrl);
        }
    }
}

TEST(Title, AnAnswerOnceTheTitleIsLeavingOrGoneDoesNothing) {
    for (bool gone : {false, true}) {
        Game g;
        wbtest::BridgeFake bridge(*g.rt);
        wbtest::openAt(g, "title", 1);
        auto opener = std::dynamic_pointer_cast<RecordingUrlOpener>(g.rt->platform().urlOpener);
        titleOf(g)->moreBtnDown();
        // The dialog is still open when the curtain starts, so its answer arrives late in both
        // cases.
        titleOf(g)->settingBtnDown();
        if (gone) {
            ASSERT_TRUE(g.rt->runUntil([&] { return g.label() == "setting"; }, 1000));
        } else {
            g.rt->runFor(100);
        }
        bridge.answer("-1");
        g.rt->runFor(70);
        EXPECT_TRUE(opener->opened.empty()) << (gone ? "gone" : "leaving");
        EXPECT_TRUE(g.root->exitArmed()) << (gone ? "gone" : "leaving");
    }
}
