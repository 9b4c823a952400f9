#pragma once
#include <memory>

#include "engine/clip.h"
#include "engine/sound.h"
#include "engine/store.h"
#include "root/clip_kinds.h"
#include "screens/menu_screen.h"

namespace wb {

class ResetWindowMc_148;

// The settings screen: the sound and scan-line switches, written to the store and applied at
// once, and the data reset behind its yes / no window.
class Setting_140 : public MenuScreen {
public:
    explicit Setting_140(const ClipInit& init);

    // The screen's copies of the two store keys, 0 or 1.
    int SoundOnOff = 0;
    int EffectOnOff = 0;
    Sound picoSound;

    Clip* soundOnOffBtn() const { return childByName("soundOnOffBtn"); }
    Clip* effectOnOffBtn() const { return childByName("effectOnOffBtn"); }
    Clip* resetDataBtn() const { return childByName("resetDataBtn"); }
    Clip* iconArrowBtn() const { return childByName("iconArrowBtn"); }
    ResetWindowMc_148* resetWindowMc() const;
    Clip* backMc() const { return childByName("backMc"); }

    void soundOnOffBtnDown();
    void effectOnOffBtnDown();
    void resetDataBtnDown();
    void iconArrowBtnDown();
    // Ends the screen: its handlers, its mini cats, the reset window, the backdrop, then the
    // clean-up frame. Run by the reset's yes and by the end step of leaving.
    void clearEvent();

protected:
    void removeOwnHandlers() override;
    void endInnerClips() override;
    void dropOwnRefs() override;

private:
    void frame1();
};

// The reset window: parked at x 800, shown at x 0 by the reset button.
class ResetWindowMc_148 : public Clip {
public:
    explicit ResetWindowMc_148(const ClipInit& init);

    Ref<Setting_140> parentObject;
    std::shared_ptr<Store> so;
    Sound picoSound;

    void yesBtnDown();
    void noBtnDown();
    // Takes the handlers off both buttons (the screen is leaving).
    void disarm();

private:
    void frame1();
    void frame2();
    void dropRefs();
};

// The mini cats on the buttons: looping animators.
class MiniCatSoundOnMc_146 : public LoopingAnimator {
public:
    explicit MiniCatSoundOnMc_146(const ClipInit& init) : LoopingAnimator(init, 250, 4) {}
};

class MiniCatSoundOffMc_147 : public LoopingAnimator {
public:
    explicit MiniCatSoundOffMc_147(const ClipInit& init) : LoopingAnimator(init, 300, 4) {}
};

class MinicatResetDataMc_144 : public LoopingAnimator {
public:
    explicit MinicatResetDataMc_144(const ClipInit& init) : LoopingAnimator(init, 150, 13) {}
};

// The scan-line switch's mini cat: six poses, one every 200 ms; clean-up frame 9.
class MiniCatTvMc : public LoopingAnimator {
public:
    explicit MiniCatTvMc(const ClipInit& init) : LoopingAnimator(init, 200, 8) {}
};

}  // namespace wb
