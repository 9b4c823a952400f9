#pragma once
// Helpers for the tests of the curtain, the title and the result screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "bridge/pell_core.h"
#include "engine/native_extension.h"
#include "engine/runtime.h"
#include "engine/web.h"
#include "root/build_settings.h"
#include "screens/curtain.h"
#include "support/game_fixture.h"

namespace wbtest {

// Presses the stage at the centre of `c`'s bounds, as a tap would.
inline wb::Clip* pressOn(wb::Runtime& rt, const wb::Clip* c) {
    if (!c) {
        ADD_FAILURE() << "nothing to press";
        return nullptr;
    }
    wb::Rect b = c->boundsIn(nullptr);
    return rt.press(b.x + b.w / 2, b.y + b.h / 2);
}

// Plays of `symbol` that could be heard (a silent start does not count).
inline int heard(wb::Runtime& rt, const std::string& symbol) {
    int n = 0;
    for (auto& p : rt.sound().played()) n += p.symbol == symbol && p.volume > 0;
    return n;
}

inline wb::BackTransitionMc_39* curtainOf(Game& g) {
    return dynamic_cast<wb::BackTransitionMc_39*>(g.root->backTransitionMc());
}

// A game whose root has run its start-up, then goes to `label` with `titleSwitch` as given.
inline void openAt(Game& g, const std::string& label, int titleSwitch = 1) {
    g.runStartUp();
    g.root->titleSwitch = titleSwitch;
    g.root->gotoAndStop(label);
}

// The device bridge's recording native side, registered while it lives; it must end before the
// runtime.
struct BridgeFake {
    wb::RecordingNativeSide side;
    std::unique_ptr<wb::NativeExtensions> ext;
    explicit BridgeFake(wb::Runtime& rt) {
        wb::PellCore::reset();
        ext = std::make_unique<wb::NativeExtensions>(rt);
        ext->add(wb::PellCore::EXTENSION_ID(), side);
    }
    ~BridgeFake() {
        wb::PellCore::reset();
        ext.reset();
    }
    // The native dialog's answer: the pressed button's code as decimal text.
    void answer(const std::string& code) { side.send("ALERT_DIALOG_BTN_CLICKED", code); }
    // The last alert dialog asked for, as "count|title|message|positive|negative|neutral".
    std::string lastDialog() const {
        for (auto it = side.calls.rbegin(); it != side.calls.rend(); ++it) {
            if (it->function != "alert_dialog") continue;
            std::string s = std::to_string(wb::intArg(it->args, 0));
            for (size_t i = 1; i < 6; ++i) s += "|" + wb::textArg(it->args, i);
            return s;
        }
        return "";
    }
};

// A web transport that answers every request at once with `answer` and notes the requests.
class RecordingTransport : public wb::WebTransport {
public:
    wb::WebResult perform(const wb::WebRequest& r, const wb::WebLimits&, const std::atomic<bool>&) override {
        std::lock_guard<std::mutex> lock(m_);
        requests_.push_back(r);
        return answer;
    }
    std::vector<wb::WebRequest> requests() {
        std::lock_guard<std::mutex> lock(m_);
        return requests_;
    }
    wb::WebResult answer{true, 200, "", ""};

private:
    std::mutex m_;
    std::vector<wb::WebRequest> requests_;
};

// Sets the score server's base address for one test and puts the old one back.
struct ScoreServerSetting {
    std::string old;
    bool had = false;
    explicit ScoreServerSetting(const std::string& base) {
        if (const char* v = std::getenv("WB_SCORE_SERVER")) {
            old = v;
            had = true;
        }
        setenv("WB_SCORE_SERVER", base.c_str(), 1);
        wb::BuildSettings::reload();
    }
    ~ScoreServerSetting() {
        if (had) setenv("WB_SCORE_SERVER", old.c_str(), 1);
        else unsetenv("WB_SCORE_SERVER");
        wb::BuildSettings::reload();
    }
};

}  // namespace wbtest
