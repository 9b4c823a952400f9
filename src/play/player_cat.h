#pragma once
#include <memory>

#include "engine/clip.h"
#include "engine/runtime.h"
#include "engine/sound.h"
#include "engine/timer.h"
#include "hit_detectors.h"
#include "play_screen.h"

namespace wb {

class NekoPlayMc2_89;

// The player cat: punches by itself; the player steers it left and right by tilting.
//   1 set-up (standing body); "2" the intro starts it: the punch loop shows and steering
//   starts; 3 walking in, then steering; "4" time-up: walks to x 222 and stands;
//   "5" the fish catch (party time starts), then back to 3; "6" clean-up.
// Children: `angryFaceMc`; `playerMc`, the standing body on frame 1 and the punch loop from
// frame 2 on.
class NekoPlayMc_87 : public Clip, public TimeUpHolder {
public:
    explicit NekoPlayMc_87(const ClipInit& init);

    static constexpr double kStep = 22;        // points an accelerometer update
    static constexpr double kWalkInEnd = 168;  // steering starts once x passes this
    static constexpr double kRightLimit = 782, kLeftLimit = 18;
    static constexpr double kRightEdge = 800, kLeftEdge = 0;
    static constexpr int kUpdateMs = 33;
    static constexpr double kClosingX = 222;

    Clip* angryFaceMc() const { return childByName("angryFaceMc"); }
    NekoPlayMc2_89* punchLoop() const;
    // The worn costume, read afresh from the root.
    int costume() const;

    Ref<Play_67> parentObject;
    Sound jumpSound;
    int moveSwitch = 0;  // 0 walking in, 1 steering
    int muki = 1;        // facing: 1 right, -1 left
    Ref<Clip> mc1;       // the fish it flings at a catch, until that fish is removed

private:
    void frame1();
    void frame2();
    void frame3() { stop(); }
    void frame4();
    void frame5();
    void frame6();
    void tilt(AccelReading r);
    void flingFish();
    void dropRefs();
};

// The punch loop: the pose animation and the fist tests. The fist is tested against the main
// target, the party target and the fish every 50 ms, each at most once a hit cycle; on the fish
// it starts party time. The end pose `playerMc3` shows at its frame "4"; "5" is its clean-up.
class NekoPlayMc2_89 : public HitCycle {
public:
    explicit NekoPlayMc2_89(const ClipInit& init);

    static constexpr int kTestMs = 50;
    static constexpr double kFistAwayY = 9999;

    // The fist: the hit area of the pose animation.
    Clip* fist() const;

    Ref<NekoPlayMc_87> parentObject;
    bool hit = false;   // the main target, this cycle
    bool hit2 = false;  // the party target, this cycle
    bool hit3 = false;  // the fish, this cycle
    int hitTimerNum = kTestMs;

protected:
    void setOwner() override;
    void clearHits() override;
    void testTick() override;
    bool cycleGoesOn() override;
    void stopCycle() override;
    void ended() override;

private:
    void frame5();
    void dropRefs();
};

// The pose animation: two poses 100 ms apart, each with a fresh `NyaSound`; the fist `hitMc`
// stands at x 249 in pose 1 and x 207 in pose 2. Bodies `playerMc` (pose 1) and `playerMc2`
// (pose 2) wear the costume.
class PlayerPlayMcAni_90 : public Clip {
public:
    explicit PlayerPlayMcAni_90(const ClipInit& init);

    static constexpr int kPoseMs = 100;
    static constexpr double kFistX1 = 249, kFistX2 = 207;

    Ref<NekoPlayMc2_89> parentObject;
    std::shared_ptr<Timer> myTimer;
    Sound nyaSound;
    SoundChannel nyaSound_channel;

private:
    void frame1();
    void frame2();
    void frame3();
    void frame4();
    void frame5();
    void nya();
    void wear(const char* body);
    void dropRefs();
};

}  // namespace wb
