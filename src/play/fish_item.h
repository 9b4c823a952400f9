#pragma once
#include <memory>
#include <vector>

#include "engine/clip.h"
#include "engine/sound.h"
#include "engine/timer.h"

namespace wb {

class Play_67;

// The fish item: three visits a game (sent to "3" by the game clock). It slides in at the top,
// wanders for 2 s, drops to the middle, rests, rises away and hides. Caught by the fist (sent to
// "7" by the player cat) it rises away at once and leaves a burst behind.
class ItemMc_85 : public Clip {
public:
    explicit ItemMc_85(const ClipInit& init);

    static constexpr double kHitRestY = -22;   // the hit area's place inside the fish
    static constexpr double kHitAwayY = -1000; // from a catch until the fish hides

    Clip* hitMc() const { return childByName("hitMc"); }
    Clip* fishShineMc() const { return childByName("fishShineMc"); }
    Clip* fishShineMc2() const { return childByName("fishShineMc2"); }

    Ref<Play_67> parentObject;
    Sound timerSound, fishDownSound, fishUpSound;
    Ref<Clip> fishImpactMc;  // the catch burst while it runs
    int moveX = 0;
    std::vector<double> moveTimeList;
    int moveTime = 0;
    std::shared_ptr<Timer> myTimer;  // the 2-second stay timer of the current visit

private:
    void frame1();
    void frame2();
    void frame3();
    void frame4();
    void frame5();
    void frame6();
    void frame7();
    void frame8();
    void stayEnd();
    void legEnd();
    void dropEnd();
    void catchRiseEnd();
    void cancelStay();
    void makeBurst();
    void dropRefs();
};

}  // namespace wb
