#pragma once
// The game's asset library, loaded and checked once per benchmark program.
#include "engine/library.h"

namespace wbbench {

inline wb::Library& gameLibrary() {
    static wb::Library* lib = [] {
        auto* l = new wb::Library();
        l->loadDirectory(WB_TEST_ASSET_DIR);
        l->validate();
        return l;
    }();
    return *lib;
}

}  // namespace wbbench
