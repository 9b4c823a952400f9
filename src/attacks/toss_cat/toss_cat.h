#pragma once
#include "attacks/families/families.h"

namespace wb {

// Toss cat: a table at the bottom centre tosses nine spinning mini cats, one every 1.3 s; a fan
// at the left blows a gust about every 1.36 s; a trash can at the right lets a mouse pop out
// every 4 s. Only the tossed cats score.

// The table: rises like a ground strip; "2" wind-up, "3" toss; "4" at 12 s sinks to 480 plus
// its width.
class TossCatTableMc : public AttackProp {
public:
    explicit TossCatTableMc(const ClipInit& init);
    static constexpr int kTosses = 9;
    int i = 0;      // tosses made
    Ref<Clip> mc1;  // the last tossed cat

protected:
    void setUp() override;
    void slideOut() override;
    double outValue() override { return 480 + width(); }
    void released() override { mc1.reset(); }

private:
    void frame2();
    void frame3();
    void tossed();
};

// A tossed cat: a loop up and to the left, then out over the right edge, spinning three turns;
// its flight ends past the right edge by its current width.
class TossCatMc : public AttackProjectile {
public:
    explicit TossCatMc(const ClipInit& init) : AttackProjectile(init, ProjectileSpec{}) {}
    Sound jumpSound;

protected:
    void startFlight() override;
    void released() override { jumpSound = Sound(); }

private:
    void step();
};

// The fan: its cycle moves its fan head to a height drawn from a bag and blows a gust.
class TossCatFanMc : public AttackClip, public TimeUpHolder {
public:
    explicit TossCatFanMc(const ClipInit& init);
    ShuffleBag<int> moveXList;
    int moveX = 0;
    Clip* fanMc() const { return childByName("fanMc"); }

private:
    void frame1();
    void frame2();
    void frame3();
    void frame4();
    void headMoved();
    void lifetimeTick();
};

// A wind gust: drifts 180 to the right as it fades in 1 s; "1" holds, "2" ends it.
class TossCatWindMc : public AttackProjectile {
public:
    explicit TossCatWindMc(const ClipInit& init)
        : AttackProjectile(init, ProjectileSpec{.endsAtFlight = true, .endFrame = "2", .holdsFirstFrame = true}) {}

protected:
    void startFlight() override;
};

// The trash can: a side prop whose mouse pops out every cycle; after 12 s it leaves once the
// cycle then running has ended.
class TossCatTrashMc : public AttackClip, public TimeUpHolder {
public:
    explicit TossCatTrashMc(const ClipInit& init);
    Clip* mouseMc() const { return childByName("mouseMc"); }

private:
    void frame1();
    void frame3();
    void frame4();
};

}  // namespace wb
