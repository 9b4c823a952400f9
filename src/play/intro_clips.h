#pragma once
#include <memory>

#include "engine/clip.h"
#include "engine/sound.h"
#include "engine/timer.h"

namespace wb {

class Play_67;

// The countdown cat of the intro: walks across and throws three signs.
class MiniCat321Mc : public Clip {
public:
    explicit MiniCat321Mc(const ClipInit& init);

private:
    void frame1();
    void tick();
    void walkEnd();
    void throwSign(const char* symbol);
    void frame2() { throwSign("MiniCatPawSignMc"); }
    void frame3() { throwSign("MiniCat3SignMc"); }
    void frame4() { throwSign("MiniCat2SignMc"); }
    void frame5();
    Ref<Play_67> parentObject;
    Sound tereUpSound;
    std::shared_ptr<Timer> myTimer;
};

// The GO cat: flies across on its jet.
class MiniCatGoMc : public Clip {
public:
    explicit MiniCatGoMc(const ClipInit& init);

private:
    void frame1();
    void frame2();
    void fadeEnd();
    Ref<Play_67> parentObject;
    Sound rainbowSound;
};

// The hurry mouse that runs across at three seconds left.
class MouseHurryMc : public Clip {
public:
    explicit MouseHurryMc(const ClipInit& init);

private:
    void frame1();
    void frame2();
    Ref<Play_67> parentObject;
};

// The stop cat of the time-up with its speech bubble.
class MiniCatStopMc : public Clip {
public:
    explicit MiniCatStopMc(const ClipInit& init);

private:
    void frame1();
    void frame2();
    void frame3();
    Ref<Play_67> parentObject;
    Sound jumpSound;
};

}  // namespace wb
