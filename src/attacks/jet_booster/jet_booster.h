#pragma once
#include "attacks/families/families.h"

namespace wb {

// Jet booster: two mini cats on jet boosters dart from point to point in the middle band of the
// stage; at the end each finishes its move, its jet flickers and it dashes off to the right.
class JetBoosterCat : public AttackActor {
protected:
    JetBoosterCat(const ClipInit& init, bool first);
    int chooseGoal() override;
    bool movesInY() const override { return true; }
    int chooseGoalY() override;
    void startExit() override;
    Clip* jetMc() const { return childByName("jetMc"); }
};

class JetBoosterMc : public JetBoosterCat {
public:
    explicit JetBoosterMc(const ClipInit& init) : JetBoosterCat(init, true) {}
};
class JetBoosterMc2 : public JetBoosterCat {
public:
    explicit JetBoosterMc2(const ClipInit& init) : JetBoosterCat(init, false) {}
};

}  // namespace wb
