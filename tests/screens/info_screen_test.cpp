/*
 * Drives the information and how-to screens through their buttons while the device's dialogs,
 * browser and e-mail are replaced by recorders. The fixture opens the information screen on its
 * own game; a test then presses a button, reads the dialog that was asked for, feeds an answer
 * code back through the bridge and checks what was opened or sent. The root's exit flag is the
 * state shared by these steps: an acted-on answer clears it and an activation sets it again, so a
 * test must re-activate before it can see the flag drop a second time.
 */
#include <gtest/gtest.h>

#include "root/build_settings.h"
#include "screens/curtain.h"
#include "screens/howto_screen.h"
#include "screens/info_screen.h"
#include "setting_menus_support.h"

using namespace wb;
using wbtest::Game;
using wbtest::pressOn;

namespace {

// The information screen with the device bridge's native side recorded and answered by the test.
struct InfoScreen : ::testing::Test {
    // A fatal failure here keeps the test body from running, so the bodies use `screen` and
    // `opener` without checking them.
    void SetUp() override {
        wbtest::openScreen(g, "info");
        screen = wbtest::screenOf<Info_151>(g);
        ASSERT_NE(screen, nullptr);
        opener = std::dynamic_pointer_cast<RecordingUrlOpener>(g.rt->platform().urlOpener);
        ASSERT_NE(opener, nullptr);
    }
    // The short run after the answer gives the game its turn to react before the caller checks
    // anything.
    void answer(const std::string& code) {
        bridge.answer(code);
        g.rt->runFor(1);
    }
    // The last alert dialog, without its (empty) title: "count|message|positive|negative|neutral".
    std::string lastDialog() const {
        // "2||Get More Apps?|Yes|No|" has its first bar at index 1; one of the two bars is dropped
        // and "2|Get More Apps?|Yes|No|" is returned. Empty means that no dialog has been shown.
        std::string d = bridge.lastDialog();
        if (d.empty()) return d;
        size_t bar = d.find('|');
        EXPECT_EQ(d.compare(bar, 2, "||"), 0) << "every dialog has an empty title: " << d;
        return d.substr(0, bar) + d.substr(bar + 1);
    }

    // Must stay above `bridge`, which is built from this game's runtime; members are initialised
    // in the order of their declaration.
    Game g{7, false};
    wbtest::BridgeFake bridge{*g.rt};
    Info_151* screen = nullptr;
    std::shared_ptr<RecordingUrlOpener> opener;
};

}  // namespace

TEST_F(InfoScreen, HomeAndMicroblogOpenAtOnceAfterTheExitIsSuspended) {
    const auto& s = BuildSettings::get();
    ASSERT_TRUE(g.root->exitArmed());
    pressOn(*g.rt, screen->childByName("webBtn"));
    EXPECT_FALSE(g.root->exitArmed()) << "appNoEnd before the browser";
    // Arms the exit again; otherwise the second check would pass on what the first press left
    // behind.
    g.rt->app().activate();
    pressOn(*g.rt, screen->childByName("followBtn"));
    EXPECT_FALSE(g.root->exitArmed());
    EXPECT_EQ(opener->opened, (std::vector<std::string>{s.makerHomeUrl, s.microblogPageUrl}));
    EXPECT_TRUE(lastDialog().empty()) << "no dialog for these two";
}

