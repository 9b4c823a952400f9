#pragma once
#include "attacks/families/families.h"

namespace wb {

// Toro sushi: two mini cats poke in from beyond the side edges at y 330, each move to a new
// depth on a 6-point grid, while a sushi counter rises at the bottom and slides slowly right.
class ToroSushiCat : public AttackActor {
protected:
    ToroSushiCat(const ClipInit& init, bool left);
    void setUp() override { startX_ = x; }
    int chooseGoal() override;
    void startExit() override;

private:
    bool left_;
    double startX_ = 0;
};

class ToroSushiMcL : public ToroSushiCat {
public:
    explicit ToroSushiMcL(const ClipInit& init) : ToroSushiCat(init, true) {}
};
class ToroSushiMcR : public ToroSushiCat {
public:
    explicit ToroSushiMcR(const ClipInit& init) : ToroSushiCat(init, false) {}
};

// The counter: a ground strip that slides from x 800 to 1770 while it stands.
class ToroSushiTableMc : public AttackProp {
public:
    explicit ToroSushiTableMc(const ClipInit& init);

protected:
    void setUp() override;
    double outValue() override { return 480 + height(); }
};

}  // namespace wb
