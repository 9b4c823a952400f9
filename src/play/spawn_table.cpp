/*
 * Holds the fixed list of what each attack puts on the stage and turns an entry of it into live
 * clips. The rows store rules rather than finished coordinates, because many start positions
 * depend on the size of a clip that does not exist until it is created. An entry is looked up by
 * attack number, can be tested as a whole for missing parts, and is then spawned row by row on the
 * play screen. Row order matters: it decides the order of random draws, the stacking of clips that
 * share an anchor, and which clip a reused slot ends up holding.
 */
#include "spawn_table.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/library.h"
#include "play_screen.h"

namespace wb {

namespace {

// The number is read under the At rule; the constants below name another rule and leave n at 0,
// which startX then ignores.
XPos xAt(double n) { return {XRule::At, n}; }
const XPos kLeftOut{XRule::LeftOut};
const XPos kRightOut{XRule::RightOut};
const XPos kHalfLeftOut{XRule::HalfLeftOut};
const XPos kHalfRightOut{XRule::HalfRightOut};
const XPos kLeftOutGap{XRule::LeftOutGap};
const XPos kRightOutGap{XRule::RightOutGap};
// The two random rules are drawn afresh at each spawn, so the shared constant holds the rule and
// not a position.
const XPos kRandomSpot{XRule::RandomSpot};
const XPos kRandomColumn{XRule::RandomColumn};

YPos yAt(double n) { return {YRule::At, n}; }
// Set by a function call, so it may get its value only when this file's statics are initialised.
// The table copies it and must therefore not be requested from another file's static initialiser,
// which could run earlier.
const YPos kGround = yAt(468);
// Depends on the clip's height, so a tall and a short clip under this rule get different y values
// while kGround gives both 468.
const YPos kStanding{YRule::Standing};
const YPos kBelow{YRule::Below};
const YPos kHalfAbove{YRule::HalfAbove};
const YPos kAbove{YRule::Above};
const YPos kBelowWidth{YRule::BelowWidth};

// The offset counts places in the screen's display list from the anchor's current index; it is not
// a fixed layer. Rows with the same anchor and offset 1 therefore stack downwards: with the ground
// at index 3, the first clip takes 4 and is pushed to 5 when the second takes 4. Swapping two rows
// swaps which one is in front.
const Depth kOnGround{Anchor::Ground, 1};
const Depth kOnBack{Anchor::Back, 1};
// With the player at index 6, the new clip goes to 5 and the player moves up to 7. A clip that was
// at 5 moves to 6, so it stays between the new one and the player.
const Depth kBehindPlayer{Anchor::Player, -1};
const Depth kOnPlayer{Anchor::Player, 1};
const Depth kBehindScore{Anchor::Score, -1};

// The class name is kept as a bare pointer, so it must outlive the table; the string literals used
// here last for the whole run. Mirroring is off unless a row asks for it.
SpawnRow row(const char* cls, int slot, XPos x, YPos y, Depth d, bool mirror = false) {
    return SpawnRow{cls, slot, x, y, d, mirror};
}

// The one list of attacks, by number. Each entry's comment names the folder of its attack's code;
// the clips that several attacks spawn (the ground strip, the backdrop, the side props) live in
// attacks/shared.
std::array<SpawnEntry, kAttacks> buildTable() {
    // Entries are found by position, not by the number written at their start, so attack n must
    // stay at index n - 1. Adding one means raising kAttacks too: surplus entries do not compile,
    // but missing ones silently become empty entries with attack 0. Within an entry a slot may
    // repeat; attack 6 uses slot 4 twice, and the slot then refers to the later clip while both
    // are on the stage.
    return {{
        // attacks/hyper_jump
        {1, {row("HyperJumpMcL", 1, kLeftOut, kGround, kOnGround),
             row("HyperJumpMcR", 2, kRightOut, kGround, kOnGround)},
         "HyperJumpAttackMc"},
        // attacks/totem_pole
        {2, {row("TotemPoleMc", 1, xAt(-90), kGround, kOnGround),
             row("TotemPoleFireMc", 2, kLeftOut, kGround, kOnBack),
             row("TotemPoleTotemMc", 3, kRightOut, kGround, kOnBack),
             row("HurdleJumpGroundMc", 4, xAt(400), kBelow, kOnGround)},
         "TotemPoleAttackMc"},
        // attacks/hungry_rush
        {3, {row("HungryRushCatFoodMc", 1, xAt(400), yAt(0), kOnGround),
             row("HungryRushMcL", 2, kLeftOut, kGround, kOnGround),
             row("HungryRushMcR", 3, kRightOut, kGround, kOnGround)},
         "HungryRushAttackMc"},
        // attacks/double_pogo
        {4, {row("DoublePogoMcL", 1, kLeftOutGap, kGround, kOnGround),
             row("DoublePogoMcR", 2, kRightOutGap, kGround, kOnGround)},
         "DoublePogoAttackMc"},
        // attacks/power_smash
        {5, {row("PowerSmashMiniCatMc", 1, kLeftOut, kGround, kOnGround)}, "PowerSmashAttackMc"},
        // attacks/spy_cat
        {6, {row("SpyCatMouseMc", 1, xAt(642), yAt(0), kOnGround),
             row("SpyCatCheeseMc", 2, kRightOut, kGround, kOnGround),
             row("SpyCatMc", 4, xAt(152), yAt(0), kOnGround),
             row("SpyCatMc", 4, xAt(397), yAt(0), kOnGround)},
         "SpyCatAttackMc"},
        // attacks/cat_droid
        {7, {row("CatDroidMcL", 1, kLeftOut, kGround, kOnGround),
             row("CatDroidMcR", 2, kRightOut, kGround, kOnGround)},
         "CatDroidAttackMc"},
        // attacks/prize_claw
        {8, {row("PrizeClawMiniCatControlMc", 1, kRightOut, kGround, kOnGround),
             row("PrizeClawMc", 2, kHalfLeftOut, yAt(0), kOnGround),
             row("PrizeClawCatFoodMc", 3, xAt(351), yAt(0), kOnGround)},
         "PrizeClawAttackMc"},
        // attacks/kitty_cannon
        {9, {row("KittyCannonMc", 1, kLeftOut, kGround, kOnGround),
             row("KittyCannonPlantMc", 2, kRightOut, kGround, kOnGround),
             row("KittyCannonBackMc", 3, xAt(400), yAt(0), kOnBack)},
         "KittyCannonAttackMc"},
        // attacks/crazy_cat_car
        {10, {row("CrazyCatCarMcL", 1, kLeftOut, kGround, kOnGround),
              row("CrazyCatCarMcR", 2, kRightOut, kGround, kOnGround)},
         "CrazyCatCarAttackMc"},
        // attacks/balloon_cat
        {11, {row("BalloonCatMouseMc", 1, kRightOut, kGround, kOnGround),
              row("BalloonCatMc", 2, xAt(-117), kGround, kOnGround)},
         "BalloonCatAttackMc"},
        // attacks/get_trophy
        {12, {row("GetTrophyMc", 1, kHalfLeftOut, kGround, kOnGround),
              row("GetTrophyPoleMcL", 2, kLeftOut, kGround, kOnGround),
              row("GetTrophyPoleMcR", 3, kRightOut, kGround, kOnGround),
              row("GetTrophyGroundMc", 4, xAt(400), kBelow, kOnGround)},
         "GetTrophyAttackMc"},
        // attacks/giant_panda
        {13, {row("GiantPandaMc", 1, kHalfLeftOut, kGround, kOnGround)}, "GiantPandaAttackMc"},
        // attacks/spider_cat
        {14, {row("SpiderCatMouseMc", 1, kLeftOut, yAt(309), kOnGround),
              row("SpiderCatMc", 2, kRandomSpot, yAt(-100), kOnGround, true),
              row("SpiderCatSilkMc", 3, xAt(288), yAt(27), kOnBack)},
         "SpiderCatAttackMc"},
        // attacks/mc_twist
        {15, {row("McTwistMcL", 1, kLeftOut, kStanding, kOnGround),
              row("McTwistMcR", 2, kRightOut, kStanding, kOnGround),
              row("McTwistMouseMc", 3, xAt(0), yAt(402), kOnGround),
              row("McTwistRailingMc", 4, kLeftOut, kGround, kOnGround),
              row("McTwistPoleMc", 5, kRightOut, kGround, kOnGround)},
         "McTwistAttackMc"},
        // attacks/burn_rope
        {16, {row("BurnRopeRopeMc", 1, kHalfLeftOut, yAt(270), kOnGround),
              row("BurnRopeMc", 2, kLeftOut, yAt(288), kOnGround),
              row("BurnRopeMc2", 3, kLeftOut, yAt(288), kOnGround),
              row("FlameMc", 4, xAt(400), yAt(480), kOnGround)},
         "BurnRopeAttackMc"},
        // attacks/angry_cats
        {17, {row("AngryCatsMc", 1, kLeftOut, kGround, kOnGround),
              row("AngryCatsMouseMc", 2, kRightOut, kGround, kOnGround),
              row("KittyCannonBackMc", 3, xAt(400), yAt(0), kOnBack)},
         "AngryCatsAttackMc"},
        // attacks/muscle_body
        {18, {row("MuscleBodyMc", 1, kLeftOut, kGround, kOnGround)}, "MuscleBodyAttackMc"},
        // attacks/cat_rampage
        {19, {row("CatRampageMiniCatMc", 1, kLeftOut, kGround, kOnGround),
              row("CatRampageMouseMc", 2, kLeftOut, kGround, kOnGround),
              row("CatRampageMc", 3, kLeftOut, yAt(456), kOnGround)},
         "CatRampageAttackMc"},
        // attacks/majin_lamp
        {20, {row("MajinLampMc", 1, xAt(-108), kGround, kOnGround)}, "MajinLampAttackMc"},
        // attacks/kitty_bros
        {21, {row("KittyBrosMouseMc", 1, kLeftOut, kGround, kOnGround),
              row("KittyBrosMcL", 2, kLeftOut, kGround, kOnGround),
              row("KittyBrosMcR", 3, kRightOut, kGround, kOnGround),
              row("KittyBrosGroundMc", 4, xAt(400), kBelow, kOnGround),
              row("KittyBrosBackMc", 5, xAt(400), yAt(0), kOnBack)},
         "KittyBrosAttackMc"},
        // attacks/bake_neko
        {22, {row("BakeNekoNenbutsuMc", 1, kLeftOut, kGround, kOnGround),
              row("BakeNekoMc", 2, kLeftOut, yAt(240), kOnGround),
              row("BakeNekoCurtainMc", 3, kHalfLeftOut, kGround, kOnBack)},
         "BakeNekoAttackMc"},
        // attacks/fruit_slash
        {23, {row("FruitSlashAppleMc", 1, kLeftOut, kGround, kOnGround),
              row("FruitSlashOrangeMc", 2, kRightOut, kGround, kOnGround)},
         "FruitSlashAttackMc"},
        // attacks/play_chess
        {24, {row("PlayChessMc", 1, kRightOut, kGround, kOnGround)}, "PlayChessAttackMc"},
        // attacks/cat_fishing
        {25, {row("CatFishingWaveMc", 1, kHalfLeftOut, yAt(480), kOnGround),
              row("CatFishingMc", 2, xAt(-213), kGround, kOnGround)},
         "CatFishingAttackMc"},
        // attacks/neko_hameha
        {26, {row("NekoHamehaMouseMc", 1, kLeftOut, kGround, kOnGround),
              row("NekoHamehaMiniCatMc", 2, kLeftOut, yAt(210), kOnGround),
              row("NekoHamehaBackMc", 3, xAt(400), yAt(0), kOnBack)},
         "NekoHamehaAttackMc"},
        // attacks/cheer_jump
        // The mouse takes the first cat's slot; that cat stays on the stage and runs on.
        {27, {row("CheerJumpMcL", 1, kLeftOut, kGround, kOnGround),
              row("CheerJumpMcR", 2, kRightOut, kGround, kOnGround),
              row("CheerJumpMouseMc", 1, kLeftOut, kGround, kOnGround)},
         "CheerJumpAttackMc"},
        // attacks/kitty_potter
        {28, {row("KittyPotterMc", 1, kLeftOut, yAt(240), kOnGround),
              row("KittyPotterCandleMcL", 2, kLeftOut, kGround, kOnBack),
              row("KittyPotterCandleMcR", 3, kRightOut, kGround, kOnBack)},
         "KittyPotterAttackMc"},
        // attacks/bmx_trick
        {29, {row("BmxTrickMcL", 1, kLeftOut, kStanding, kOnGround),
              row("BmxTrickMcR", 2, kRightOut, kStanding, kOnGround),
              row("BmxTrickMouseMc", 3, xAt(0), yAt(396), kOnGround),
              row("McTwistRailingMc", 4, kLeftOut, kGround, kOnGround),
              row("McTwistPoleMc", 5, kRightOut, kGround, kOnGround)},
         "BmxTrickAttackMc"},
        // attacks/chu_mouse
        {30, {row("ChuMouseMc", 1, xAt(0), yAt(185), kOnGround),
              row("ChuMouseMIniCatMc", 2, xAt(0), yAt(281), kOnGround),
              row("ChuMouseMIniCatMc2", 3, xAt(0), yAt(377), kOnGround)},
         "ChuMouseAttackMc"},
        // attacks/snow_lift
        {31, {row("SnowLiftMouseMc", 1, kLeftOut, yAt(270), kOnGround),
              row("SnowLiftMc", 2, kLeftOut, yAt(0), kOnGround),
              row("SnowLiftMc2", 3, kLeftOut, yAt(0), kOnGround),
              row("SnowMc", 4, kHalfLeftOut, yAt(462), kOnBack)},
         "SnowLiftAttackMc"},
        // attacks/combo_rush
        {32, {row("ComboRushMcL", 1, kLeftOut, yAt(240), kBehindPlayer),
              row("ComboRushMcR", 2, kRightOut, yAt(240), kBehindPlayer),
              row("ComboRushMaxLMc", 3, kLeftOut, yAt(450), kOnGround),
              row("ComboRushMaxRMc", 4, kRightOut, yAt(450), kOnGround)},
         "ComboRushAttackMc"},
        // attacks/nyan_tower
        {33, {row("NyanTowerMc", 1, kRandomColumn, kHalfAbove, kOnGround),
              row("NyanTowerBackMc", 2, xAt(400), yAt(0), kOnBack)},
         "NyanTowerAttackMc"},
        // attacks/tv_show
        {34, {row("TvShowMc", 1, kRightOut, kGround, kOnGround)}, "TvShowAttackMc"},
        // attacks/jet_booster
        {35, {row("JetBoosterMc", 1, xAt(-63), yAt(240), kOnGround),
              row("JetBoosterMc2", 2, xAt(-63), yAt(240), kOnGround)},
         "JetBoosterAttackMc"},
        // attacks/neko_surf
        {36, {row("NekoSurfWaveMc", 1, xAt(400), kBelow, kOnGround),
              row("NekoSurfMc", 2, kHalfLeftOut, kGround, kOnGround)},
         "NekoSurfAttackMc"},
        // attacks/star_dust
        {37, {row("StarDustAddChildMc", 1, xAt(0), yAt(0), kOnGround)}, "StarDustAttackMc"},
        // attacks/bath_time
        {38, {row("BathTimeMc", 1, kRightOut, kGround, kOnGround)}, "BathTimeAttackMc"},
        // attacks/toss_cat
        {39, {row("TossCatTableMc", 1, xAt(400), kBelowWidth, kOnGround),
              row("TossCatFanMc", 2, kLeftOut, kGround, kOnGround),
              row("TossCatTrashMc", 3, kRightOut, kGround, kOnGround)},
         "TossCatAttackMc"},
        // attacks/toro_sushi
        {40, {row("ToroSushiMcL", 1, kLeftOut, yAt(330), kOnGround),
              row("ToroSushiMcR", 2, kRightOut, yAt(330), kOnGround),
              row("ToroSushiTableMc", 3, xAt(800), kBelow, kOnGround)},
         "ToroSushiAttackMc"},
        // attacks/spear_punch
        {41, {row("SpearPunchMcL", 1, kHalfLeftOut, kGround, kOnGround),
              row("SpearPunchMcR", 2, kHalfRightOut, kGround, kOnGround),
              row("SpearPunchBackMc", 3, xAt(400), yAt(0), kOnBack)},
         "SpearPunchAttackMc"},
        // attacks/hurdle_jump
        {42, {row("HurdleJumpMouseMc", 1, kLeftOut, kStanding, kOnGround),
              row("HurdleJumpGroundMc", 2, xAt(400), kBelow, kOnGround),
              row("HurdleJumpBackMc", 3, xAt(400), yAt(0), kOnBack)},
         "HurdleJumpAttackMc"},
        // attacks/cat_machine
        {43, {row("CatMachineMc", 1, kRightOut, kGround, kOnPlayer)}, "CatMachineAttackMc"},
        // attacks/idol_star
        {44, {row("IdolStarMc", 1, xAt(-84), kGround, kOnGround),
              row("IdolStarMouseMc", 2, xAt(-84), kGround, kOnGround),
              row("IdolStarMc2", 3, xAt(-84), kGround, kOnGround),
              row("IdolStarStarMc", 4, xAt(400), kAbove, kOnBack)},
         "IdolStarAttackMc"},
        // attacks/fish_gun
        {45, {row("FishGunTargetMc", 1, kLeftOut, yAt(240), kBehindPlayer),
              row("FishGunTargetMc2", 2, kRightOut, yAt(240), kBehindPlayer),
              row("FishGunMc", 3, kLeftOut, kBelow, kBehindScore),
              row("FishGunMinicatMc", 4, kRightOut, kGround, kOnBack)},
         "FishGunAttackMc"},
        // attacks/flappy_cat
        {46, {row("FlappyCatMc", 1, kLeftOut, yAt(240), kOnGround),
              row("PipeMinicatMc", 2, kLeftOut, yAt(0), kOnGround),
              row("PipeMouseMc", 3, kRightOut, yAt(0), kOnGround)},
         "FlappyCatAttackMc"},
    }};
}

}  // namespace

const std::array<SpawnEntry, kAttacks>& spawnTable() {
    // Built on the first call and kept until the program ends, so references to entries stay
    // valid. The language guarantees a single construction even if several threads make that first
    // call.
    static const std::array<SpawnEntry, kAttacks> table = buildTable();
    return table;
}

const SpawnEntry& spawnEntry(int attack) {
    // Must come before the subtraction: attack 0 would give -1, which turns into a huge index once
    // cast to size_t.
    if (attack < 1 || attack > kAttacks) throw std::out_of_range("no attack " + std::to_string(attack));
    return spawnTable()[static_cast<size_t>(attack - 1)];
}

const char* anchorName(Anchor a) {
    // No default case, so a compiler that checks enum switches can warn when a new anchor is added
    // without a name here.
    switch (a) {
        case Anchor::Ground: return "groundMc";
        case Anchor::Back: return "backMc";
        case Anchor::Player: return "playerMc";
        case Anchor::Score: return "scoreMc";
    }
    // Reached only by a value outside the named anchors.
    return "";
}

// Offsets are measured from a stage 800 wide. A clip of width 100 starts at -100 or 900 under the
// full rules, at -50 or 850 under the half rules, and at -106 or 906 with the gap.
double startX(const XPos& x, double w, Random& rnd) {
    switch (x.rule) {
        case XRule::At: return x.n;
        case XRule::LeftOut: return -w;
        case XRule::RightOut: return 800 + w;
        case XRule::HalfLeftOut: return -w / 2;
        case XRule::HalfRightOut: return 800 + w / 2;
        case XRule::LeftOutGap: return -w - 6;
        case XRule::RightOutGap: return 800 + w + 6;
        // For a draw r from 0 up to but not including 1 this gives whole numbers from 46 to 438. A
        // draw of 0.5 gives 196 + 46 = 242; 0.95 gives 373 + 46 = 419, which is past 400 and so
        // flips a row marked as mirrored.
        case XRule::RandomSpot: return std::ceil(rnd.next() * 392) + 46;
        // Rounding before multiplying keeps the result on columns 6 apart, from 142 to 658 for r
        // in the same range. A draw of 0.5 gives 6 x 43 + 142 = 400.
        case XRule::RandomColumn: return 6 * std::ceil(rnd.next() * 86) + 142;
    }
    return x.n;
}

// The random source is unnamed because no vertical rule draws from it. A row thus uses one draw at
// most, and a new random rule here would shift the draws of everything spawned later.
double startY(const YPos& y, double w, double h, Random&) {
    switch (y.rule) {
        case YRule::At: return y.n;
        // Puts y half a height above the ground line: a clip 120 high gets 468 - 60 = 408.
        case YRule::Standing: return 468 - h / 2;
        case YRule::Below: return 480 + h;
        case YRule::HalfAbove: return -h / 2;
        case YRule::Above: return -h;
        // Takes the width where the other offsets take the height; the table of attack 39 is the
        // row that uses it.
        case YRule::BelowWidth: return 480 + w;
    }
    return y.n;
}

bool canSpawn(Runtime& rt, const char* cls) {
    // The same name must match in both places, the registry shared by the whole program and this
    // runtime's library, so a class name in a row has to be spelled exactly as it is registered.
    return ClassRegistry::instance().find(cls) != nullptr && rt.library().has(cls);
}

bool canSpawnEntry(Runtime& rt, const SpawnEntry& entry) {
    // One missing row rejects the whole entry, whereas spawnRows skips that row and creates the
    // rest. A caller that wants all or nothing has to ask here first.
    for (const SpawnRow& r : entry.rows)
        if (!canSpawn(rt, r.cls)) return false;
    // The title card is checked for its symbol alone, not for a registered class. An entry without
    // rows passes on this test by itself.
    return rt.library().has(entry.titleCard);
}

// Creates the rows only; the entry's title card is left to the caller.
std::vector<std::shared_ptr<Clip>> spawnRows(Play_67& screen, const SpawnEntry& entry) {
    Runtime& rt = screen.runtime();
    std::vector<std::shared_ptr<Clip>> made;
    for (const SpawnRow& r : entry.rows) {
        if (!canSpawn(rt, r.cls)) {
            // The null entry keeps the result in step with the rows, so made[i] belongs to
            // entry.rows[i]. The skipped row's slot is not touched and keeps whatever it held.
            made.push_back(nullptr);
            continue;
        }
        auto c = rt.create(r.cls);
        // Measured on the new clip before it is placed or flipped, since the start rules need its
        // unmirrored size.
        double w = c->width(), h = c->height();
        // x is worked out before y so that draws are taken in a fixed order; the same random
        // sequence then gives the same layout.
        c->x = startX(r.x, w, rt.random());
        c->y = startY(r.y, w, h, rt.random());
        // The position is already set when the clip joins the screen. The anchor is looked up
        // again for each row because earlier rows may have shifted its index.
        screen.addAtAnchor(c, screen.anchorClip(r.depth.anchor), r.depth.offset);
        // The test is strict, so a clip at exactly 400 keeps its direction. It uses the start x,
        // and later movement does not change the choice.
        if (r.mirror && c->x > 400) c->scaleX = -1;
        // A null result means the screen has no such slot; the clip is then on the stage without
        // being kept in one. The assignment must precede the move below, which empties c.
        if (Ref<Clip>* kept = screen.slot(r.slot)) *kept = c;
        made.push_back(std::move(c));
    }
    return made;
}

}  // namespace wb
