/*
 * Plays by tilting: on each frame it finds the fist, picks a goal x and writes an accelerometer
 * reading that leads there. attach installs the frame handler, steer chooses the goal, and
 * tiltToward turns the distance into a reading. A fish in play wins over the targets, and among
 * those the nearest to the fist is taken.
 */
#include "autopilot.h"

#include <cmath>
#include <limits>

#include "engine/runtime.h"
#include "coins.h"
#include "play_screen.h"

namespace wb {

namespace {

constexpr double kDeadZone = 14;

double centreX(const Clip& c) {
    Rect r = c.boundsIn(nullptr);
    return r.empty ? c.localToStage({0, 0}).x : r.x + r.w / 2;
}

void steer(GameRoot& root) {
    Runtime& rt = root.runtime();
    Clip* play = root.childByName("playMc");
    if (!play) {
        // Levels the reading so that the last tilt does not linger once the play screen is gone.
        rt.accelerometer().setReading({0, 0, -1});
        return;
    }
    Clip* fist = CoinMc::fistOf(*play);
    if (!fist) return;
    double fx = centreX(*fist);
    // NaN stands for no goal yet, since any number, 0 included, could be a real x.
    double goal = std::numeric_limits<double>::quiet_NaN();
    Clip* fish = play->childByName("itemMc");
    if (fish && fish->visible && fish->y > 0 && fish->y < 480) {
        if (Clip* h = fish->childByName("hitMc"); h && h->boundsIn(nullptr).y > -500) goal = centreX(*h);
    }
    if (std::isnan(goal)) {
        double best = std::numeric_limits<double>::max();
        for (const char* n : {"targetMc", "targetMc2"}) {
            Clip* t = play->childByName(n);
            if (!t || !t->visible) continue;
            Clip* h = t->childByName("hitMc");
            if (!h) continue;
            Rect r = h->boundsIn(nullptr);
            if (r.empty || r.y < -100 || r.y > 480) continue;
            double x = r.x + r.w / 2;
            if (std::abs(x - fx) < best) {
                best = std::abs(x - fx);
                goal = x;
            }
        }
    }
    rt.accelerometer().setReading({std::isnan(goal) ? 0.0 : AutoPilot::tiltToward(fx, goal), 0, -1});
}

}  // namespace

// The dead zone stops the fist from jittering around its goal: from 300, a goal at 315 gives -0.5,
// 310 gives 0 and 285 gives 0.5.
double AutoPilot::tiltToward(double fistX, double goalX) {
    if (goalX > fistX + kDeadZone) return -0.5;  // right tilt: a negative x reading
    if (goalX < fistX - kDeadZone) return 0.5;
    return 0;
}

void AutoPilot::attach(GameRoot& root, std::function<bool()> handsOn) {
    GameRoot* r = &root;
    root.addFrameHandlerKey(keyOfTag(r, 0xA070), cb(r, [r, handsOn = std::move(handsOn)] {
                                if (!handsOn || !handsOn()) steer(*r);
                            }),
                            false);
}

}  // namespace wb
