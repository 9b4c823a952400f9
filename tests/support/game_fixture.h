#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/library.h"
#include "engine/runtime.h"
#include "engine/services.h"
#include "root/game_root.h"

namespace wbtest {

// The game's asset library, loaded once per test program.
inline wb::Library& gameLibrary() {
    static wb::Library* lib = [] {
        auto* l = new wb::Library();
        l->loadDirectory(WB_TEST_ASSET_DIR);
        l->validate();
        return l;
    }();
    return *lib;
}

// Every child name the game's code asks of a clip must be one its symbol places: a lookup of
// any other name (a misspelling) fails the test that makes it.
inline void watchAskedChildren(wb::Runtime& rt) {
    rt.setUnknownChildWatch([](const wb::Clip& holder, const std::string& name) {
        ADD_FAILURE() << "code asks '" << holder.symbolName() << "' for a child '" << name
                      << "' that the symbol places on no frame";
    });
}

// A banner-ad service that is supported, records what it is asked and can report failures.
class FakeAds : public wb::BannerAdService {
public:
    bool isSupported() const override { return supported; }
    void init(const std::string& id) override { calls.push_back("init " + id); }
    void showBottomCenter() override { calls.push_back("show"); }
    void setVisible(bool v) override {
        visible = v;
        calls.push_back(v ? "visible" : "hidden");
    }
    void setFailureHandler(std::function<void()> h) override { failure = std::move(h); }
    void fail() {
        if (failure) failure();
    }
    bool supported = true;
    bool visible = true;
    std::vector<std::string> calls;
    std::function<void()> failure;
};

class FakeSharing : public wb::SharingService {
public:
    bool isAvailable() const override { return available; }
    void composeMail(const std::string& subject, const std::string& recipients, const std::string& body, bool html,
                     const wb::SharedPicture& picture) override {
        mails.push_back({subject, recipients, body, html, picture.name});
    }
    void showTweetSheet(const std::string& text) override { tweets.push_back(text); }
    struct Mail {
        std::string subject, recipients, body;
        bool html;
        std::string pictureName;
    };
    bool available = true;
    std::vector<Mail> mails;
    std::vector<std::string> tweets;
};

// A game on a virtual clock: the real assets, a null mixer, fake platform services and an
// in-memory store.
struct Game {
    std::unique_ptr<wb::Runtime> rt;
    std::shared_ptr<FakeAds> ads = std::make_shared<FakeAds>();
    std::shared_ptr<FakeSharing> sharing = std::make_shared<FakeSharing>();
    std::shared_ptr<wb::GameRoot> root;

    explicit Game(uint64_t seed = 7, bool start = true) {
        rt = std::make_unique<wb::Runtime>(gameLibrary(), std::make_unique<wb::NullMixer>());
        watchAskedChildren(*rt);
        rt->trace().setEcho(false);
        rt->random().seed(seed);
        rt->platform().bannerAds = ads;
        rt->platform().makeSharing = [s = sharing] { return s; };
        if (start) startRoot();
    }
    void startRoot(const std::string& label = "") {
        root = rt->create<wb::GameRoot>("GameRoot");
        root->startLabel = label;
        rt->stage().addChild(root);
    }
    // Runs until the root has run its start-up.
    void runStartUp() {
        rt->runUntil([&] { return root->so != nullptr; }, 2000);
    }
    std::string label() const { return root->currentLabel(); }
};

}  // namespace wbtest
