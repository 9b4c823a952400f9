#pragma once
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "attacks/families/attack_clip.h"
#include "engine/runtime.h"
#include "play/hit_detectors.h"
#include "play/play_screen.h"
#include "play/spawn_table.h"
#include "play/targets.h"
#include "play/play_game_fixture.h"
#include "contact.h"

namespace wbtest {

// Watches every hit scored through the targets while it lives.
struct HitLog {
    struct Hit {
        std::string scorer;  // the scorer's symbol
        int target;          // 1 main, 2 party
        double ms;           // game time
        std::weak_ptr<const wb::Clip> clip;
        // Points between the scorer's drawn picture and the target's disc at the hit (measured
        // only when measureContact is set, else -1), the drawn point nearest to the disc and the
        // disc.
        double gap = -1;
        wb::Point nearest;
        Disc disc;
    };
    std::vector<Hit> hits;
    bool measureContact = false;
    explicit HitLog(const wb::Runtime& rt) {
        wb::hitObserver() = [this, &rt](const wb::Clip& scorer, int which) {
            Hit h{scorer.symbolName(), which, rt.nowMs(), scorer.weak_from_this()};
            if (measureContact) {
                ContactAt at = contactAt(scorer, which);
                h.gap = at.gap.points, h.nearest = at.gap.nearest, h.disc = at.disc;
            }
            hits.push_back(h);
        };
    }
    ~HitLog() { wb::hitObserver() = nullptr; }
    HitLog(const HitLog&) = delete;
    HitLog& operator=(const HitLog&) = delete;
    std::set<std::string> scorers() const {
        std::set<std::string> s;
        for (auto& h : hits) s.insert(h.scorer);
        return s;
    }
    int count(const std::string& scorer, int target = 0) const {
        int n = 0;
        for (auto& h : hits) n += h.scorer == scorer && (target == 0 || h.target == target);
        return n;
    }
};

// One party of one attack on the real play screen, past the intro, with no player cat on the
// stage (nothing but the attack scores). Samples the play screen after every event.
struct AttackParty : PlayGame {
    int attack;
    double partyAt = 0;  // game time of the party event
    HitLog log{*rt};
    std::set<std::string> seen;  // symbols seen as children of the play screen
    // Every attack clip that appeared on the play screen, by symbol, with the time after the
    // party event at which it was first seen.
    std::vector<std::pair<std::string, double>> appeared;
    int appearedCount(const std::string& symbol, double afterMs = -1) const {
        int n = 0;
        for (auto& [s, t] : appeared) n += s == symbol && t > afterMs;
        return n;
    }
    // Every clip of the attack seen so far, with all that it holds: all of it must end.
    std::vector<std::weak_ptr<wb::Clip>> tracked;
    std::set<const wb::Clip*> trackedLive;
    void track(wb::Clip& c) {
        if (trackedLive.insert(&c).second) tracked.push_back(c.weak_from_this());
        for (auto& k : c.children()) track(*k);
    }
    // The attack's clips that still exist, by symbol.
    std::vector<std::string> alive() const {
        std::vector<std::string> out;
        for (auto& w : tracked)
            if (auto c = w.lock()) out.push_back(c->symbolName());
        return out;
    }
    // When each clip with timeUp was first seen with timeUp 1 (runtime time).
    std::vector<std::pair<std::weak_ptr<wb::Clip>, double>> timeUpAt;
    std::vector<std::string> lateHits;  // hits more than one hit cycle after the scorer's timeUp
    // How long after its timeUp a scorer may still hit: one hit cycle (157.5 ms) for a hit
    // detector; a self-testing clip says its own.
    double lateMs = 157.5;
    std::vector<std::string> before;    // the play screen's children before the party

    explicit AttackParty(int attackNumber, uint64_t seed = 5) : PlayGame(seed), attack(attackNumber) {
        runTo(6000);
        for (auto& c : play->children()) before.push_back(c->symbolName());
        root->forcedAttack = attack;
        rt->runFor(10);  // the party event comes from a timer tick, between frame events
        partyAt = now();
        play->catPartyEvent();
    }
    double timeUpTime(const wb::Clip* c) const {
        for (auto& [w, t] : timeUpAt)
            if (w.lock().get() == c) return t;
        return -1;
    }
    void sample() {
        for (auto& c : play->children()) {
            seen.insert(c->symbolName());
            auto* h = dynamic_cast<wb::TimeUpHolder*>(c.get());
            if (h && h->timeUp != 0 && timeUpTime(c.get()) < 0) timeUpAt.push_back({c, rt->nowMs()});
            if (dynamic_cast<wb::AttackClip*>(c.get())) {
                if (!trackedLive.count(c.get())) appeared.push_back({c->symbolName(), now() - partyAt});
                track(*c);
            }
        }
    }
    // Runs to `ms` after the party event, sampling after every event and checking each new hit.
    void runParty(double ms) {
        size_t checked = log.hits.size();
        rt->runUntil(
            [&] {
                sample();
                for (; checked < log.hits.size(); ++checked) {
                    auto& h = log.hits[checked];
                    auto c = h.clip.lock();
                    double t = c ? timeUpTime(c.get()) : -1;
                    // timeUp is seen at the event that set it.
                    if (t >= 0 && h.ms - t > lateMs + 1e-6)
                        lateHits.push_back(h.scorer + " " + std::to_string(h.ms - t) + " ms after its timeUp");
                }
                return now() >= partyAt + ms;
            },
            ms + 1000);
    }
    // The play screen's children now, by symbol, that were not there before the party (the
    // play screen's own banners and rating cards rest on their end frames and are not counted).
    std::vector<std::string> leftOver() const {
        static const std::set<std::string> own{"PartyTimeMc", "GoldRushMc",    "RatingMc",     "HappyComboMc",
                                               "SuperComboMc", "UltraComboMc", "HyperComboMc", "CrazyComboMc"};
        std::vector<std::string> now, out;
        for (auto& c : play->children()) now.push_back(c->symbolName());
        std::multiset<std::string> had(before.begin(), before.end());
        for (auto& n : now) {
            auto it = had.find(n);
            if (it != had.end()) had.erase(it);
            else if (!own.count(n)) out.push_back(n);
        }
        return out;
    }
};

}  // namespace wbtest

namespace wbtest {

// One clip of an attack put straight onto the play screen past the intro, against `groundMc`
// as a party would place it.
struct OnStage : PlayGame {
    explicit OnStage(uint64_t seed = 11) : PlayGame(seed) { runTo(6000); }
    template <class T = wb::Clip>
    std::shared_ptr<T> put(const std::string& symbol, double x, double y = 468) {
        return place(rt->create<T>(symbol), x, y);
    }
    // The same for a clip made by the test.
    template <class T>
    std::shared_ptr<T> place(std::shared_ptr<T> c, double x, double y = 468) {
        c->x = x;
        c->y = y;
        play->addAtAnchor(c, play->groundMc(), 1);
        return c;
    }
};

// The clips of one symbol that have come onto the play screen since the last call (an address
// may be reused once a clip is gone, so liveness tells them apart).
struct NewClips {
    std::map<const wb::Clip*, std::weak_ptr<wb::Clip>> seen;
    std::vector<wb::Clip*> fresh(const wb::Play_67& play, const std::string& symbol) {
        std::vector<wb::Clip*> out;
        for (auto& c : play.children()) {
            if (c->symbolName() != symbol) continue;
            auto it = seen.find(c.get());
            if (it != seen.end() && !it->second.expired()) continue;
            seen[c.get()] = c;
            out.push_back(c.get());
        }
        return out;
    }
};

}  // namespace wbtest
