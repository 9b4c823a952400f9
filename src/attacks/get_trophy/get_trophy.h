#pragma once
#include "attacks/families/families.h"
#include "root/flower_shower.h"

namespace wb {

// Get trophy: a mini cat holding up a hopping trophy walks to random spots without ever turning,
// under a flower shower it runs itself; two poles stand at the sides and a ground strip lies
// under it. Only the trophy cat's detector scores.
class GetTrophyMc : public AttackActor {
public:
    explicit GetTrophyMc(const ClipInit& init);
    double trophyMcMoveY = -8;  // the trophy's vertical speed, points a frame
    FlowerShower flowerShower;
    Clip* trophyMc() const { return childByName("trophyMc"); }

protected:
    void setUp() override;
    double exitDistance() override { return 800 + width() / 2; }
    void exitEnded() override;

private:
    void bob();
};

class GetTrophyPoleMcL : public AttackProp {
public:
    explicit GetTrophyPoleMcL(const ClipInit& init);

protected:
    double outValue() override { return -width(); }
};

class GetTrophyPoleMcR : public AttackProp {
public:
    explicit GetTrophyPoleMcR(const ClipInit& init);

protected:
    double outValue() override { return 800 + width(); }
};

class GetTrophyGroundMc : public AttackProp {
public:
    explicit GetTrophyGroundMc(const ClipInit& init);

protected:
    double outValue() override { return 480 + height(); }
};

}  // namespace wb
