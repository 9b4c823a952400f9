#pragma once
#include "attacks/families/families.h"

namespace wb {

// Majin lamp: a walking lamp from which a genie keeps popping out. The genie's three hit areas
// are the attack's only scorer.

// The lamp: a walker; it leaves to the right by 800 plus half its width, and at the end of its
// exit stops the genie.
class MajinLampMc : public AttackActor {
public:
    explicit MajinLampMc(const ClipInit& init);
    Clip* shotMc() const { return childByName("shotMc"); }

protected:
    double exitDistance() override { return 800 + width() / 2; }
};

// The genie, the lamp's `shotMc`: in the lamp (frame "2") for a drawn 0.2, 0.4 or 0.6 s, out
// (frame "3") for 1 s, with a jump sound and its head and hand springing out. Its first stay in
// the lamp lasts one frame; once its own lifetime is over it stays out. Its detectors poll the
// lamp's timeUp.
class MajinLampMcAni_273 : public InnerActor {
public:
    // In the lamp the hit areas are hidden, but the overlap test ignores whether a clip is
    // shown: they keep their places and keep scoring there.
    static constexpr bool kScoresInLamp = true;
    // A spring starts from the present scale: the head and the hand pop out from this one.
    static constexpr double kPopFromScale = 0.4;

    explicit MajinLampMcAni_273(const ClipInit& init);
    Clip* headMc() const { return childByName("headMc"); }
    Clip* handMc() const { return childByName("handMc"); }

protected:
    void setUp() override;
    void phaseIn() override;
    void phaseOut() override;

private:
    void showAreas(int count, bool shown);
};

}  // namespace wb
