#pragma once
#include <memory>
#include <vector>

#include "engine/clip.h"
#include "engine/sound.h"
#include "engine/timer.h"
#include "play_screen.h"

namespace wb {

// A reward coin of the coin rain: it falls, pulled toward the fist when near it, then hops aside
// and drops out of the stage. Caught by the fist while it is in play, it flies to the score
// display and adds 5 points and one combo step on arrival.
class CoinMc : public Clip, public TimeUpHolder {
public:
    explicit CoinMc(const ClipInit& init);

    static constexpr int kPoints = 5;
    static constexpr double kFallEndY = 411;
    static constexpr double kCaughtRiseY = 132;
    static constexpr double kScoreX = 684.5, kScoreY = 45;

    Clip* hitMc() const { return childByName("hitMc"); }
    Clip* coinMc() const { return childByName("coinMc"); }
    bool caught() const { return hit; }
    // The fist: the hit area of the player cat's innermost pose clip, or nullptr.
    static Clip* fistOf(Clip& play);

    Ref<Play_67> parentObject;
    std::vector<int> mukiList;
    Sound coinSound;
    bool hit = false;
    std::shared_ptr<Timer> hitTimer;

private:
    void frame1();
    void frame3();
    void frame4();
    void magnet();
    void stopMagnet();
    void catchTest();
    void exitEnd();
    void arrive();
    void leave();
};

}  // namespace wb