// Each dialog with its texts, and what each answer does: only the answers named act, each after
// appNoEnd; the shop has three buttons.
TEST_F(InfoScreen, EachDialogActsOnlyOnTheAnswersItNames) {
    const auto& s = BuildSettings::get();
    // The codes follow the label order: -1 is the positive button, -2 the negative, -3 the
    // neutral. So -3 opens the JP shop, but does nothing in a dialog with two buttons, and an
    // empty code does nothing either.
    struct Case {
        const char* button;
        const char* dialog;
        const char* code;
        std::string opens;  // "" nothing, "mail" the gift e-mail
    };
    const std::vector<Case> cases = {
        {"rateBtn", "2|Crazy Whisker Bop?|Yes, rate it!|No, thanks|", "-1", s.storePageUrl},
        {"rateBtn", "2|Crazy Whisker Bop?|Yes, rate it!|No, thanks|", "-2", ""},
        {"moreBtn", "2|Get More Apps?|Yes|No|", "-1", s.moreAppsUrl},
        {"moreBtn", "2|Get More Apps?|Yes|No|", "-3", ""},
        {"giftBtn", "2|Gift Whisker Bop?|Yes|No|", "-1", "mail"},
        {"giftBtn", "2|Gift Whisker Bop?|Yes|No|", "-2", ""},
        {"shopBtn", "3|Lantern Fox Shop|US|No, thanks|JP", "-1", s.shopUsUrl},
        {"shopBtn", "3|Lantern Fox Shop|US|No, thanks|JP", "-3", s.shopJpUrl},
        {"shopBtn", "3|Lantern Fox Shop|US|No, thanks|JP", "-2", ""},
        {"shopBtn", "3|Lantern Fox Shop|US|No, thanks|JP", "", ""},
    };
    // The gift e-mail quotes the best total with grouped thousands, hence the search for "2,500"
    // below.
    g.rt->store("MyData")->set("highScore1", 2500);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " answered " + c.code);
        // All cases run on one game and one screen, so what the previous case recorded must go
        // first.
        opener->opened.clear();
        g.sharing->mails.clear();
        g.rt->app().activate();  // the exit rule as it is after coming back
        ASSERT_TRUE(g.root->exitArmed());
        pressOn(*g.rt, screen->childByName(c.button));
        EXPECT_EQ(lastDialog(), c.dialog) << "empty title, the message and the button labels";
        answer(c.code);
        if (c.opens.empty()) {
            EXPECT_TRUE(opener->opened.empty());
            EXPECT_TRUE(g.sharing->mails.empty());
            // Asking alone leaves the exit armed; it is the accepted answer that suspends it.
            EXPECT_TRUE(g.root->exitArmed());
        } else if (c.opens == "mail") {
            ASSERT_EQ(g.sharing->mails.size(), 1u);
            EXPECT_NE(g.sharing->mails[0].body.find("2,500"), std::string::npos);
            EXPECT_FALSE(g.root->exitArmed());
        } else {
            EXPECT_EQ(opener->opened, std::vector<std::string>{c.opens});
            EXPECT_FALSE(g.root->exitArmed());
        }
    }
}

TEST_F(InfoScreen, WithoutSharingTheGiftStillSuspendsTheExitAndSendsNothing) {
    g.sharing->available = false;
    pressOn(*g.rt, screen->childByName("giftBtn"));
    answer("-1");
    EXPECT_TRUE(g.sharing->mails.empty());
    EXPECT_FALSE(g.root->exitArmed());
    g.rt->app().activate();
    EXPECT_TRUE(g.root->exitArmed()) << "restored at the next activation";
}

// An answer that arrives once the screen is leaving, or gone, does nothing.
TEST_F(InfoScreen, AnswersAfterLeavingAreIgnored) {
    pressOn(*g.rt, screen->childByName("shopBtn"));
    pressOn(*g.rt, screen->childByName("iconArrowBtn"));
    // This answer arrives while the curtain is still moving; the one further down arrives when the
    // title is already shown.
    answer("-1");
    EXPECT_TRUE(opener->opened.empty());
    pressOn(*g.rt, screen->childByName("rateBtn"));
    EXPECT_EQ(lastDialog(), "3|Lantern Fox Shop|US|No, thanks|JP") << "no control reacts during the slide";
    ASSERT_TRUE(g.rt->runUntil([&] { return g.label() == "title"; }, 1000));
    answer("-1");
    EXPECT_TRUE(opener->opened.empty());
    EXPECT_TRUE(g.root->exitArmed());
}

// Both small screens lead back to the title through the curtain's title look.
TEST(HowToAndInfo, TheBackArrowLeadsToTheTitleThroughTheTitleLook) {
    for (const char* label : {"howto", "info"}) {
        SCOPED_TRACE(label);
        Game g(7, false);
        wbtest::openScreen(g, label);
        Clip* s = g.root->screen();
        ASSERT_NE(s, nullptr);
        // The cast gives null for the information screen, so the picture is checked for the how-to
        // screen alone.
        if (auto* h = dynamic_cast<HowTo_121*>(s)) {
            EXPECT_EQ(h->howToMoveMc()->currentFrame(), 2) << "steering by tilt";
        }
        // Leaves only the arrow's own sound to be counted.
        g.rt->sound().clearLog();
        pressOn(*g.rt, s->childByName("iconArrowBtn"));
        auto* curtain = dynamic_cast<BackTransitionMc_39*>(g.root->backTransitionMc());
        ASSERT_NE(curtain, nullptr);
        EXPECT_EQ(curtain->currentFrame(), 1);
        EXPECT_EQ(wbtest::plays(*g.rt, "JumpSound"), 1);
        ASSERT_TRUE(g.rt->runUntil([&] { return g.label() == "title"; }, 600));
        EXPECT_GE(g.rt->nowMs(), 400.0);
        EXPECT_FALSE(curtain->away());
    }
}
