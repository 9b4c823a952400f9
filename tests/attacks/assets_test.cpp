// The attack test program registers no classes of its own, so here every registered clip class
// of the game must have a symbol of its name in the asset library. (The child names the code
// asks are checked at the lookups themselves: every test on the game's assets fails at a lookup
// of a name the holder's symbol places on no frame; see watchAskedChildren.)
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "engine/library.h"
#include "play/play_game_fixture.h"
#include "play/play_screen.h"

using wbtest::PlayGame;

TEST(AttackAssets, EveryRegisteredClipClassHasASymbolOfItsName) {
    wb::Library lib;
    lib.loadDirectory(WB_TEST_ASSET_DIR);
    try {
        lib.validate(true);
    } catch (const wb::AssetError& e) {
        FAIL() << e.what();
    }
}

// On the game's assets, a lookup of a name the holder's symbol never places fails the test
// that makes it (a misspelt name in the code).
TEST(AttackAssets, AskingTheGameForAChildItsSymbolNeverPlacesFailsTheTest) {
    PlayGame g(3);
    wb::Play_67* play = g.play;
    ASSERT_NE(play, nullptr);
    EXPECT_NONFATAL_FAILURE(play->childByName("scoreMcc"), "'Play_67' for a child 'scoreMcc'");
    EXPECT_NE(play->childByName("scoreMc"), nullptr);
    EXPECT_EQ(play->childIfAny("scoreMcc"), nullptr);  // asked as possibly missing: no failure
}
