#pragma once
#include <memory>

#include "attacks/families/families.h"
#include "attacks/families/thrown_piece.h"

namespace wb {

// A fruit-slash cat: walks and makes big jumps, its picture never mirrored; `muki` only sets
// the direction of the jump. Its figure takes the jump pose at the first take-off and keeps it.
class FruitSlashCat : public AttackActor {
protected:
    FruitSlashCat(const ClipInit& init, ActorSpec numbers);
    void tookOff() override;
};

// The apple cat, from the left, also throws the fruit: one every 750 ms, alternately from the
// left half flying right and from the right half flying left, 14 in all, then a volley of four.
class FruitSlashAppleMc : public FruitSlashCat {
public:
    explicit FruitSlashAppleMc(const ClipInit& init);
    ShuffleBag<int> fruitList;  // the fruit kinds
    int i = 0;                  // 0: the next fruit comes from the left, 1: from the right
    std::shared_ptr<Timer> myTimer2;  // the throw timer

protected:
    void setUp() override;
    void startExit() override;
    void released() override;

private:
    void throwOne();
    void volley();
    void throwFruit(double atX, int facing, int kind);
};

// The orange cat, from the right; it leaves to the left.
class FruitSlashOrangeMc : public FruitSlashCat {
public:
    explicit FruitSlashOrangeMc(const ClipInit& init);

protected:
    void endInnerClips() override;
};

// A piece of fruit in flight: a self-testing thrown piece that ends below y 500.
class FruitSlashPiece : public SelfTestingPiece {
public:
    Clip* fruitMc() const { return childByName("fruitMc"); }

protected:
    using SelfTestingPiece::SelfTestingPiece;
};

// A whole fruit: a hit cuts it into two halves and ends it.
class FruitSlashFruitMc : public FruitSlashPiece {
public:
    explicit FruitSlashFruitMc(const ClipInit& init);
    int fruitNum = 1;  // its kind, 1 to 4

protected:
    void struck(int which) override;

private:
    void cut();
};

// A half: flies off and may score again on each target.
class FruitSlashFruitMc2 : public FruitSlashPiece {
public:
    explicit FruitSlashFruitMc2(const ClipInit& init);
};
class FruitSlashFruitMc3 : public FruitSlashFruitMc2 {
public:
    using FruitSlashFruitMc2::FruitSlashFruitMc2;
};

}  // namespace wb
