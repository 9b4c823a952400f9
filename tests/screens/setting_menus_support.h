#pragma once
// Helpers shared by the tests of the menu screens (settings, information, how-to, costumes,
// rankings, badges), beside those of screens_fixture.h.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime.h"
#include "engine/sound.h"
#include "screens_fixture.h"
#include "support/game_fixture.h"

namespace wbtest {

// The screen on the root's current label, of the expected class.
template <class T>
T* screenOf(const Game& g) {
    return dynamic_cast<T*>(g.root->screen());
}

// Goes straight to `label` after the start-up and runs one frame, so the screen is set up.
inline void openScreen(Game& g, const std::string& label) {
    g.startRoot(label);
    g.runStartUp();
    g.rt->runFor(70);
}

// Counts the plays of one sound since the log was cleared.
inline int plays(const wb::Runtime& rt, const std::string& symbol) {
    int n = 0;
    for (auto& p : const_cast<wb::Runtime&>(rt).sound().played()) n += p.symbol == symbol;
    return n;
}

// A mixer that notes the global volume at the moment each sound starts.
class VolumeNotingMixer : public wb::NullMixer {
public:
    explicit VolumeNotingMixer(std::shared_ptr<std::vector<std::pair<std::string, double>>> log) : log_(std::move(log)) {}
    bool start(int slot, const std::string& symbol, int loops, double volume) override {
        log_->push_back({symbol, globalVolume()});
        return NullMixer::start(slot, symbol, loops, volume);
    }

private:
    std::shared_ptr<std::vector<std::pair<std::string, double>>> log_;
};

// A directory of its own for stores that must outlive one runtime; removed at the end.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        path = std::filesystem::temp_directory_path() /
               ("wb-menus-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

}  // namespace wbtest

namespace wbtest {

// Gives a game not started yet a runtime of its own: `mixer`, and stores kept in `storeDir`
// ("" in memory), with the fixture's fake services.
inline void useRuntime(Game& g, std::unique_ptr<wb::MixerBackend> mixer, const std::string& storeDir = "") {
    g.root.reset();
    g.rt = std::make_unique<wb::Runtime>(gameLibrary(), std::move(mixer));
    watchAskedChildren(*g.rt);
    g.rt->trace().setEcho(false);
    g.rt->random().seed(7);
    g.rt->platform().bannerAds = g.ads;
    g.rt->platform().makeSharing = [s = g.sharing] { return s; };
    if (!storeDir.empty()) g.rt->setStoreDirectory(storeDir);
}

}  // namespace wbtest
