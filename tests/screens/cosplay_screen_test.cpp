#include <gtest/gtest.h>

#include "root/mechanisms.h"
#include "screens/cosplay_screen.h"
#include "setting_menus_support.h"

using namespace wb;
using wbtest::Game;
using wbtest::pressOn;

namespace {

struct Costumes {
    Game g{7, false};
    Cosplay_133* s = nullptr;

    Costumes(int level, int worn, int total = 0) {
        auto so = g.rt->store("MyData");
        so->set("cosplayUnlock", level);
        so->set("cosplayNum", worn);
        so->set("TotalScore", total);
        wbtest::openScreen(g, "cosplay");
        s = wbtest::screenOf<Cosplay_133>(g);
        EXPECT_NE(s, nullptr);
    }
    // A tap on an arrow, then time for its 0.1 s slide.
    void press(Clip* arrow, double thenMs = 250) {
        pressOn(*g.rt, arrow);
        g.rt->runFor(thenMs);
    }
    int worn() const { return g.root->cosplayNum; }
    int stored(const char* key) const { return g.rt->store("MyData")->get(key); }
    double restX(int view) const { return Cosplay_133::kCardInView - Cosplay_133::kCardSpacing * view; }
    int selected() const {
        int n = 0;
        for (int k = 0; k < kCostumes; ++k) n += s->card(k)->currentFrame() == 2;
        return n;
    }
    int locksShown() const {
        int n = 0;
        for (int k = 0; k < kCostumes; ++k) n += s->card(k)->childByName("iconLockMc")->visible;
        return n;
    }
};

}  // namespace

// At level 2 the right arrow shows the locked cards 3 to 5 unselected while costume 2 stays
// worn; at level 5 the left arrow takes the worn costume down with the view, stored each time.
TEST(CostumeBrowsing, TheWornCostumeFollowsTheViewOnlyAsFarAsTheLevel) {
    {
        Costumes c(2, 2);
        for (int view = 3; view <= 5; ++view) {
            c.press(c.s->iconArrowBtnR());
            EXPECT_EQ(c.s->viewNum, view);
            EXPECT_EQ(c.s->cosplayListMc()->x, c.restX(view));
            EXPECT_EQ(c.selected(), 0) << "a locked card shows no selection";
            EXPECT_EQ(c.s->targetMc()->currentFrame(), 2);
            EXPECT_EQ(c.worn(), 2);
            EXPECT_EQ(c.stored("cosplayNum"), 2);
        }
        for (int i = 0; i < 3; ++i) c.press(c.s->iconArrowBtnL());
        EXPECT_EQ(c.s->viewNum, 2);
        EXPECT_EQ(c.s->card(2)->currentFrame(), 2);
        EXPECT_EQ(c.selected(), 1);
        EXPECT_EQ(c.s->targetMc()->currentFrame(), 1);
        EXPECT_EQ(c.worn(), 2);
    }
    {
        Costumes c(5, 3);
        for (int expect : {2, 1, 0}) {
            c.press(c.s->iconArrowBtnL());
            EXPECT_EQ(c.worn(), expect);
            EXPECT_EQ(c.stored("cosplayNum"), expect) << "stored after each press";
            EXPECT_EQ(c.s->card(expect)->currentFrame(), 2);
        }
        EXPECT_FALSE(c.s->iconArrowBtnL()->visible) << "card 0 in view";
        Rect where = c.s->iconArrowBtnL()->boundsIn(nullptr);
        c.g.rt->press(where.x + where.w / 2, where.y + where.h / 2);
        c.g.rt->runFor(250);
        EXPECT_EQ(c.s->viewNum, 0) << "a hidden arrow takes no press";
        EXPECT_EQ(c.worn(), 0);
    }
}

// Two arrow presses within 0.1 s: the second slide replaces the first and starts from where the
// strip stands; either way the strip rests on its grid and both arrows work afterwards.
TEST(CostumeBrowsing, TwoPressesWithinATenthOfASecondEndOnTheGrid) {
    struct Case {
        const char* name;
        bool secondRight;
        int view;
    };
    for (Case k : {Case{"right then left", false, 4}, Case{"right then right", true, 5}}) {
        SCOPED_TRACE(k.name);
        Costumes c(16, 4);
        c.press(c.s->iconArrowBtnR(), 40);
        c.press(k.secondRight ? c.s->iconArrowBtnR() : c.s->iconArrowBtnL(), 300);
        EXPECT_EQ(c.s->viewNum, k.view) << "the pressed arrow is off for its own slide";
        EXPECT_DOUBLE_EQ(c.s->cosplayListMc()->x, c.restX(k.view));
        EXPECT_EQ(c.worn(), k.view);
        c.press(c.s->iconArrowBtnR());
        c.press(c.s->iconArrowBtnL());
        EXPECT_EQ(c.s->viewNum, k.view) << "both arrows armed again";
        EXPECT_DOUBLE_EQ(c.s->cosplayListMc()->x, c.restX(k.view));
    }
}

