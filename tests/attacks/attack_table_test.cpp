// Every attack, played through one party on the real play screen for a few seeds:
// the clips it should show appear, only its scorers score, none scores later than one hit cycle
// after its timeUp, at every hit the scorer's drawn picture comes within reach of the target's
// disc, and once it is over nothing of it is left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <map>

#include "attack_fixture.h"
#include "engine/library.h"

using namespace wbtest;

namespace {

// How many clips of one kind a party spawns, and until when.
struct Spawned {
    std::string symbol;
    int least, most;         // clips of it in one party
    double lastAtMs = 1e9;   // none appears later than this after the party event
};

struct AttackCase {
    int attack;
    std::vector<std::string> shown;    // top-level clips that must appear
    std::vector<std::string> scorers;  // the only clips that may score
    bool scores = true;                // some seed scores at least once
    double lastsMs = 16000;            // by then every clip of it is gone
    std::vector<Spawned> spawned = {};
    double lateMs = 157.5;             // a scorer hits at most this long after its timeUp
};

// At each hit, what the scorer draws (its visible art and visible children, not its hit areas)
// comes at most this many points from the target's drawn disc.
constexpr double kContactReach = 24;

const std::vector<AttackCase> kAttacks = {
    {1, {"HyperJumpMcL", "HyperJumpMcR", "HyperJumpAttackMc"}, {"HyperJumpMcL", "HyperJumpMcR"}},
    // A spear in every cycle of the thrower's arm; a cycle begun before 11.5 s still throws.
    {2, {"TotemPoleMc", "TotemPoleSpearMc", "TotemPoleFireMc", "TotemPoleTotemMc", "HurdleJumpGroundMc", "TotemPoleAttackMc"},
     {"TotemPoleMc", "TotemPoleSpearMc"}, true, 16000, {{"TotemPoleSpearMc", 7, 8, 11900}}},
    {3, {"HungryRushCatFoodMc", "HungryRushMcL", "HungryRushMcR", "HungryRushAttackMc"}, {}, false},
    {4, {"DoublePogoMcL", "DoublePogoMcR", "DoublePogoAttackMc"}, {"DoublePogoMcL", "DoublePogoMcR"}},
    {5, {"PowerSmashMiniCatMc", "PowerSmashBallMc", "PowerSmashTextMc", "PowerSmashBoardMc", "PowerSmashAttackMc"},
     {"PowerSmashBallMc"}},
    // One POW burst, at the trap's snap at 7 s.
    {6, {"SpyCatMc", "SpyCatMouseMc", "SpyCatCheeseMc", "PowMc", "SpyCatAttackMc"}, {"SpyCatMc", "PowMc"}, true, 16000,
     {{"PowMc", 1, 1, 7200}}},
    // Seven or eight waves from each pop-up; a cycle begun before 11.5 s still fires.
    {7, {"CatDroidMcL", "CatDroidMcR", "CatDroidWaveMc", "CatDroidAttackMc"}, {"CatDroidMcL", "CatDroidMcR", "CatDroidWaveMc"},
     true, 16000, {{"CatDroidWaveMc", 14, 16, 11900}}},
    {8,
     {"PrizeClawMiniCatControlMc", "PrizeClawMc", "PrizeClawCatFoodMc", "PrizeClawHoleMc", "PrizeClawMiniCatEatMc",
      "PrizeClawMiniCatMc", "PrizeClawAttackMc"},
     {"PrizeClawMc"}},
    {9, {"KittyCannonMc", "KittyCannonMiniCatMc", "KittyCannonPlantMc", "KittyCannonBackMc", "AngryCatsSmokeMc",
         "KittyCannonAttackMc"},
     {"KittyCannonMiniCatMc"}},
    {10, {"CrazyCatCarMcL", "CrazyCatCarMcR", "CrazyCatCarAttackMc"}, {"CrazyCatCarMcL", "CrazyCatCarMcR"}},
    // One floating cat, let go at the end of the balloon cat's last move after 11.5 s.
    {11, {"BalloonCatMc", "BalloonCatMouseMc", "BalloonCatMiniCatMc", "BalloonCatAttackMc"}, {"BalloonCatMc", "BalloonCatMiniCatMc"},
     true, 16000, {{"BalloonCatMiniCatMc", 1, 1, 12500}}},
    {12, {"GetTrophyMc", "GetTrophyPoleMcL", "GetTrophyPoleMcR", "GetTrophyGroundMc", "GetTrophyAttackMc"}, {"GetTrophyMc"}},
    {13, {"GiantPandaMc", "GiantPandaAttackMc"}, {"GiantPandaMc"}},
    {14, {"SpiderCatMc", "SpiderCatMouseMc", "SpiderCatPumpkinMc", "SpiderCatSilkMc", "SpiderCatAttackMc"},
     {"SpiderCatMc", "SpiderCatPumpkinMc", "PowMc"}, true, 16000, {{"SpiderCatPumpkinMc", 16, 22, 11650}}},
    {15, {"McTwistMcL", "McTwistMcR", "McTwistMouseMc", "McTwistRailingMc", "McTwistPoleMc", "McTwistAttackMc"},
     {"McTwistMcL", "McTwistMcR", "McTwistMouseMc"}},
    // Only the walkers score; the rope burns on past the rating and is gone at about 12.5 s.
    {16, {"BurnRopeRopeMc", "BurnRopeMc", "BurnRopeMc2", "FlameMc", "BurnRopeAttackMc"}, {"BurnRopeMc", "BurnRopeMc2"}},
    // Nine balls, the last at about 11.3 s; the lifetime's exit at 12 s comes before a tenth.
    {17, {"AngryCatsMc", "AngryCatsMouseMc", "KittyCannonBackMc", "AngryCatsBallMc", "AngryCatsSmokeMc", "AngryCatsAttackMc"},
     {"AngryCatsBallMc"}, true, 16000, {{"AngryCatsBallMc", 9, 9, 12000}}},
    // Seven missiles, the last at 10.5 s; only the muscle cat scores, neither missiles nor bursts;
    // a missile is punched at most once, so there are no more bursts than missiles.
    {18, {"MuscleBodyMc", "MuscleBodyMissileMc", "AngryCatsSmokeMc", "MuscleBodyAttackMc"}, {"MuscleBodyMc"}, true, 16000,
     {{"MuscleBodyMissileMc", 7, 7, 10600}, {"PowMc2", 0, 7}}},
    // A shot every 0.5 to 0.7 s from about 0.8 s; the last check before 11.5 s lets at most one
    // more wait pass, so none comes later than about 11.9 s.
    {19, {"CatRampageMc", "CatRampageMiniCatMc", "CatRampageMouseMc", "CatRampageShotMc", "CatRampageAttackMc"},
     {"CatRampageShotMc"}, true, 16000, {{"CatRampageShotMc", 16, 20, 12100}}},
    {20, {"MajinLampMc", "MajinLampAttackMc"}, {"MajinLampMc"}},
    {21,
     {"KittyBrosMouseMc", "KittyBrosMcL", "KittyBrosMcR", "KittyBrosGroundMc", "KittyBrosBackMc", "KittyBrosAttackMc"},
     {"KittyBrosMcL", "KittyBrosMcR"}},
    {22, {"BakeNekoNenbutsuMc", "BakeNekoMc", "BakeNekoCurtainMc", "BakeNekoAttackMc"}, {"BakeNekoMc"}},
    {23, {"FruitSlashAppleMc", "FruitSlashOrangeMc", "FruitSlashFruitMc", "FruitSlashAttackMc"},
     {"FruitSlashAppleMc", "FruitSlashOrangeMc", "FruitSlashFruitMc", "FruitSlashFruitMc2", "FruitSlashFruitMc3"}},
    {24, {"PlayChessMc", "PlayChessAttackMc"}, {}, false},
    {25, {"CatFishingWaveMc", "CatFishingMc", "CatFishingFishMc", "CatFishingAttackMc"}, {"CatFishingMc", "CatFishingFishMc"}},
    {26, {"NekoHamehaMouseMc", "NekoHamehaMiniCatMc", "NekoHamehaBackMc", "NekoHamehaAttackMc"}, {"NekoHamehaMiniCatMc"}},
    {27, {"CheerJumpMcL", "CheerJumpMcR", "CheerJumpMouseMc", "CheerJumpPomPomMc", "FlowerShowerMc", "CheerJumpAttackMc"},
     {"CheerJumpMcL", "CheerJumpMcR"}},
    // Every star scores in its first hit cycle only (it has no timeUp); the last stars outlive the
    // wizard and end by themselves.
    {28, {"KittyPotterMc", "KittyPotterCandleMcL", "KittyPotterCandleMcR", "KittyPotterStarMc", "KittyPotterAttackMc"},
     {"KittyPotterMc", "KittyPotterStarMc"}},
    {29, {"BmxTrickMcL", "BmxTrickMcR", "BmxTrickMouseMc", "McTwistRailingMc", "McTwistPoleMc", "BmxTrickAttackMc"},
     {"BmxTrickMcL", "BmxTrickMcR", "BmxTrickMouseMc"}},
    // A star every 0.2 s from 0.26 s until the mouse's lifetime ends at about 8.06 s.
    {30, {"ChuMouseMc", "ChuMouseMIniCatMc", "ChuMouseMIniCatMc2", "ChuMouseStarMc", "ChuMouseAttackMc"}, {"ChuMouseMc"},
     true, 16000, {{"ChuMouseStarMc", 39, 40, 8100}}},
    // A flake every 225 ms from the first chair until it leaves at about 9.1 s; the last have
    // fallen past y 500 by about 14.6 s.
    {31, {"SnowLiftMouseMc", "SnowLiftMc", "SnowLiftMc2", "SnowMc", "PowderSnowMc", "SnowLiftAttackMc"},
     {"SnowLiftMouseMc", "SnowLiftMc", "SnowLiftMc2"}, true, 16000, {{"PowderSnowMc", 39, 41, 9400}}},
    // The self-testing twins finish the turn in progress at their timeUp: one frame between turns
    // and a turn's 0.12 s (its end comes at the second frame event) at most.
    {32, {"ComboRushMcL", "ComboRushMcR", "ComboRushMaxLMc", "ComboRushMaxRMc", "ComboRushHitsMc", "ComboRushAttackMc"},
     {"ComboRushMcL", "ComboRushMcR"}, true, 16000, {}, 187.5},
    // The stack's mouse and mini cat at the start, the second mini cat at the tumble.
    {33, {"NyanTowerMc", "NyanTowerMouseMc", "NyanTowerMiniCatMc", "NyanTowerBackMc", "NyanTowerAttackMc"},
     {"NyanTowerMc"}, true, 16000, {{"NyanTowerMiniCatMc", 2, 2, 12000}, {"NyanTowerMouseMc", 1, 1, 1000}}},
    {34, {"TvShowMc", "TvShowMiniCatMcL", "TvShowMiniCatMcR", "TvShowAttackMc"}, {"TvShowMiniCatMcL", "TvShowMiniCatMcR"}},
    {35, {"JetBoosterMc", "JetBoosterMc2", "JetBoosterAttackMc"}, {"JetBoosterMc", "JetBoosterMc2"}},
    {36, {"NekoSurfWaveMc", "NekoSurfMc", "NekoSurfSeagullMc", "NekoSurfAttackMc"}, {"NekoSurfMc", "NekoSurfSeagullMc"}},
    {37, {"StarDustAddChildMc", "StarDustMc", "StarDustStarMc", "StarDustAttackMc"}, {"StarDustMc", "StarDustStarMc"}},
    {38, {"BathTimeMc", "BathTimeBubbleMc", "BathTimeAttackMc"}, {}, false, 20000},
    {39, {"TossCatTableMc", "TossCatFanMc", "TossCatTrashMc", "TossCatMc", "TossCatWindMc", "TossCatAttackMc"}, {"TossCatMc"}},
    {40, {"ToroSushiMcL", "ToroSushiMcR", "ToroSushiTableMc", "ToroSushiAttackMc"}, {"ToroSushiMcL", "ToroSushiMcR"}},
    {41, {"SpearPunchMcL", "SpearPunchMcR", "SpearPunchBackMc", "SpearPunchMaskMcL", "SpearPunchMaskMcR", "SpearPunchAttackMc"},
     {"SpearPunchMcL", "SpearPunchMcR"}},
    {42, {"HurdleJumpMouseMc", "HurdleJumpMiniCatMc", "HurdleJumpGroundMc", "HurdleJumpBackMc", "HurdleJumpAttackMc"},
     {"HurdleJumpMouseMc", "HurdleJumpMiniCatMc"}},
    {43, {"CatMachineMc", "PowMc", "CatMachineHeadMc", "CatMachineFootMc", "CatMachineAttackMc"}, {"CatMachineMc", "PowMc"}},
    {44, {"IdolStarMc", "IdolStarMouseMc", "IdolStarMc2", "IdolStarLightMc", "IdolStarStarMc", "IdolStarAttackMc"},
     {"IdolStarLightMc"}},
    {45, {"FishGunTargetMc", "FishGunTargetMc2", "FishGunMc", "FishGunMinicatMc", "ComboRushHitsMc", "FishGunAttackMc"},
     {"FishGunTargetMc", "FishGunTargetMc2"}, true, 16000, {}, 187.5},
    {46, {"FlappyCatMc", "PipeMinicatMc", "PipeMouseMc", "FlappyCatAttackMc"}, {"FlappyCatMc", "PipeMinicatMc", "PipeMouseMc"}},
};

std::string joinedSet(const std::set<std::string>& s) {
    std::string out;
    for (auto& n : s) out += (out.empty() ? "" : " ") + n;
    return out;
}

void PrintTo(const AttackCase& c, std::ostream* os) { *os << "attack " << c.attack; }

class AttackTable : public ::testing::TestWithParam<AttackCase> {};

// The worst hit of one scorer over the seeds played.
struct Contact {
    int hits = 0, far = 0;  // far: hits beyond reach
    double worst = -1, atMs = 0;
    int target = 0;
    uint64_t seed = 0;
    wb::Point nearest;  // at the worst hit: the drawn point nearest to the disc, and the disc
    Disc disc;
};

// With WB_CONTACT_REPORT set, each attack appends a line per scorer to that file: hits, the
// worst gap and where it was.
void reportContact(int attack, const std::map<std::string, Contact>& byScorer) {
    const char* path = std::getenv("WB_CONTACT_REPORT");
    if (!path || !*path) return;
    FILE* f = std::fopen(path, "a");
    if (!f) return;
    for (auto& [scorer, k] : byScorer)
        std::fprintf(f, "%d\t%s\t%d\t%d\t%.1f\t%s\t%.0f\t%llu\t%.0f,%.0f r%.1f\t%.0f,%.0f\n", attack, scorer.c_str(),
                     k.hits, k.far, k.worst, k.target == 2 ? "party" : "main", k.atMs,
                     static_cast<unsigned long long>(k.seed), k.disc.centre.x, k.disc.centre.y, k.disc.radius,
                     k.nearest.x, k.nearest.y);
    std::fclose(f);
}

TEST_P(AttackTable, PlaysScoresOnlyThroughItsScorersAndLeavesNothing) {
    const AttackCase& c = GetParam();
    int hits = 0;
    std::map<std::string, Contact> contact;
    for (uint64_t seed : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE("attack " + std::to_string(c.attack) + " seed " + std::to_string(seed));
        AttackParty p(c.attack, seed);
        p.lateMs = c.lateMs;
        p.log.measureContact = true;
        ASSERT_TRUE(wb::canSpawnEntry(*p.rt, wb::spawnEntry(c.attack)));
        p.runParty(c.lastsMs);
        for (auto& s : c.shown) EXPECT_TRUE(p.seen.count(s)) << s << " never appeared";
        for (auto& s : c.spawned) {
            int n = p.appearedCount(s.symbol);
            EXPECT_GE(n, s.least) << s.symbol;
            EXPECT_LE(n, s.most) << s.symbol;
            EXPECT_EQ(p.appearedCount(s.symbol, s.lastAtMs), 0) << s.symbol << " after " << s.lastAtMs << " ms";
        }
        std::set<std::string> allowed(c.scorers.begin(), c.scorers.end());
        for (auto& s : p.log.scorers()) EXPECT_TRUE(allowed.count(s)) << s << " scored";
        EXPECT_TRUE(p.lateHits.empty()) << p.lateHits.front();
        hits += static_cast<int>(p.log.hits.size());
        // The rating's coins or fish have fallen by now too.
        p.runParty(c.lastsMs + 6000);
        auto left = p.leftOver();
        EXPECT_TRUE(left.empty()) << "left on the play screen: " << joinedSet({left.begin(), left.end()});
        // Every clip of the attack has ended, with its timers, tweens and frame handlers.
        auto alive = p.alive();
        EXPECT_TRUE(alive.empty()) << "still alive: " << joinedSet({alive.begin(), alive.end()});
        // Every hit reaches the target's disc through what the scorer draws. Every hit the log
        // sees comes from a clip: the player cat, whose fist scores without the log, is off the
        // stage here.
        std::map<std::string, Contact> seedContact;
        for (auto& h : p.log.hits) {
            double at = h.ms - p.t0 - p.partyAt;
            for (Contact* k : {&contact[h.scorer], &seedContact[h.scorer]}) {
                ++k->hits;
                k->far += h.gap > kContactReach;
                if (h.gap > k->worst)
                    k->worst = h.gap, k->atMs = at, k->target = h.target, k->seed = seed, k->nearest = h.nearest,
                    k->disc = h.disc;
            }
        }
        for (auto& [scorer, k] : seedContact) {
            EXPECT_LE(k.worst, kContactReach)
                << scorer << " scored on the " << (k.target == 2 ? "party" : "main") << " target at " << k.atMs
                << " ms after the party event with its drawing " << std::fixed << std::setprecision(1) << k.worst
                << " points from the target's disc (centre " << k.disc.centre.x << ", " << k.disc.centre.y << ", radius "
                << k.disc.radius << "; nearest drawn point " << k.nearest.x << ", " << k.nearest.y << "); " << k.far
                << " of its " << k.hits << " hits were beyond " << kContactReach;
        }
    }
    reportContact(c.attack, contact);
    if (c.scores) EXPECT_GT(hits, 0) << "no seed scored";
    else EXPECT_EQ(hits, 0);
}

INSTANTIATE_TEST_SUITE_P(Built, AttackTable, ::testing::ValuesIn(kAttacks),
                         [](const auto& info) { return "Attack" + std::to_string(info.param.attack); });


// The contact measure itself: what counts is what the renderer draws. A right triangle whose
// slanted side faces the main target's disc 100 / sqrt(2) points from its centre (its bounding
// box holds the centre); a hit area, a hidden disc and a faint disc over the target add nothing.
const char* kContactShapes = R"({"symbols":{
  "ContactTestMc": {"art": [{"frame": 1, "shapes": [{"poly": [0, 100, 100, 0, 100, 100], "fill": "#E84A4A"}]}],
    "children": [{"name": "hitMc", "symbol": "MiniCatHitMcP_161", "scale": 4},
                 {"name": "hiddenMc", "symbol": "ContactTestDiscMc", "visible": false},
                 {"name": "faintMc", "symbol": "ContactTestDiscMc", "alpha": 0.05}]},
  "ContactTestDiscMc": {"art": [{"frame": 1, "shapes": [{"ellipse": [0, 0, 20, 20], "fill": "#FFD23F"}]}]}
}})";

