/*
 * Checks the achievements board, the mice on it and the badges, without starting the root clip.
 * Board puts one backdrop clip on the stage, and add() hangs the clip under test on it; a test
 * writes the store before it adds the board and then runs 70 ms, a little more than one frame, so
 * that the set-up has taken place. What the board shows is read back from the frames of its
 * children.
 */
#include <gtest/gtest.h>

#include "screens/badges_board.h"
#include "setting_menus_support.h"

using namespace wb;
using wbtest::Game;

namespace {

// A picture that carries clips, made in the library for these tests.
struct Board {
    Game g{7, false};
    std::shared_ptr<Clip> holder;
    Board() {
        holder = g.rt->create("RootBackdropArt");
        g.rt->stage().addChild(holder);
    }
    template <class T = Clip>
    std::shared_ptr<T> add(const std::string& symbol, double x, double y) {
        auto c = g.rt->create<T>(symbol);
        // The position is set before the clip joins the holder, so its set-up already finds it in
        // place.
        c->x = x;
        c->y = y;
        holder->addChild(c);
        return c;
    }
};

std::string count(const Clip& board) {
    std::string s;
    for (const char* n : {"unlockNum2", "unlockNum1"}) {
        // Tens first, frame f showing digit f - 2 and frame 1 being blank: frames 8 and 6 give
        // "64", frames 1 and 3 give "1".
        int f = board.childByName(n)->currentFrame();
        if (f > 1) s += static_cast<char>('0' + f - 2);
    }
    return s;
}

}  // namespace

// The number of games lights icon 5 from 100 and icon 6 from 500, each counted.
TEST(AchievementsBoard, TheCountFollowsTheNumberOfGames) {
    struct Case {
        int playTimes;
        bool icon5, icon6;
        std::string shown;
    };
    // 99 stops one short of the first limit; 100 and 500 are the limits themselves and already
    // count.
    for (Case c : {Case{99, false, false, "0"}, Case{100, true, false, "1"}, Case{500, true, true, "2"}}) {
        SCOPED_TRACE(c.playTimes);
        Board b;
        b.g.rt->store("MyData")->set("PlayTimes", c.playTimes);
        b.g.rt->store("MyData")->set("CrazyPartyX3", 2);  // below 3: lights nothing
        auto board = b.add("AchiBoardMc", 0, 0);
        b.g.rt->runFor(70);
        EXPECT_EQ(board->childByName("iconAchi5")->currentFrame(), c.icon5 ? 2 : 1);
        EXPECT_EQ(board->childByName("iconAchi6")->currentFrame(), c.icon6 ? 2 : 1);
        EXPECT_EQ(board->childByName("iconAchi8")->currentFrame(), 1);
        EXPECT_EQ(count(*board), c.shown) << "a count below 10 leaves the tens blank";
    }
}

TEST(AchievementsBoard, EveryConditionMetCountsSixtyFour) {
    Board b;
    auto so = b.g.rt->store("MyData");
    for (const char* k : {"ThanksForPlaying", "StudyWhiskerbop", "ScanlineEffectOn", "FoundCreditsPage", "MaxAngryMeter",
                          "Get0TotalScore", "Get777TotalScore", "GetSuperCombo", "GetUltraCombo", "GetHyperCombo",
                          "GetCrazyCombo", "Get5MedaltRating", "Collect16Cosplays"})
        so->set(k, 1);
    so->set("PlayTimes", 500);
    so->set("CrazyPartyX3", 3);
    for (const char* k :
         {"HyperJumpAttack", "TotemPoleAttack", "HungryRushAttack", "DoublePogoAttack", "PowerSmashAttack", "SpyKittyAttack",
          "CatDroidAttack", "PrizeClawAttack", "CatCopterAttack", "CrazyCatCarAttack", "DigCatAttack", "CatAwardAttack",
          "GiantPandaAttack", "SpiderCatAttack", "McTwistAttack", "BurnRopeAttack", "AngryCatsAttack", "MuscleBodyAttack",
          "CatRampageAttack", "GenieLampAttack", "KittyBrosAttack", "BakeNekoAttack", "FruitSlashAttack", "PlayChessAttack",
          "CatFishingAttack", "NekoHamehaAttack", "CheerJumpAttack", "KittyPotterAttack", "SuperCatAttack", "ChuMouseAttack",
          "SnowLiftAttack", "ComboRushAttack", "NyanTowerAttack", "CatFountainAttack", "JetBoosterAttack", "NekoSurfAttack",
          "StarDustAttack", "BathTimeAttack", "KittyTossAttack", "ToroSushiAttack", "SpearPunchAttack", "HurdleJumpAttack",
          "CatMachineAttack", "RollerPanicAttack", "GodPowerAttack", "KittyCannonAttack", "BmxTrickAttack", "TvShowAttack"})
        so->set(k, 1);
    // 13 flags, 48 attacks and the two numbers PlayTimes and CrazyPartyX3 make 63 keys. The count
    // is still 64 because 500 games light two icons. A name entered twice would fall together in
    // the store and fail this check.
    EXPECT_EQ(so->values().size(), 63u) << "the board reads 63 keys";
    auto board = b.add("AchiBoardMc", 0, 0);
    b.g.rt->runFor(70);
    EXPECT_EQ(count(*board), "64");
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(board->childByName("iconAchi" + std::to_string(i))->currentFrame(), 2) << i;
    so->set("GodPowerAttack", 2);  // a flag counts only as 1
    // Counted straight from the store, not from the board on the stage, which was filled earlier.
    EXPECT_EQ(countAchievements(*so).unlockNum, 63);
}