// The back arrow on a locked card brings in the blocking mini cat; nothing works until the
// next tap anywhere, which sends it out and arms the arrows again; the card stays in view, so
// the back arrow blocks again.
TEST(CostumeBrowsing, TheBackArrowOnALockedCardCallsInTheBlockingMiniCat) {
    Costumes c(1, 1);
    c.press(c.s->iconArrowBtnR());
    ASSERT_EQ(c.s->viewNum, 2);
    Clip* cat = c.s->miniCatCosplayMc();
    double parked = cat->x;
    EXPECT_DOUBLE_EQ(parked, -cat->width() / 2);

    c.g.rt->sound().clearLog();
    c.press(c.s->iconArrowBtn(), 300);
    EXPECT_DOUBLE_EQ(cat->x, 400);
    EXPECT_EQ(wbtest::plays(*c.g.rt, "JumpSound"), 1);
    EXPECT_EQ(c.g.label(), "cosplay");
    EXPECT_TRUE(c.s->blocked());
    EXPECT_FALSE(c.g.rt->stage().handCursor) << "the tap anywhere is no button: no hand over the stage";

    pressOn(*c.g.rt, c.s->iconArrowBtnL());  // the first tap only sends the mini cat away
    EXPECT_EQ(c.s->viewNum, 2);
    c.g.rt->runFor(100);
    pressOn(*c.g.rt, c.s->iconArrowBtnL());  // on its way out: still nothing
    EXPECT_EQ(c.s->viewNum, 2);
    c.g.rt->runFor(200);
    EXPECT_DOUBLE_EQ(cat->x, parked);
    EXPECT_FALSE(c.s->blocked());

    c.press(c.s->iconArrowBtn(), 300);
    EXPECT_DOUBLE_EQ(cat->x, 400) << "the same locked card blocks again";
    c.g.rt->press(20, 460);
    c.g.rt->runFor(300);
    c.press(c.s->iconArrowBtnL());
    EXPECT_EQ(c.s->viewNum, 1);
    c.press(c.s->iconArrowBtn());
    EXPECT_TRUE(c.g.rt->runUntil([&] { return c.g.label() == "title"; }, 1000)) << "an unlocked card leaves";
}

// The unlock catch-up on entry: the level, the locks, the next-unlock panel.
TEST(CostumeUnlock, TheCatchUpRaisesTheLevelFromTheLifetimeTotal) {
    struct Case {
        int level, total;
        int after;      // level after entry
        int next;       // points shown; -1: the all-unlocked look
    };
    const std::vector<Case> cases = {
        {0, 999, 0, 1},     {0, 1000, 1, 1500}, {15, 0, 16, -1},     {0, 67500, 16, -1},
        {14, 59500, 14, 8000}, {16, 0, 16, -1}, {20, 0, 16, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("level " + std::to_string(k.level) + ", total " + std::to_string(k.total));
        Costumes c(k.level, 0, k.total);
        EXPECT_EQ(c.g.root->cosplayUnlock, k.after);
        EXPECT_EQ(c.stored("cosplayUnlock"), k.after);
        EXPECT_EQ(c.locksShown(), k.after >= 15 ? 0 : 15 - k.after);
        Clip* panel = c.s->nextUnlockMc();
        if (k.next < 0) {
            EXPECT_EQ(panel->currentFrame(), 2);
        } else {
            EXPECT_EQ(panel->currentFrame(), 1);
            std::string shown;
            for (int p = 5; p >= 1; --p) {
                int f = panel->childByName("nextUnlockScoreNum" + std::to_string(p))->currentFrame();
                if (f > 1) shown += static_cast<char>('0' + f - 2);
            }
            EXPECT_EQ(shown, std::to_string(k.next));
        }
        EXPECT_EQ(c.s->card(0)->currentFrame(), 2) << "the worn card is selected";
        EXPECT_FALSE(c.s->iconArrowBtnL()->visible);
        EXPECT_TRUE(c.s->iconArrowBtnR()->visible);
    }
}

// A hand-edited costume number still chooses one of the 16 cards.
TEST(CostumeUnlock, AnOutOfRangeCostumeNumberIsClampedToTheCards) {
    Costumes c(16, 40);
    EXPECT_EQ(c.s->viewNum, 15);
    EXPECT_DOUBLE_EQ(c.s->cosplayListMc()->x, c.restX(15));
    EXPECT_EQ(c.s->card(15)->currentFrame(), 2);
    EXPECT_FALSE(c.s->iconArrowBtnR()->visible);
    c.press(c.s->iconArrowBtnL());
    EXPECT_EQ(c.worn(), 14);
}