TEST(AttackContact, MeasuresWhatIsDrawnNotItsBoxesNorWhatIsHidden) {
    static bool loaded = (gameLibrary().loadJsonText(kContactShapes, "contact_test.json"), true);
    (void)loaded;
    OnStage g;
    auto disc = targetDisc(*g.play, 1);
    ASSERT_TRUE(disc);
    // The main target's picture: a disc of radius 40 with a 3-point outline.
    EXPECT_DOUBLE_EQ(disc->radius, 41.5);
    auto c = g.put("ContactTestMc", disc->centre.x, disc->centre.y);
    EXPECT_NEAR(pictureGap(*c, *disc).points, 100 / std::sqrt(2.0) - 41.5, 0.05);
    EXPECT_NEAR(contactAt(*c, 1).gap.points, 100 / std::sqrt(2.0) - 41.5, 0.05);
    // Stretched to twice its width, the slanted side lies 200 / sqrt(5) points from the centre.
    c->scaleX = 2;
    EXPECT_NEAR(pictureGap(*c, *disc).points, 200 / std::sqrt(5.0) - 41.5, 0.05);
    c->childByName("hiddenMc")->visible = true;
    EXPECT_EQ(pictureGap(*c, *disc).points, 0);
    c->visible = false;
    EXPECT_TRUE(std::isinf(pictureGap(*c, *disc).points));
}

// Every attack can be drawn: each of the spawn rows of the 46 attacks can be created, each title
// card exists, and every attack has its case in the table above.
TEST(AttackTableCoverage, EveryAttackCanBeDrawnAndIsPlayedAbove) {
    PlayGame g(1);
    int rows = 0;
    for (int a = 1; a <= wb::kAttacks; ++a) {
        const wb::SpawnEntry& e = wb::spawnEntry(a);
        for (const wb::SpawnRow& r : e.rows) {
            ++rows;
            EXPECT_TRUE(wb::canSpawn(*g.rt, r.cls)) << "attack " << a << ": " << r.cls;
        }
        EXPECT_TRUE(g.rt->library().has(e.titleCard)) << e.titleCard;
        bool played = std::any_of(kAttacks.begin(), kAttacks.end(), [a](const AttackCase& c) { return c.attack == a; });
        EXPECT_TRUE(played) << "attack " << a << " has no case in the attack table";
    }
    EXPECT_EQ(rows, 124);
}

}  // namespace
