// The attack test program registers no classes of its own, so here every registered clip class
// of the game must have a symbol of its name in the asset library. (The child names the code
// asks are checked at the lookups themselves: every test on the game's assets fails at a lookup
// of a name the holder's symbol places on no frame; see watchAskedChildren.)
#include <gtest/gtest.h>

#include "engine/library.h"

TEST(AttackAssets, EveryRegisteredClipClassHasASymbolOfItsName) {
    wb::Library lib;
    lib.loadDirectory(WB_TEST_ASSET_DIR);
    try {
        lib.validate(true);
    } catch (const wb::AssetError& e) {
        FAIL() << e.what();
    }
}
