#pragma once
#include "engine/clip.h"

namespace wb {

class Play_67;

// The party backdrop and its party clock: frame "1" before the first party, "2" after a party,
// "3" the party look, whose linework turns for 12 s and fades in 0.2 s, after which the play
// screen rates the party; "4" its clean-up frame.
class BackMc_68 : public Clip {
public:
    explicit BackMc_68(const ClipInit& init);

    static constexpr double kTurnTime = 12;   // seconds
    static constexpr double kFadeTime = 0.2;  // seconds, after the turn

    Ref<Play_67> parentObject;

private:
    void frame1();
    void frame2() { stop(); }
    void frame3();
    void frame4();
    void partyEnd();
    void dropRefs();
};

}  // namespace wb
