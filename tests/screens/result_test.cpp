/*
 * Follows the end of a game: the score and combo are put on the root, the result screen opens and
 * writes the records, then it counts up, awards medals, may announce a costume and finally brings
 * in its buttons. Most tests open the screen through one helper that keeps this order, and wait
 * for the buttons where they need them. Outcomes are read from the store, from the frames of child
 * clips and from recorders for sounds, ads, tweets, mails and web requests. The rules for medals,
 * the top eight and the tweet text are also called directly with tables of values.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "root/build_settings.h"
#include "root/game_root.h"
#include "screens/records.h"
#include "screens/result.h"
#include "screens/title.h"
#include "screens_fixture.h"
#include "support/memory_store_file.h"

#include <climits>
#include <nlohmann/json.hpp>

using namespace wb;
using wbtest::Game;

namespace {

// Null while another screen is shown; untilButtons relies on this and keeps waiting.
Result_106* resultOf(Game& g) { return dynamic_cast<Result_106*>(g.root->screen()); }

// A game that ends with `score` and `combo` on a store prepared by `keys`.
Result_106* openResult(Game& g, int score, int combo, const std::map<std::string, int>& keys = {}) {
    // The order matters: the keys are stored before start-up, and the score and combo are set
    // before the jump to "result", because the screen uses them as it opens. Callers check the
    // records straight after this returns.
    auto so = g.rt->store("MyData");
    for (auto& [k, v] : keys) so->set(k, v);
    g.runStartUp();
    g.root->resultScore = score;
    g.root->maxCombo = combo;
    g.root->gotoAndStop("result");
    return resultOf(g);
}

bool badgeShown(Result_106* r, const char* panel) { return r->childByName(panel)->childByName("newMc")->visible; }

// Copied into a vector so that it compares directly with the expected lists in the test tables.
std::vector<int> table(Game& g) {
    auto t = readTopEight(*g.rt->store("MyData"));
    return std::vector<int>(t.begin(), t.end());
}

// Runs until the buttons are armed and in place.
bool untilButtons(Game& g) {
    // 800 is the resting place of the play button, so true means that the slide has ended, not
    // just begun.
    return g.rt->runUntil([&] { return resultOf(g) && resultOf(g)->childByName("playBtn")->x == 800; }, 15000);
}

}  // namespace

TEST(ResultRecords, EachGameWritesTheRecordsAndTheBadgesTellTheNewOnes) {
    // The total of a game is score plus combo, and TotalScore adds up over games: 350 + 20 = 370
    // on top of 500 gives 870. Equalling a best earns the badge again, but a 0 never does, even
    // where the stored best is 0 as well. A repeated total of 370 is added to TotalScore, making
    // 740, yet is listed once in the table.
    struct Case {
        const char* name;
        std::map<std::string, int> before;
        int score, combo;
        bool badges[3];  // score, combo, total
        int bestScore, bestCombo, totalScore;
        std::vector<int> table;
    } cases[] = {
        {"first game", {}, 350, 20, {true, true, true}, 350, 20, 370, {370, 0, 0, 0, 0, 0, 0, 0}},
        {"a total of 0", {{"BestScore", 10}, {"TotalScore", 500}, {"highScore1", 500}}, 0, 0, {false, false, false}, 10, 0, 500,
         {500, 0, 0, 0, 0, 0, 0, 0}},
        {"a tie shows the badges", {{"BestScore", 350}, {"BestCombo", 20}, {"highScore1", 370}, {"TotalScore", 370}}, 350, 20,
         {true, true, true}, 350, 20, 740, {370, 0, 0, 0, 0, 0, 0, 0}},
        {"below the bests", {{"BestScore", 400}, {"BestCombo", 30}, {"highScore1", 500}, {"TotalScore", 500}}, 350, 20,
         {false, false, false}, 400, 30, 870, {500, 370, 0, 0, 0, 0, 0, 0}},
    };
    for (auto& k : cases) {
        Game g;
        Result_106* r = openResult(g, k.score, k.combo, k.before);
        ASSERT_NE(r, nullptr) << k.name;
        auto so = g.rt->store("MyData");
        EXPECT_EQ(badgeShown(r, "scoreMc"), k.badges[0]) << k.name;
        EXPECT_EQ(badgeShown(r, "comboMc"), k.badges[1]) << k.name;
        EXPECT_EQ(badgeShown(r, "totalScoreMc"), k.badges[2]) << k.name;
        EXPECT_EQ(so->get("BestScore"), k.bestScore) << k.name;
        EXPECT_EQ(so->get("BestCombo"), k.bestCombo) << k.name;
        EXPECT_EQ(so->get("TotalScore"), k.totalScore) << k.name;
        EXPECT_EQ(table(g), k.table) << k.name;
    }
}

TEST(ResultRecords, ThePanelsShowTheGameAndTheBests) {
    Game g;
    Result_106* r = openResult(g, 350, 20, {{"BestScore", 1234}, {"highScore1", 2000}});
    // Reads a number back from its digit clips, highest place first. Frame 1 is an empty place and
    // frame n + 2 shows digit n, so 350 in five places stands on frames 1, 1, 5, 7, 2 and reads
    // "__350".
    auto digits = [&](const char* panel, const std::string& prefix, int places) {
        std::string s;
        for (int p = places; p >= 1; --p) {
            int f = r->childByName(panel)->childByName(prefix + std::to_string(p))->currentFrame();
            s += f == 1 ? "_" : std::to_string(f - 2);
        }
        return s;
    };
    EXPECT_EQ(digits("scoreMc", "score", 5), "__350");
    // The stored best of 1234 beats the 350 just scored and stays; likewise the best total stays
    // 2000 against 370.
    EXPECT_EQ(digits("scoreMc", "bestScore", 6), "__1234");
    EXPECT_EQ(digits("comboMc", "maxCombo", 4), "__20");
    EXPECT_EQ(digits("totalScoreMc", "totalScore", 5), "__370");
    EXPECT_EQ(digits("totalScoreMc", "bestTotalScore", 6), "__2000");
}

TEST(ResultRecords, TheTopEightListsEachTotalOnce) {
    // A new total pushes the lower ones down and the eighth falls off: 350 goes between 400 and
    // 300, while 121 takes the place of 120 at the end. A total already in the list changes
    // nothing but the order, and 0 matches the empty places.
    struct Case {
        const char* name;
        TopEight before;
        int total;
        TopEight after;
    } cases[] = {
        {"a total already listed", {500, 400, 300, 0, 0, 0, 0, 0}, 400, {500, 400, 300, 0, 0, 0, 0, 0}},
        {"a total that enters", {500, 400, 300, 0, 0, 0, 0, 0}, 350, {500, 400, 350, 300, 0, 0, 0, 0}},
        {"below a full table", {900, 800, 700, 600, 500, 400, 300, 120}, 100, {900, 800, 700, 600, 500, 400, 300, 120}},
        {"the lowest is replaced", {900, 800, 700, 600, 500, 400, 300, 120}, 121, {900, 800, 700, 600, 500, 400, 300, 121}},
        {"0 counts as listed", {500, 0, 0, 0, 0, 0, 0, 0}, 0, {500, 0, 0, 0, 0, 0, 0, 0}},
        {"an unsorted store is sorted", {100, 300, 200, 0, 0, 0, 0, 0}, 300, {300, 200, 100, 0, 0, 0, 0, 0}},
    };
    for (auto& k : cases) EXPECT_EQ(withTotal(k.before, k.total), k.after) << k.name;
}

TEST(ResultMedal, TheThresholdsAndTheChimes) {
    // Both sides of each threshold are tried: 299 gives one medal and 300 gives two. From 1200 on
    // it stays at five.
    struct Case {
        int total, medals;
    } cases[] = {{0, 0}, {1, 1}, {299, 1}, {300, 2}, {599, 2}, {600, 3}, {899, 3}, {900, 4}, {1199, 4}, {1200, 5}, {99999, 5}};
    for (auto& k : cases) EXPECT_EQ(medalsFor(k.total), k.medals) << k.total;

    // The two extremes: no medal and no chime, then all five.
    for (int total : {0, 1200}) {
        Game g;
        // With 15 costumes announced there is none left, so no card comes into the sequence.
        Result_106* r = openResult(g, total, 0, {{"NewCosplayUnlocked", 15}});
        double start = g.rt->nowMs();
        auto* medal = r->child<MedalMc_118>("medalMc");
        ASSERT_TRUE(g.rt->runUntil([&] { return r->currentFrame() >= 2; }, 8000)) << total;
        g.rt->runFor(250);  // the count-up's last tick falls due as the screen moves on
        int medals = medalsFor(total);
        // No medal rests on frame 3, and five medals on frame 8.
        EXPECT_EQ(medal->currentFrame(), 3 + medals) << total;
        EXPECT_DOUBLE_EQ(medal->y, 0);
        std::vector<double> chimes;
        // The log keeps microseconds; the times are turned into milliseconds since the screen
        // opened. Only names that begin with "KirariSound" count.
        for (auto& p : g.rt->sound().played())
            if (p.symbol.rfind("KirariSound", 0) == 0) chimes.push_back(p.timeUs / 1000.0 - start);
        ASSERT_EQ(static_cast<int>(chimes.size()), medals) << total;
        for (size_t i = 1; i < chimes.size(); ++i) EXPECT_NEAR(chimes[i] - chimes[i - 1], 198, 0.5);
        if (!chimes.empty()) {
            // The expected time is 4500 + 800 + 396 = 5696 ms, with a tolerance of about one frame
            // event of 62.5 ms.
            EXPECT_NEAR(chimes[0], 4500 + 800 + 2 * 198, 63) << "the first medal on the count-up's second tick";
        }
    }
}

TEST(ResultCostume, OneAnnouncementAGame) {
    Game g;
    // The game adds 1600 + 100 to the stored 900, which crosses two thresholds at once; still,
    // only the first costume may be announced.
    Result_106* r = openResult(g, 1600, 100, {{"TotalScore", 900}});
    auto so = g.rt->store("MyData");
    ASSERT_EQ(so->get("TotalScore"), 2600) << "past the thresholds of 1000 and 2500";
    ASSERT_TRUE(g.rt->runUntil([&] { return so->get("NewCosplayUnlocked") > 0; }, 8000));
    EXPECT_EQ(so->get("NewCosplayUnlocked"), 1);
    EXPECT_EQ(g.root->cosplayUnlock, 0) << "the unlock level is not the announcement's";
    // The announcement is stored first and the costume is put on later, so the two need separate
    // waits.
    ASSERT_TRUE(g.rt->runUntil([&] { return g.root->cosplayNum == 1; }, 2000)) << "worn once the card has risen";
    EXPECT_EQ(so->get("cosplayNum"), 1);
    EXPECT_EQ(r->childByName("playerMc")->childByName("playerMc")->currentFrame(), 2);
    ASSERT_TRUE(untilButtons(g));
    EXPECT_EQ(so->get("NewCosplayUnlocked"), 1) << "only one a game";
    int shown = 0;
    // The comparison adds 1 for each announcement card still among the children.
    for (int i = 0; i < r->numChildren(); ++i) shown += r->childAt(i)->symbolName() == "NewCosplayUnlockedMc";
    EXPECT_EQ(shown, 0) << "the card has gone";

    // The next game announces the next costume whatever its total.
    Game h;
    // The running total becomes 2605, past both thresholds with one costume announced so far, so
    // the second one is due although this game scored only 5.
    openResult(h, 5, 0, {{"TotalScore", 2600}, {"NewCosplayUnlocked", 1}});
    ASSERT_TRUE(untilButtons(h));
    EXPECT_EQ(h.rt->store("MyData")->get("NewCosplayUnlocked"), 2);
    EXPECT_EQ(h.root->cosplayNum, 2);
}

TEST(ResultCostume, NothingPastFifteenAndTheButtonsCome0Point6SecondsAfterTheCountUp) {
    Game g;
    Result_106* r = openResult(g, 900, 0, {{"TotalScore", 99999}, {"NewCosplayUnlocked", 15}});
    ASSERT_TRUE(g.rt->runUntil([&] { return r->currentFrame() >= 2; }, 8000));
    double countUpEnd = g.rt->nowMs();
    // Catches the first moment the button is nearer than its own width to its resting place, that
    // is, the start of the slide; untilButtons would report its end.
    ASSERT_TRUE(g.rt->runUntil([&] { return r->childByName("playBtn")->x < 800 + r->childByName("playBtn")->width(); }, 3000));
    // Never early, and at most two frame events late: between 600 and 725 ms.
    EXPECT_GE(g.rt->nowMs() - countUpEnd, 600);
    EXPECT_LE(g.rt->nowMs() - countUpEnd, 600 + 2 * 62.5) << "two timed steps, each at a frame event";
    EXPECT_EQ(g.rt->store("MyData")->get("NewCosplayUnlocked"), 15);
}

// Hand-edited values far out of range: every key is read within its range, so the result screen,
// its announcement and the costume screen run as for the nearest sound value.
TEST(ResultStore, ValuesOutOfRangeAreReadWithinTheirRanges) {
    // The combo is 0, so the score is the game's total. A TotalScore far below zero counts as 0,
    // and 0 + 1500 passes 1000, so costume 1 is announced and worn. An announced count of 99 is
    // read as 15, which leaves nothing to announce, and the worn costume of -40 becomes 0. A worn
    // costume of 1000 becomes 15.
    struct Case {
        const char* file;
        int score;
        int announced, worn, total;
    } cases[] = {
        {R"({"NewCosplayUnlocked": -2})", 0, 0, 0, 0},
        {R"({"TotalScore": -2147483648})", 1500, 1, 1, 1500},
        {R"({"TotalScore": -2147483648, "NewCosplayUnlocked": 99, "cosplayNum": -40})", 80000, 15, 0, 80000},
        {R"({"cosplayNum": 1000, "cosplayUnlock": -7})", 0, 0, 15, 0},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.file);
        Game g(7, false);
        auto disk = std::make_shared<wbtest::MemoryDisk>();
        disk->exists = true;
        disk->text = k.file;
        // This has to come before startRoot, so that the game starts on the prepared text. Each
        // store file shares the one disk object, which the test keeps as well.
        g.rt->setStoreFiles([disk](const std::string&) { return std::make_unique<wbtest::MemoryStoreFile>(disk); });
        g.startRoot();
        Result_106* r = openResult(g, k.score, 0);
        ASSERT_NE(r, nullptr);
        ASSERT_NO_THROW(ASSERT_TRUE(untilButtons(g)));
        auto so = g.rt->store("MyData");
        EXPECT_EQ(so->get("NewCosplayUnlocked"), k.announced);
        EXPECT_EQ(so->get("cosplayNum"), k.worn);
        EXPECT_EQ(so->get("TotalScore"), k.total);
        EXPECT_EQ(r->childByName("playerMc")->childByName("playerMc")->currentFrame(), k.worn + 1);
        // The costume screen works from the same stored values, so it must open and run on them
        // without throwing too.
        g.root->gotoAndStop("cosplay");
        ASSERT_NO_THROW(g.rt->runFor(2000));
        EXPECT_EQ(g.label(), "cosplay");
        EXPECT_GE(g.root->cosplayUnlock, 0);
        EXPECT_LE(g.root->cosplayUnlock, 16);
    }
}

// The end of a game is one replacement of the store: whichever write the disk fails at (as if
// the game were killed there), the file holds either every old record or every new one.
TEST(ResultStore, AFailureAtAnyWriteLeavesTheOldRecordsOrTheNewOnesNeverAMix) {
    const nlohmann::json before = {{"BestScore", 100}, {"BestCombo", 5}, {"TotalScore", 500}, {"highScore1", 105}};
    // Both maps hold the same keys, so whole maps can be compared below. highScore2 is not in the
    // file at first and is read as 0.
    const std::map<std::string, int> oldRecords = {{"BestScore", 100}, {"BestCombo", 5}, {"TotalScore", 500},
                                                   {"highScore1", 105}, {"highScore2", 0}};
    // 350 and 20 beat the old bests, 500 + 370 makes 870, and the total of 370 moves the old 105
    // to second place.
    const std::map<std::string, int> newRecords = {{"BestScore", 350}, {"BestCombo", 20}, {"TotalScore", 870},
                                                   {"highScore1", 370}, {"highScore2", 105}};
    int sawOld = 0, sawNew = 0;
    // The first k writes succeed and the later ones fail. Each k gets its own game and disk, so no
    // failure carries over into the next round.
    for (int k = 0; k <= 12; ++k) {
        SCOPED_TRACE("the writes after the first " + std::to_string(k) + " fail");
        Game g(7, false);
        auto disk = std::make_shared<wbtest::MemoryDisk>();
        disk->exists = true;
        disk->text = before.dump();
        disk->writesBeforeFailure = k;
        g.rt->setStoreFiles([disk](const std::string&) { return std::make_unique<wbtest::MemoryStoreFile>(disk); });
        g.startRoot();
        ASSERT_NE(openResult(g, 350, 20), nullptr);
        g.rt->runFor(0);
        // A half-written file would not parse, and the exception would fail the test as well.
        auto j = nlohmann::json::parse(disk->text);
        std::map<std::string, int> onDisk;
        for (auto& [key, v] : oldRecords) onDisk[key] = j.value(key, 0);
        if (onDisk == oldRecords) ++sawOld;
        else if (onDisk == newRecords) ++sawNew;
        else ADD_FAILURE() << "a mix of old and new records: " << j.dump();
    }
    // Both outcomes must turn up; otherwise the range of k would have missed the point where the
    // new records replace the old, and the loop would prove little.
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);
}

TEST(ResultShare, TheTweetText) {
    const std::string link = BuildSettings::get().storeShortLink;
    EXPECT_EQ(tweetTextFor(999, link), "I just scored 999 Mew in #Whiskerbop!! ( Free Android Game ) " + link);
    EXPECT_EQ(tweetTextFor(1234, link), "I just scored 1,234 Mew in #Whiskerbop!! ( Free Android Game ) " + link);

    Game g;
    // The tweet carries the game's total, 1200 + 34 = 1234, not the score alone.
    Result_106* r = openResult(g, 1200, 34);
    g.rt->runFor(4000);  // the total panel is in; the tweet button works from the set-up on
    wbtest::pressOn(*g.rt, r->childByName("totalScoreMc")->childByName("iconTwitterBtn"));
    ASSERT_EQ(g.sharing->tweets.size(), 1u);
    EXPECT_EQ(g.sharing->tweets[0], tweetTextFor(1234, link));
    EXPECT_EQ(g.root->tweetText, tweetTextFor(1234, link));
}

TEST(ResultButtons, TheBannerShowsWithTheButtonsWhileNoFailureIsCounted) {
    for (int failures : {0, 1}) {
        Game g;
        g.runStartUp();
        // The count has to be set between start-up and the result screen, which is why openResult
        // is not used here. A single counted failure is enough to keep the banner from being
        // shown, and then it is not hidden on leaving either.
        g.root->adMobFailedLoad = failures;
        // Drops the ad calls made during start-up, so that the list holds only what the result
        // screen asks for.
        g.ads->calls.clear();
        g.root->resultScore = 10;
        g.root->gotoAndStop("result");
        ASSERT_TRUE(untilButtons(g));
        using Calls = std::vector<std::string>;
        EXPECT_EQ(g.ads->calls, failures ? Calls{} : Calls{"visible"}) << failures;
        wbtest::pressOn(*g.rt, resultOf(g)->childByName("iconArrowBtn"));
        EXPECT_EQ(g.ads->calls, failures ? Calls{} : Calls({"visible", "hidden"})) << failures;
    }
}

TEST(ResultButtons, BackAndPlayAgainLeaveThroughTheCurtain) {
    struct Case {
        const char* button;
        const char* label;
        int look;
    } cases[] = {{"iconArrowBtn", "title", 1}, {"playBtn", "play", 2}};
    for (auto& k : cases) {
        Game g;
        Result_106* r = openResult(g, 100, 2);
        // Keeps the screen alive after the game has left it; the checks on its last frames would
        // otherwise read a destroyed object.
        auto keep = r->shared_from_this();
        // Set to 0 first, so that the 1 found after the press is known to come from leaving the
        // screen.
        g.root->titleSwitch = 0;
        ASSERT_TRUE(untilButtons(g));
        wbtest::pressOn(*g.rt, r->childByName(k.button));
        EXPECT_EQ(wbtest::curtainOf(g)->currentFrame(), k.look) << k.button;
        EXPECT_EQ(g.root->titleSwitch, 1) << k.button;
        wbtest::pressOn(*g.rt, r->childByName("totalScoreMc")->childByName("iconTwitterBtn"));
        EXPECT_TRUE(g.sharing->tweets.empty()) << "every button goes in the transition step";
        ASSERT_TRUE(g.rt->runUntil([&] { return g.label() != "result"; }, 1000)) << k.button;
        EXPECT_EQ(g.label(), k.label);
        // The clean-up moves the nested clips to closing frames of their own too, and each is
        // checked because each stops by itself.
        EXPECT_EQ(r->currentFrame(), 6) << "the result's clean-up frame";
        EXPECT_EQ(r->childByName("medalMc")->currentFrame(), 9);
        EXPECT_EQ(r->childByName("backMc")->currentFrame(), 4);
        EXPECT_EQ(r->childByName("scoreMc")->childByName("newMc")->currentFrame(), 4);
        EXPECT_EQ(r->childByName("targetMc")->currentFrame(), 6);
        EXPECT_EQ(r->childByName("playerMc")->currentFrame(), 2);
        EXPECT_EQ(r->childByName("totalScoreMc")->childByName("totalScoreMc")->currentFrame(), 7);
        // 100 ms is enough for one more frame event, which comes every 62.5 ms.
        g.rt->runFor(100);
        EXPECT_EQ(r->miniCatResultMc.get(), nullptr) << "dropped at the frame event after the clean-up frame";
    }
}

TEST(ResultButtons, EachDialogActsOnlyOnItsPositiveAnswerWhileTheScreenIsShown) {
    struct Dialog {
        const char* button;
        std::string asked;
        std::string opens;  // "" : the gift e-mail
    };
    const Dialog dialogs[] = {
        {"rateBtn", "2||Crazy Whisker Bop?|Yes, rate it!|No, thanks|", BuildSettings::get().storePageUrl},
        {"moreBtn", "2||Get More Apps?|Yes|No|", BuildSettings::get().moreAppsUrl},
        {"giftBtn", "2||Gift Whisker Bop?|Yes|No|", ""},
    };
    // Only -1 acts, and only while the result screen is still up. The last entry gives that same
    // answer after the screen has gone and expects nothing to happen.
    struct Answer {
        const char* code;
        bool gone;
        bool acts;
    } answers[] = {{"-1", false, true}, {"-2", false, false}, {"-3", false, false}, {"x", false, false}, {"-1", true, false}};
    for (auto& d : dialogs)
        for (auto& a : answers) {
            // Every pair of dialog and answer has a fresh game, so neither the exit flag nor the
            // recorders carry anything over.
            Game g;
            wbtest::BridgeFake bridge(*g.rt);
            Result_106* r = openResult(g, 100, 2, {{"highScore1", 4321}});
            ASSERT_TRUE(untilButtons(g));
            auto opener = std::dynamic_pointer_cast<RecordingUrlOpener>(g.rt->platform().urlOpener);
            wbtest::pressOn(*g.rt, r->childByName(d.button));
            EXPECT_EQ(bridge.lastDialog(), d.asked);
            if (a.gone) {
                // Leaves with the dialog still unanswered. From the title on, `r` may no longer
                // exist and is not used again.
                r->iconArrowBtnDown();
                ASSERT_TRUE(g.rt->runUntil([&] { return g.label() == "title"; }, 1000));
            }
            bridge.answer(a.code);
            g.rt->runFor(70);
            std::string what = std::string(d.button) + " " + a.code + (a.gone ? " gone" : "");
            // The exit is suspended exactly when the answer acts, as the browser or e-mail is
            // about to take over.
            EXPECT_EQ(g.root->exitArmed(), !a.acts) << what;
            if (d.opens.empty()) {
                EXPECT_EQ(g.sharing->mails.size(), a.acts ? 1u : 0u) << what;
            } else {
                using Opened = std::vector<std::string>;
                EXPECT_EQ(opener->opened, a.acts ? Opened{d.opens} : Opened{}) << what;
            }
        }
}

// Every result reports its total, 0 too, as a form POST to the sum path; nothing comes back.
TEST(ResultReport, EveryGameReportsItsTotal) {
    wbtest::ScoreServerSetting server("http://127.0.0.1:9");
    for (int total : {0, 370}) {
        Game g;
        auto transport = std::make_shared<wbtest::RecordingTransport>();
        // The web side is set up before the result opens, since opening it is what sends the
        // report. The transport is shared so that the test can read what was sent.
        WebRequests web(*g.rt, transport);
        openResult(g, total > 0 ? 350 : 0, total > 0 ? 20 : 0);
        // The number of waits is limited, so a report that never comes fails the size check below
        // instead of hanging the test.
        for (int i = 0; i < 100 && transport->requests().empty(); ++i) web.waitForOutcome(20);
        auto seen = transport->requests();
        ASSERT_EQ(seen.size(), 1u) << total;
        EXPECT_EQ(seen[0].method, WebRequest::Method::Post);
        EXPECT_EQ(seen[0].url, "http://127.0.0.1:9/whiskerbop/whiskerbopGlobalTotalScore.cgi");
        EXPECT_EQ(seen[0].body, "total=" + std::to_string(total));
        g.rt->runFor(100);
    }
}

// A screen that has gone is gone: nothing it started holds it or runs on.
TEST(ScreenLifetime, NothingOfALeftScreenRunsOn) {
    // All three moments lie before the first medal, expected near 5.7 seconds, so there is still
    // work pending that must not go on after the screen is left.
    for (double leaveAt : {500.0, 2000.0, 5200.0}) {
        Game g;
        openResult(g, 1600, 100, {{"TotalScore", 900}});
        // A weak pointer does not keep the screen alive, so it expires only if no timer, callback
        // or parent holds on to it.
        std::weak_ptr<Clip> gone = g.root->screen()->shared_from_this();
        g.rt->runFor(leaveAt);
        // Cleared before the jump, so that a banner call made while leaving would be caught too.
        g.ads->calls.clear();
        g.root->gotoAndStop("title");
        g.rt->sound().clearLog();
        int announced = g.rt->store("MyData")->get("NewCosplayUnlocked");
        // Runs well past the end of the whole result sequence, so anything still scheduled would
        // have had its turn.
        g.rt->runFor(12000);
        EXPECT_TRUE(gone.expired()) << leaveAt;
        for (auto& p : g.rt->sound().played())
            EXPECT_TRUE(p.symbol != "TereUpSound" && p.symbol != "TotalScoreSound" && p.symbol.rfind("Kirari", 0) != 0)
                << leaveAt << ": " << p.symbol;
        EXPECT_TRUE(g.ads->calls.empty()) << leaveAt;
        EXPECT_EQ(g.rt->store("MyData")->get("NewCosplayUnlocked"), announced) << leaveAt;
    }
    // The title left during its entrance and its badge.
    Game g;
    wbtest::openAt(g, "title", 0);
    std::weak_ptr<Clip> gone = g.root->screen()->shared_from_this();
    // At 600 ms the title's entrance is still under way, so the screen is left with its movements
    // unfinished.
    g.rt->runFor(600);
    static_cast<Title_4*>(g.root->screen())->startBtnDown();
    ASSERT_TRUE(g.rt->runUntil([&] { return g.label() == "play"; }, 1000));
    g.rt->runFor(100);
    EXPECT_TRUE(gone.expired());
}
