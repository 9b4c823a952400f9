// The attack test program registers no classes of its own, so here every registered clip class
// of the game must have a symbol of its name in the asset library.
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
