#pragma once
#include <functional>

#include "engine/clip.h"

namespace wb {

class GameRoot;

// Steers the player cat as a player would: toward the nearest target, and under the fish while
// it is in play. It only sets the accelerometer's reading, once a frame; tests and
// `whiskerbop --autoplay` use it to play whole games.
class AutoPilot {
public:
    // Starts steering on every play screen that `root` shows from now on. While `handsOn`
    // answers true (a player holds a key), it leaves the reading to the player.
    static void attach(GameRoot& root, std::function<bool()> handsOn = {});
    // The reading that steers the fist from `fistX` toward `goalX`.
    static double tiltToward(double fistX, double goalX);
};

}  // namespace wb
