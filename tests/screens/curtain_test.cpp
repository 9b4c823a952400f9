/*
 * Checks the curtain that covers the stage while one screen replaces another: what its looks show,
 * how it slides and parks, and how it shuts out presses. showLook changes the look and fills it
 * from the store without moving the curtain; slideDown moves it, and in a normal change the
 * leaving screen starts both from its button press. The curtain belongs to the running game, so
 * each test opens the title and fetches it from there. The helpers read digits as frames, digit d
 * on frame d + 2 and frame 1 blank.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "root/game_root.h"
#include "screens/curtain.h"
#include "screens/menu_screen.h"
#include "screens/title.h"
#include "screens_fixture.h"

using namespace wb;
using wbtest::Game;

namespace {

// The frames of row r's four places (ones first) on the rankings look.
std::vector<int> rankingRow(BackTransitionMc_39& c, int r) {
    std::vector<int> frames;
    Clip* row = c.childByName("ranking" + std::to_string(r));
    // The score clips are numbered through all rows, four to a row: place 1 of row 3 is score9.
    for (int p = 1; p <= 4; ++p) frames.push_back(row->childByName("score" + std::to_string(4 * (r - 1) + p))->currentFrame());
    return frames;
}

std::vector<int> unlockDigits(BackTransitionMc_39& c) {
    std::vector<int> frames;
    Clip* panel = c.childByName("nextUnlockMc");
    for (int p = 1; p <= 5; ++p) frames.push_back(panel->childByName("nextUnlockScoreNum" + std::to_string(p))->currentFrame());
    return frames;
}

std::vector<bool> locksShown(BackTransitionMc_39& c) {
    std::vector<bool> shown;
    // The index in the list is the costume number, and true means that the lock is visible.
    for (auto& card : c.cosplayList) shown.push_back(card->childByName("iconLockMc")->visible);
    return shown;
}

}  // namespace

// The leaving screen's steps, in their order: look and sound at the press, then the slide, and
// in the instant it covers the stage: the screen's end frames, the park and the label.
TEST(Curtain, TheTransitionRunsItsStepsInOrder) {
    Game g;
    wbtest::openAt(g, "title");
    // Shared ownership is taken because the title leaves the root at the label change, and its
    // children's frames are read after that.
    auto title = std::dynamic_pointer_cast<Title_4>(g.root->screen()->shared_from_this());
    auto* curtain = wbtest::curtainOf(g);
    const double park = -curtain->height();
    ASSERT_DOUBLE_EQ(curtain->y, park);
    g.rt->sound().clearLog();

    double pressedAt = g.rt->nowMs();
    wbtest::pressOn(*g.rt, title->childByName("startBtn"));
    EXPECT_EQ(title->moveScene, "play");
    EXPECT_EQ(curtain->currentFrame(), 2) << "the look is on before the slide begins";
    EXPECT_DOUBLE_EQ(curtain->y, park) << "nothing moves in the press itself";
    EXPECT_EQ(wbtest::heard(*g.rt, "JumpSound"), 1);
    EXPECT_EQ(g.root->titleSwitch, 1);
    EXPECT_FALSE(title->childByName("startBtn")->hasPressHandlers());
    EXPECT_TRUE(pressesLocked(g.root.get()));

    g.rt->runFor(200);
    EXPECT_GT(curtain->y, park);
    EXPECT_LT(curtain->y, 0);
    EXPECT_EQ(g.label(), "title");

    // runUntil comes back in the step that changes the label, so the checks below see the curtain,
    // the lock and the title's end frames as that one step left them.
    ASSERT_TRUE(g.rt->runUntil([&] { return g.label() != "title"; }, 1000));
    EXPECT_NEAR(g.rt->nowMs() - pressedAt, 400, 62.5 + 1);
    EXPECT_EQ(g.label(), "play");
    EXPECT_DOUBLE_EQ(curtain->y, park) << "parked in the same step as the label change";
    EXPECT_EQ(curtain->currentFrame(), 2) << "the look is left in place";
    EXPECT_FALSE(pressesLocked(g.root.get()));
    EXPECT_EQ(title->currentFrame(), 2) << "the title is at its clean-up frame";
    EXPECT_EQ(title->parent(), nullptr);
    EXPECT_EQ(title->childByName("startBtn")->currentFrame(), 2);
    EXPECT_EQ(title->childByName("titleMc")->currentFrame(), 3);
    EXPECT_EQ(title->childByName("catFoodBtn")->currentFrame(), 4);
    EXPECT_EQ(title->childByName("titleStarMc")->currentFrame(), 51);
    EXPECT_EQ(title->childByName("targetMc")->childByName("targetMc")->currentFrame(), 6);
    // Three clips one inside the other bear the same name; the frame looked for is on the
    // innermost.
    Clip* inner = title->childByName("playerMc")->childByName("playerMc")->childByName("playerMc");
    EXPECT_EQ(inner->currentFrame(), 5);
}

TEST(Curtain, ALookIsFilledFromTheStoreTheInstantItIsShown) {
    Game g;
    auto so = g.rt->store("MyData");
    so->set("cosplayNum", 5);
    so->set("SoundOnOff", 1);
    so->set("EffectOnOff", 0);
    so->set("highScore1", 1234);
    so->set("highScore2", 870);
    so->set("highScore3", 12345);
    wbtest::openAt(g, "title");
    auto* c = wbtest::curtainOf(g);

    c->showLook("1");
    // Costumes count from 0 and frames from 1.
    EXPECT_EQ(c->childByName("playerMc")->currentFrame(), 6) << "costume 5";
    c->showLook("3");
    EXPECT_EQ(c->childByName("howToMoveMc")->currentFrame(), 2);
    c->showLook("7");
    EXPECT_EQ(c->childByName("soundOnOffBtn")->currentFrame(), 2) << "muted";
    EXPECT_EQ(c->childByName("effectOnOffBtn")->currentFrame(), 1) << "no scan lines";
    c->showLook("4");
    EXPECT_EQ(rankingRow(*c, 1), (std::vector<int>{6, 5, 4, 3})) << "1234";
    EXPECT_EQ(rankingRow(*c, 2), (std::vector<int>{2, 9, 10, 1})) << "870, the top place blank";
    EXPECT_EQ(rankingRow(*c, 3), (std::vector<int>{11, 11, 11, 11})) << "more than four digits show 9999";
    EXPECT_EQ(rankingRow(*c, 6), (std::vector<int>{2, 1, 1, 1})) << "an unset row shows a single 0";
    c->showLook("6");  // the title has stored its first-launch flag: one achievement
    Clip* board = c->childByName("achiBoardMc");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->childByName("iconAchi1")->currentFrame(), 2);
    EXPECT_EQ(board->childByName("unlockNum1")->currentFrame(), 3);
    EXPECT_EQ(board->childByName("unlockNum2")->currentFrame(), 1);
    EXPECT_DOUBLE_EQ(c->y, -c->height()) << "filling a look moves nothing";
    // Every look has the curtain's one size, so that parked it lies wholly above the stage.
    for (const char* look : {"1", "2", "3", "4", "5", "6", "7", "8", "9"}) {
        // Parked means y = -height. A look that reached below the common 490 would hang into the
        // stage from there.
        c->showLook(look);
        Rect b = c->contentBounds();
        EXPECT_DOUBLE_EQ(b.y, 0) << look;
        EXPECT_DOUBLE_EQ(b.h, 490) << look;
    }
}

// The curtain lives as long as the app: a look shown again must not keep digits of before.
TEST(Curtain, TheRankingsLookShowsZeroAfterADataReset) {
    Game g;
    auto so = g.rt->store("MyData");
    so->set("highScore1", 1234);
    wbtest::openAt(g, "title");
    auto* c = wbtest::curtainOf(g);
    c->showLook("4");
    ASSERT_EQ(rankingRow(*c, 1), (std::vector<int>{6, 5, 4, 3}));
    so->clear();
    // The curtain is already on this look, so the filling must not depend on a change of frame.
    c->showLook("4");
    EXPECT_EQ(rankingRow(*c, 1), (std::vector<int>{2, 1, 1, 1})) << "the look already shown is filled again";
    so->set("highScore1", 56);
    c->showLook("4");
    // The two higher places have to be blanked as part of the filling, since a digit strip leaves
    // them as they are: 56 straight after 1234 would otherwise read 1256.
    EXPECT_EQ(rankingRow(*c, 1), (std::vector<int>{8, 7, 1, 1}));
}

TEST(Curtain, TheCostumeLookRunsTheUnlockCatchUp) {
    // level and total are what the store holds on entry; the digits show the points still missing:
    // 2500 - 1000 = 1500, and 67500 - 60000 = 7500. Cards 0 to level are open, so level 1 gives 2
    // and level 14 gives 15, with 16 as the most. The worn costume may lie above the level, as 3
    // does at level 0.
    struct Case {
        const char* name;
        int level, total, worn;
        int levelAfter;
        std::vector<int> digits;  // places 1..5 of the panel; empty: the all-unlocked frame
        int unlockedCards;
    } cases[] = {
        {"1000 is enough for level 1", 0, 1000, 0, 1, {2, 2, 7, 3, 1}, 2},           // 1500
        {"999 is not", 0, 999, 3, 0, {3, 1, 1, 1, 1}, 1},                             // 1
        {"a stored 15 becomes 16", 15, 0, 15, 16, {}, 16},
        {"67500 climbs all the way", 0, 67500, 7, 16, {}, 16},
        {"level 14 short of 67500", 14, 60000, 2, 14, {2, 2, 7, 9, 1}, 15},          // 7500
    };
    for (auto& k : cases) {
        Game g;
        auto so = g.rt->store("MyData");
        so->set("cosplayUnlock", k.level);
        so->set("cosplayNum", k.worn);
        so->set("TotalScore", k.total);
        wbtest::openAt(g, "title");
        auto* c = wbtest::curtainOf(g);
        c->showLook("5");
        EXPECT_EQ(g.root->cosplayUnlock, k.levelAfter) << k.name;
        EXPECT_EQ(so->get("cosplayUnlock"), k.levelAfter) << k.name;
        ASSERT_EQ(c->cosplayList.size(), 16u) << k.name;
        std::vector<bool> expected(16, false);
        for (int n = k.unlockedCards; n < 16; ++n) expected[static_cast<size_t>(n)] = true;
        EXPECT_EQ(locksShown(*c), expected) << k.name;
        Clip* panel = c->childByName("nextUnlockMc");
        if (k.digits.empty()) {
            EXPECT_EQ(panel->currentFrame(), 2) << k.name;
        } else {
            EXPECT_EQ(panel->currentFrame(), 1) << k.name;
            EXPECT_EQ(unlockDigits(*c), k.digits) << k.name;
        }
        // The strip moves left by 328 for each costume so that the worn card stands at 262:
        // costume 3 gives 262 - 984 = -722.
        EXPECT_DOUBLE_EQ(c->childByName("cosplayListMc")->x, 262 - 328.0 * k.worn) << k.name;
        EXPECT_EQ(c->cosplayList[static_cast<size_t>(k.worn)]->currentFrame(), 2) << k.name;
        EXPECT_EQ(c->childByName("iconArrowBtnL")->visible, k.worn != 0) << k.name;
        EXPECT_EQ(c->childByName("iconArrowBtnR")->visible, k.worn != 15) << k.name;
        // Shown again: sixteen fresh cards, and only these.
        c->showLook("5");
        EXPECT_EQ(c->childByName("cosplayListMc")->numChildren(), 16) << k.name;
        g.rt->runFor(70);
        // Fetched anew, as the second showLook replaced the cards; the wait before lets the new
        // ones do their set-up, which puts the costume on.
        auto* card = c->cosplayList[static_cast<size_t>(k.worn)].get();
        EXPECT_EQ(card->childByName("costumeMc")->currentFrame(), k.worn + 1) << k.name << ": the card wears its costume";
    }
}

// No screen takes a press while the curtain is away from its park, whoever moved it.
TEST(Curtain, APressDuringTheSlideDoesNothing) {
    Game g;
    wbtest::openAt(g, "title");
    auto* title = g.root->screen();
    auto* c = wbtest::curtainOf(g);

    wbtest::pressOn(*g.rt, title->childByName("startBtn"));
    g.rt->runFor(130);
    // Makes sure that the presses below really fall into the slide.
    ASSERT_TRUE(c->away());
    for (const char* b : {"howToBtn", "infoBtn", "moreBtn", "settingBtn"}) wbtest::pressOn(*g.rt, title->childByName(b));
    ASSERT_TRUE(g.rt->runUntil([&] { return g.label() != "title"; }, 1000));
    EXPECT_EQ(g.label(), "play");

    // A slide that the screen did not start locks its armed buttons just the same.
    Game h;
    wbtest::openAt(h, "title");
    auto* c2 = wbtest::curtainOf(h);
    // No screen has been told to leave here, so the curtain itself has to end this slide and lift
    // the lock.
    c2->slideDown(Callback());
    h.rt->sound().clearLog();
    wbtest::pressOn(*h.rt, h.root->screen()->childByName("cosplayBtn"));
    EXPECT_EQ(wbtest::heard(*h.rt, "JumpSound"), 0);
    EXPECT_EQ(static_cast<Title_4*>(h.root->screen())->moveScene, "");
    h.rt->runFor(500);
    EXPECT_FALSE(c2->away()) << "a slide whose screen cannot finish it parks the curtain itself";
    EXPECT_DOUBLE_EQ(c2->y, -c2->height());
    // The same button works now: the lock only held presses back and did not take the handlers
    // off.
    wbtest::pressOn(*h.rt, h.root->screen()->childByName("cosplayBtn"));
    EXPECT_EQ(static_cast<Title_4*>(h.root->screen())->moveScene, "cosplay");
}
