#pragma once
#include <array>
#include <string>

#include "engine/clip.h"
#include "engine/geometry.h"
#include "engine/sound.h"
#include "engine/store.h"
#include "screens/badges.h"

namespace wb {

// The badge clips beside the first-launch badge; they share its behaviour (BadgeMc). No code
// creates them yet.
class FoundCreditsPageMc : public BadgeMc {
public:
    using BadgeMc::BadgeMc;
};
class ScanlineEffectOnMc : public BadgeMc {
public:
    using BadgeMc::BadgeMc;
};
class StudyWhiskerbopMc : public BadgeMc {
public:
    using BadgeMc::BadgeMc;
};

// A board mouse: watches its own stage position from its first frame and, the moment the card
// that carries it brings that position to the stage height 494.1, jumps off: it flips over and
// drops in 0.5 s, then rests where it fell.
class AchiBoardMouse : public Clip {
public:
    static constexpr double kJumpHeight = 494.1;

    AchiBoardMouse(const ClipInit& init, const char* jumpSoundSymbol);
    // Its own x and y at its first frame, taken as a point in its own coordinate space.
    Point targetPoint;
    // That point in stage coordinates, at the last frame event.
    Point globalPoint;
    Sound jumpSound;
    bool jumped() const { return currentFrame() == 2; }

private:
    void frame1();
    void frame2();
    void watch();
    void dropEnd();
    void dropRefs();
    const char* soundSymbol_;
};

class AchiBoardMouseMc_510 : public AchiBoardMouse {
public:
    explicit AchiBoardMouseMc_510(const ClipInit& init) : AchiBoardMouse(init, "TereUpSound") {}
};

class AchiBoardMouseCosplayMc_557 : public AchiBoardMouse {
public:
    explicit AchiBoardMouseCosplayMc_557(const ClipInit& init) : AchiBoardMouse(init, "CosplayUnlockSound") {}
};

// The achievements board: 64 conditions on 63 store keys, in the board's order; the first eight
// each light an icon.
struct AchievementsCount {
    std::array<bool, 8> lit{};
    int unlockNum = 0;  // conditions met, 0 to 64
};
AchievementsCount countAchievements(const Store& so);

// The board's picture with its icons iconAchi1 to iconAchi8 and its count unlockNum1 (ones) and
// unlockNum2 (tens): it fills itself in from the store "MyData" when it is shown, as the
// curtain's look "6" is filled when the curtain is sent there. `fill` fills any clip that holds
// those children.
class AchiBoardMc : public Clip {
public:
    explicit AchiBoardMc(const ClipInit& init);
    static void fill(Clip& board, const Store& so);
    int unlockNum = 0;

private:
    void frame1();
};

}  // namespace wb