// A mouse watches the point (2x, 2y) of the card that carries it: it jumps when the card brings
// that point to the stage height 494.1, and never when the card only passes that height.
TEST(BoardMice, AMouseJumpsOnlyWhenItsHeightIsMetExactly) {
    for (bool stops : {true, false}) {
        SCOPED_TRACE(stops ? "the card stops at the height" : "the card passes the height");
        Board b;
        b.holder->y = -300;
        auto mouse = b.add<AchiBoardMouse>("AchiBoardMouseMc_510", 100, 200);
        b.g.rt->runFor(70);
        EXPECT_DOUBLE_EQ(mouse->targetPoint.y, 200);
        double w = mouse->width();  // as it is when it jumps
        // The mouse sits at 200 and watches height 2 x 200 = 400 of the card, so the card has to
        // be at 94.1: 94.1 + 400 = 494.1. On the way to 200 the card goes through that height
        // between two steps and does not stand on it.
        b.holder->tween({.y = stops ? 94.1 : 200, .time = 0.5, .transition = wb::Curve::Linear});
        b.g.rt->runFor(800);
        EXPECT_EQ(mouse->jumped(), stops);
        if (!stops) continue;
        EXPECT_EQ(wbtest::plays(*b.g.rt, "TereUpSound"), 1);
        b.g.rt->runFor(700);
        EXPECT_DOUBLE_EQ(mouse->x, 40);
        EXPECT_DOUBLE_EQ(mouse->rotation(), 180) << "turned by -180 degrees";
        EXPECT_DOUBLE_EQ(mouse->y, 66 + w);
        EXPECT_EQ(mouse->parent(), b.holder.get()) << "it rests where it fell";
        // The card stays on the height for another 200 ms, which must not set off a second jump.
        b.holder->y = 94.1;
        b.g.rt->runFor(200);
        EXPECT_EQ(wbtest::plays(*b.g.rt, "TereUpSound"), 1) << "it jumps once";
    }
}

// The three further badges share the first-launch badge's behaviour: frame 2 takes them off
// their owner at the next frame event.
TEST(Badges, EachBadgeLeavesItsOwnerAfterItsCleanUpFrame) {
    for (const char* name : {"FoundCreditsPageMc", "ScanlineEffectOnMc", "StudyWhiskerbopMc"}) {
        SCOPED_TRACE(name);
        Board b;
        auto badge = b.add<BadgeMc>(name, 400, 480);
        b.g.rt->runFor(70);
        ASSERT_NE(badge->childByName("mouseMc"), nullptr);
        EXPECT_EQ(badge->parentObject.get(), b.holder.get());
        badge->gotoAndStop(2);
        // Going to frame 2 removes nothing by itself; 70 ms later a frame event has surely passed.
        // The test's own reference keeps the badge alive so that its parent can still be asked
        // for.
        EXPECT_EQ(badge->parent(), b.holder.get());
        b.g.rt->runFor(70);
        EXPECT_EQ(badge->parent(), nullptr);
    }
}
