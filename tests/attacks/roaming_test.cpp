// The actors that roam between goals: once its first moves are over and until it leaves, each
// keeps to the box its goals are drawn from (or, for some, each goal it sets off for lies in
// it); those that never turn keep their facing from their first frame on the play screen to
// their last.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <optional>

#include "attack_fixture.h"
#include "attacks/families/families.h"

using namespace wbtest;
using namespace wb;

namespace {

constexpr double kAny = std::numeric_limits<double>::infinity();

// When a roamer has left its box for good.
enum class Leaves { AtTimeUp, AtExitFrame, AtEither };

struct Roamer {
    const char* symbol;
    std::optional<double> facing;  // the scaleX it always has
    bool boxed = false;  // its position stays in the box
    double xMin = -kAny, xMax = kAny, yMin = -kAny, yMax = kAny;
    bool yMinToCentre = false;  // yMin is a top margin: its centre stays yMin + half its height down
    Leaves leaves = Leaves::AtEither;
    bool goalsBoxed = false;  // the goal y of each move, read as the move begins (frame "3"), is in the box
};

struct RoamCase {
    int attack;
    std::vector<uint64_t> seeds;
    double watchMs;  // after the party event
    std::vector<Roamer> roamers;
};

// The first moves of a roamer take at most this long from its first frame on the play screen.
constexpr double kFirstMovesMs = 1000;

const std::vector<RoamCase> kCases = {
    // Cheer jump: the mouse never turns.
    {27, {2, 5}, 14000, {{"CheerJumpMouseMc", 1}}},
    // Kitty potter: the wizard's goal y stays in its band.
    {28, {1, 2, 3}, 15000,
     {{"KittyPotterMc", std::nullopt, false, -kAny, kAny, 132, 240, true, Leaves::AtEither, true}}},
    // TV show: the flyers keep to the upper middle of the stage (their first moves, up from y 423,
    // take 0.5 and 0.6 s).
    {34, {1, 4}, 17000,
     {{"TvShowMiniCatMcL", std::nullopt, true, -kAny, kAny, 132, 240, true, Leaves::AtTimeUp},
      {"TvShowMiniCatMcR", std::nullopt, true, -kAny, kAny, 135, 240, true, Leaves::AtTimeUp}}},
    // Jet booster: goals x 94 to 707 and y 163 to 282, and every point between two goals; a
    // booster never turns.
    {35, {1, 2, 3}, 17000,
     {{"JetBoosterMc", 1, true, 94, 707, 163, 282}, {"JetBoosterMc2", 1, true, 94, 707, 163, 282}}},
    // Toro sushi: the cats poke in from beyond their edges and never enter the stage, nor turn.
    {40, {1, 2, 5}, 17000,
     {{"ToroSushiMcL", 1, true, -132, -6, -kAny, kAny, false, Leaves::AtExitFrame},
      {"ToroSushiMcR", 1, true, 806, 932, -kAny, kAny, false, Leaves::AtExitFrame}}},
};

void PrintTo(const RoamCase& c, std::ostream* os) { *os << "attack " << c.attack; }

struct Seen {
    std::weak_ptr<Clip> clip;
    double firstAt = 0;
    bool left = false;
    std::string lastFrame;
};

class Roaming : public ::testing::TestWithParam<RoamCase> {};

TEST_P(Roaming, KeepsToItsBoxAndItsFacing) {
    const RoamCase& c = GetParam();
    for (uint64_t seed : c.seeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        AttackParty p(c.attack, seed);
        std::map<const Clip*, Seen> seen;
        std::map<std::string, int> boxChecks, goalChecks, clips;
        p.rt->runUntil(
            [&] {
                for (const Roamer& r : c.roamers) {
                    for (Clip* k : p.onPlay(r.symbol)) {
                        auto it = seen.find(k);
                        if (it == seen.end() || it->second.clip.expired()) {
                            it = seen.insert_or_assign(k, Seen{k->weak_from_this(), p.now()}).first;
                            ++clips[r.symbol];
                        }
                        Seen& s = it->second;
                        std::string frame = k->currentFrameLabel();
                        bool moveBegins = frame == "3" && s.lastFrame != "3";
                        s.lastFrame = frame;
                        double yMin = r.yMinToCentre ? r.yMin + k->height() / 2 : r.yMin;
                        if (r.goalsBoxed && moveBegins) {
                            ++goalChecks[r.symbol];
                            auto* actor = dynamic_cast<AttackActor*>(k);
                            if (!actor) {
                                ADD_FAILURE() << r.symbol << " sets no goals";
                                continue;
                            }
                            EXPECT_GE(actor->moveY, yMin) << r.symbol << "'s goal";
                            EXPECT_LE(actor->moveY, r.yMax) << r.symbol << "'s goal";
                        }
                        if (r.facing) {
                            EXPECT_EQ(k->scaleX, *r.facing) << r.symbol << " never turns";
                        }
                        auto* holder = dynamic_cast<TimeUpHolder*>(k);
                        bool timeUp = holder && holder->timeUp != 0;
                        bool exitFrame = frame == "4";
                        if (r.leaves != Leaves::AtExitFrame && timeUp) s.left = true;
                        if (r.leaves != Leaves::AtTimeUp && exitFrame) s.left = true;
                        if (!r.boxed || s.left || p.now() < s.firstAt + kFirstMovesMs) continue;
                        ++boxChecks[r.symbol];
                        EXPECT_GE(k->x, r.xMin - 1e-9) << r.symbol;
                        EXPECT_LE(k->x, r.xMax + 1e-9) << r.symbol;
                        EXPECT_GE(k->y, yMin - 1e-9) << r.symbol;
                        EXPECT_LE(k->y, r.yMax + 1e-9) << r.symbol;
                    }
                }
                return p.now() - p.partyAt >= c.watchMs;
            },
            c.watchMs + 1000);
        for (const Roamer& r : c.roamers) {
            EXPECT_GT(clips[r.symbol], 0) << r.symbol << " came";
            if (r.boxed) {
                EXPECT_GT(boxChecks[r.symbol], 0) << r.symbol << " roamed";
            }
            if (r.goalsBoxed) {
                EXPECT_GT(goalChecks[r.symbol], 0) << r.symbol << " set off for a goal";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Attacks, Roaming, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return "Attack" + std::to_string(info.param.attack); });

}  // namespace
