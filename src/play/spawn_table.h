#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/clip.h"
#include "engine/runtime.h"
#include "play/attack_stage.h"

namespace wb {

class Play_67;

// Where a spawned clip starts, across: a number, or an offset from the created clip's own width
// w, or a random spot.
enum class XRule {
    At,           // the number
    LeftOut,      // -w
    RightOut,     // 800 + w
    HalfLeftOut,  // -w/2
    HalfRightOut, // 800 + w/2
    LeftOutGap,   // -w - 6
    RightOutGap,  // 800 + w + 6
    RandomSpot,   // ceil(r x 392) + 46
    RandomColumn, // 6 x ceil(r x 86) + 142
};

// Where a spawned clip starts, down: a number, or an offset from the created clip's own height h
// (one row uses its width w).
enum class YRule {
    At,          // the number
    Standing,    // 468 - h/2
    Below,       // 480 + h
    HalfAbove,   // -h/2
    Above,       // -h
    BelowWidth,  // 480 + w
};

struct XPos {
    XRule rule = XRule::At;
    double n = 0;
};
struct YPos {
    YRule rule = YRule::At;
    double n = 0;
};
struct Depth {
    Anchor anchor = Anchor::Ground;
    int offset = 1;
};

// One top-level clip that a party creates: its class, the slot mc1..mc5 that keeps it, its start
// position, whether it faces the other way in the right part of the stage (scaleX -1 when its
// start x is above 400), and its depth.
struct SpawnRow {
    const char* cls = "";
    int slot = 1;
    XPos x;
    YPos y;
    Depth depth;
    bool mirror = false;
};

// What a party creates for one attack: its rows in order, then its title card.
struct SpawnEntry {
    int attack = 0;
    std::vector<SpawnRow> rows;
    const char* titleCard = "";
};

constexpr int kAttacks = 46;

// The entries of attacks 1 to 46, in attack order.
const std::array<SpawnEntry, kAttacks>& spawnTable();
// The entry of one attack (1..46); throws std::out_of_range for any other number.
const SpawnEntry& spawnEntry(int attack);

const char* anchorName(Anchor a);
// The start position of a row for a created clip of width w and height h; random rules draw
// from `rnd` (x before y).
double startX(const XPos& x, double w, Random& rnd);
double startY(const YPos& y, double w, double h, Random& rnd);

// Whether a row's class can be created: a class registered under its name and a symbol for it.
// A symbol without a class would make a plain clip that never runs its attack and never leaves,
// so a row whose class or symbol is missing from the library (a fault in the data) spawns nothing.
bool canSpawn(Runtime& rt, const char* cls);
// Whether every row of an entry can be created and its title card exists.
bool canSpawnEntry(Runtime& rt, const SpawnEntry& entry);

// Creates the clips of `entry` on `screen`, row by row in order: creates the clip, sets x then y,
// adds it on top and moves it to the anchor's index (read with the new clip on top) plus the
// offset, applies the mirror rule and stores it in its slot. A row whose class cannot be created
// spawns nothing and the others go on. Returns the created clip of each row (nullptr where none).
std::vector<std::shared_ptr<Clip>> spawnRows(Play_67& screen, const SpawnEntry& entry);

}  // namespace wb
