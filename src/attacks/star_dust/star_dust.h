#pragma once
#include "attacks/families/families.h"

namespace wb {

// Star dust: for 11 s a star-dust piece every second and a star every half second (each with an
// impact sound) fall diagonally across the stage from above the top edge, from a left and a
// right band in turn.
class StarDustAddChildMc : public AttackClip {
public:
    explicit StarDustAddChildMc(const ClipInit& init);
    int i = 0;  // band of the next star-dust piece: 0 left, 1 right
    int n = 0;  // band of the next star
    std::shared_ptr<Timer> dustTimer, starTimer;
    Sound impactSound;

protected:
    void released() override;

private:
    void frame1();
    void frame2();
    void dustTick();
    void starTick();
    void leave();
    void leaveNow();
    void drop(const char* symbol, int& band);
};

// A falling piece: down and to the right for 1.5 s, scoring as it falls.
class StarDustPiece : public AttackClip, public TimeUpHolder {
protected:
    explicit StarDustPiece(const ClipInit& init);

private:
    void frame1();
    void frame3() { stop(); }
    void frame4();
    void fallEnded();
};

class StarDustMc : public StarDustPiece {
public:
    explicit StarDustMc(const ClipInit& init) : StarDustPiece(init) {}
};
class StarDustStarMc : public StarDustPiece {
public:
    explicit StarDustStarMc(const ClipInit& init) : StarDustPiece(init) {}
};

}  // namespace wb
