// When the window draws a new picture: after frame events and when the window asks; between
// frame events only while an overlay changes by itself.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "desktop/desktop.h"
#include "desktop/native_side.h"
#include "engine/library.h"
#include "engine/runtime.h"
#include "engine/sound.h"

using wb::desktop::PictureState;

TEST(Picture, ANewPictureOnlyWhenThereIsSomethingNewToShow) {
    struct Case {
        const char* what;
        PictureState s;
        bool due;
    } cases[] = {
        {"nothing new, long after the last picture", {true, false, false, false, false, 1000}, false},
        {"a frame event ran", {true, true, false, false, false, 0}, true},
        {"the window was exposed or resized", {true, false, true, false, false, 0}, true},
        {"an overlay animates, 33 ms on", {true, false, false, true, false, 33}, true},
        {"an overlay animates, 32 ms on", {true, false, false, true, false, 32}, false},
        {"the last picture held an animation that has ended", {true, false, false, false, true, 40}, true},
        {"sent away, with a frame event", {false, true, true, true, true, 1000}, false},
    };
    for (auto& c : cases) EXPECT_EQ(wb::desktop::pictureDue(c.s), c.due) << c.what;
}

// The native side's overlays animate while a toast fades in or out (and until one whose time is
// up is taken away) and while a progress spinner turns; a toast at rest, a progress bar and the
// list view wait for the game's calls.
TEST(Picture, TheNativeSidesOverlaysAnimateOnlyWhileTheyChangeByThemselves) {
    wb::Library lib;
    wb::Runtime rt(lib, std::make_unique<wb::NullMixer>());
    rt.trace().setEcho(false);
    auto side = std::make_unique<wb::desktop::DesktopNativeSide>(rt, [] { return nullptr; });
    auto session = side->open("", [](const std::string&, const std::string&) {});
    EXPECT_FALSE(side->overlaysAnimating()) << "nothing shown";

    session->call("toast", {std::string("hello"), int32_t{0}});  // a short toast: 2 s
    EXPECT_TRUE(side->overlaysAnimating()) << "fading in";
    rt.runFor(500);
    ASSERT_TRUE(side->toastShowing());
    EXPECT_FALSE(side->overlaysAnimating()) << "at rest";
    rt.runFor(1400);  // 1.9 s
    EXPECT_TRUE(side->overlaysAnimating()) << "fading out";
    rt.runFor(300);
    EXPECT_FALSE(side->toastShowing());
    EXPECT_FALSE(side->overlaysAnimating()) << "gone";

    session->call("progress_dialog", {int32_t{1}, int32_t{0}, std::string("Title"), std::string("Wait")});
    EXPECT_TRUE(side->overlaysAnimating()) << "a spinner";
    session->call("progress_dialog",
                  {int32_t{1}, int32_t{1}, std::string("Title"), std::string("Wait"), int32_t{100}, int32_t{5}, int32_t{0}});
    EXPECT_FALSE(side->overlaysAnimating()) << "a bar";
    session->call("progress_dialog", {int32_t{0}});
    session->call("list_view", {int32_t{0}, int32_t{0}, std::string("a")});
    ASSERT_TRUE(side->listShowing());
    EXPECT_FALSE(side->overlaysAnimating()) << "the list view";

    session.reset();
    side.reset();
}
