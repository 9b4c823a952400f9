#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime.h"
#include "play/play_screen.h"
#include "support/game_fixture.h"

namespace wbtest {

// A game that goes straight to the play screen once the start-up has run (t = 0 is the set-up).
// Without an accelerometer the player cat stays off the stage, so its fist scores nothing and
// catches no fish: only what a test does scores.
struct PlayGame : Game {
    wb::Play_67* play = nullptr;
    double t0 = 0;

    // `store`: values in "MyData" before the start-up reads them.
    explicit PlayGame(uint64_t seed = 5, bool accelerometer = false,
                      std::vector<std::pair<std::string, int>> store = {})
        : Game(seed, false) {
        rt->accelerometer().setSupported(accelerometer);
        for (auto& [key, value] : store) rt->store("MyData")->set(key, value);
        startRoot("play");
        runStartUp();
        play = dynamic_cast<wb::Play_67*>(root->screen());
        t0 = rt->nowMs();
    }
    double now() const { return rt->nowMs() - t0; }
    void runTo(double ms) { rt->advanceTo(static_cast<int64_t>((t0 + ms) * 1000)); }
    // Runs on to just after the next frame event.
    void nextFrameEvent() {
        uint64_t n = rt->frameEvents();
        rt->runUntil([&] { return rt->frameEvents() > n; }, 100);
    }

    // Sounds played whose symbol starts with `prefix`, since `sinceMs` (game time; the set-up
    // prepares some sounds by starting and stopping them at once, at time 0).
    int played(const std::string& prefix, double sinceMs = -1e9) const {
        int n = 0;
        for (auto& s : rt->sound().played())
            n += s.symbol.rfind(prefix, 0) == 0 && s.timeUs >= static_cast<int64_t>((t0 + sinceMs) * 1000);
        return n;
    }
    std::vector<std::string> playedList(const std::string& prefix, double sinceMs = -1e9) const {
        std::vector<std::string> out;
        for (auto& s : rt->sound().played())
            if (s.symbol.rfind(prefix, 0) == 0 && s.timeUs >= static_cast<int64_t>((t0 + sinceMs) * 1000))
                out.push_back(s.symbol);
        return out;
    }
    // The play screen's children of one symbol, back to front.
    std::vector<wb::Clip*> onPlay(const std::string& symbol) const {
        std::vector<wb::Clip*> out;
        for (auto& c : play->children())
            if (c->symbolName() == symbol) out.push_back(c.get());
        return out;
    }
    // The backmost of them, or nullptr.
    wb::Clip* firstOnPlay(const std::string& symbol) const {
        auto all = onPlay(symbol);
        return all.empty() ? nullptr : all.front();
    }
    // One point arriving as a label or a coin brings it: the window restarts, then a combo step.
    void arrive(int n = 1) {
        for (int i = 0; i < n; ++i) {
            play->childByName("comboTimeMc")->gotoAndStop("4");
            play->dispCombo();
        }
    }
};

}  // namespace wbtest
