#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/clip.h"
#include "engine/library.h"
#include "engine/sound.h"
#include "engine/store.h"
#include "root/game_root.h"

namespace wb {

class BackTransitionMc_39;

// Registers `Class` under a further symbol name, for library clips that share one behaviour.
#define WB_REGISTER_CLIP_FOR(Class, Tag, Name)                                                          \
    static ::wb::ClassRegistrar wb_registrar_##Class##_##Tag(Name, [](const ::wb::ClipInit& i) {        \
        return std::static_pointer_cast<::wb::Clip>(::wb::makeGuarded<Class>(i));                       \
    })

// A picture that holds on frame 1 and has further frames that its owner sends it to (buttons,
// record badges, switch looks, figures' end looks).
class StillClip : public Clip {
public:
    explicit StillClip(const ClipInit& init);

private:
    void hold() { stop(); }
};

// The owner link of a clip that stands directly on GameRoot (empty elsewhere, e.g. in a preview).
Ref<GameRoot> rootOwnerOf(Clip& c);
// The GameRoot that holds `c`, however deep, or nullptr.
GameRoot* enclosingRoot(Clip& c);
// GameRoot's curtain, or nullptr.
BackTransitionMc_39* curtainOf(const GameRoot* root);
// True while the curtain is away from its park: no screen takes a press then, so that a press
// during a slide cannot start a second transition or a reset.
bool pressesLocked(const GameRoot* root);

// A digit strip that can be rewritten with a shorter number: the places prefix{first},
// prefix{first + 1}, ... that exist on `owner` are blanked (frame 1), then `value` is written,
// ones first, digit d at frame d + 2. A number longer than the places shows all nines.
void rewriteDigits(Clip& owner, const std::string& prefix, int64_t value, int first = 1);

// A menu screen at one of GameRoot's labels that leaves through the transition curtain. It
// holds the transition recipe, written once for every leaving screen:
//   the control's handler calls leaveThrough(look, label): `moveScene`, the curtain's look
//   (filled in at once), then btnEvent: the screen's extra first step, JumpSound, the curtain's
//   0.4 s slide, titleSwitch (title and result), every press handler and the screen's own
//   handlers removed; when the curtain covers the stage, the end step: inner clips to their end
//   frames, the screen to its clean-up frame, the curtain parked, GameRoot to `moveScene`.
class MenuScreen : public Clip {
public:
    MenuScreen(const ClipInit& init, const char* cleanupFrame);

    Ref<GameRoot> parentObject;
    std::shared_ptr<Store> so;
    std::string moveScene;
    Sound jumpSound;

    GameRoot* root() const { return parentObject.get(); }
    BackTransitionMc_39* curtain() const { return curtainOf(root()); }
    // True from the transition step on: the screen is on its way out.
    bool leaving() const { return leaving_; }

    // Steps 1 and 2 of the transition recipe.
    void leaveThrough(const std::string& look, const std::string& label);
    void btnEvent();

protected:
    // The first frame script's common start: owner link and store.
    void linkOwner();
    // Arms `handler` as the press handler of `control`; presses while the curtain is away from
    // its park do nothing. Every armed handler goes in the transition step.
    template <class C>
    void arm(Clip* control, void (C::*handler)()) {
        if (!control) return;
        C* self = static_cast<C*>(this);
        HandlerKey key = keyOf(self, handler);
        control->handCursor = true;
        control->addPress(key, cb(self, [self, handler] {
                              if (!pressesLocked(self->root())) (self->*handler)();
                          }));
        for (auto& a : armed_)
            if (a.control.get() == control && a.key == key) return;  // re-armed: already listed
        armed_.push_back({control->ref(), key});
    }
    void disarmAll();

    // The parts of the recipe that differ per screen.
    virtual void extraFirstStep() {}
    virtual void removeOwnHandlers() {}  // per-frame, timer and request handlers
    virtual void endInnerClips() {}
    virtual void dropOwnRefs() {}
    bool setsTitleSwitch = false;

private:
    void endStep();
    void cleanupFrame();
    void dropRefs();
    struct Armed {
        Ref<Clip> control;
        HandlerKey key;
    };
    std::vector<Armed> armed_;
    std::string cleanupFrame_;
    bool leaving_ = false;
};

}  // namespace wb
