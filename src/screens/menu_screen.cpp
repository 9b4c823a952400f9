/*
 * Carries a menu screen from a press to GameRoot's next label. leaveThrough notes the destination
 * and dresses the curtain, btnEvent starts the slide and takes the handlers off, and endStep swaps
 * the screens once the curtain is down. leaving_ is set once and not cleared, so a screen object
 * leaves a single time.
 */
#include "screens/menu_screen.h"

#include <algorithm>

#include "engine/runtime.h"
#include "screens/curtain.h"

namespace wb {

StillClip::StillClip(const ClipInit& init) : Clip(init) { script(1, &StillClip::hold); }

Ref<GameRoot> rootOwnerOf(Clip& c) { return ownerLink<GameRoot>(c); }

GameRoot* enclosingRoot(Clip& c) {
    for (Clip* p = c.parent(); p; p = p->parent())
        if (auto* r = dynamic_cast<GameRoot*>(p)) return r;
    return nullptr;
}

BackTransitionMc_39* curtainOf(const GameRoot* root) {
    return root ? dynamic_cast<BackTransitionMc_39*>(root->backTransitionMc()) : nullptr;
}

bool pressesLocked(const GameRoot* root) {
    BackTransitionMc_39* c = curtainOf(root);
    // Without a curtain nothing is locked.
    return c && c->away();
}

void rewriteDigits(Clip& owner, const std::string& prefix, int64_t value, int first) {
    int places = 0;
    while (owner.childIfAny(prefix + std::to_string(first + places))) ++places;  // up to the first place missing
    if (places == 0) return;
    // Every place is blanked first, or the leading digits of a longer old number would stay in
    // view.
    for (int p = 0; p < places; ++p) owner.childByName(prefix + std::to_string(first + p))->gotoAndStop(1);
    std::string text = std::to_string(std::max<int64_t>(0, value));
    if (static_cast<int>(text.size()) > places) text.assign(static_cast<size_t>(places), '9');
    int len = static_cast<int>(text.size());
    // With 407 on five places, place 1 gets the 7 (frame 9), place 2 the 0 (frame 2) and place 3
    // the 4 (frame 6); places 4 and 5 stay blank. 12345 on four places shows 9999.
    for (int p = 0; p < len; ++p) {
        int d = text[static_cast<size_t>(len - 1 - p)] - '0';
        owner.childByName(prefix + std::to_string(first + p))->gotoAndStop(d + 2);
    }
}

// ---------------------------------------------------------------- MenuScreen

MenuScreen::MenuScreen(const ClipInit& init, const char* cleanupFrame) : Clip(init), cleanupFrame_(cleanupFrame) {
    script(cleanupFrame_, &MenuScreen::cleanupFrame);
}

void MenuScreen::linkOwner() {
    parentObject = rootOwnerOf(*this);
    so = runtime().store("MyData");
}

void MenuScreen::disarmAll() {
    for (auto& a : armed_)
        if (Clip* c = a.control.get()) c->removePressKey(a.key);
    armed_.clear();
}

void MenuScreen::leaveThrough(const std::string& look, const std::string& label) {
    // Checked before moveScene is written, so a second call cannot redirect an exit under way.
    if (leaving_) return;
    moveScene = label;
    if (BackTransitionMc_39* c = curtain()) c->showLook(look);
    btnEvent();
}

void MenuScreen::btnEvent() {
    if (leaving_) return;
    leaving_ = true;
    extraFirstStep();
    jumpSound.play();
    if (BackTransitionMc_39* c = curtain()) c->slideDown(cb(this, &MenuScreen::endStep));
    if (setsTitleSwitch)
        if (GameRoot* r = root()) r->titleSwitch = 1;
    disarmAll();
    removeOwnHandlers();
}

void MenuScreen::endStep() {
    KeepAlive keep(*this);  // going to the next label takes this screen away
    // Inner clips end first, while they can still be reached through the screen; the jump of
    // GameRoot comes last.
    endInnerClips();
    gotoAndStop(cleanupFrame_);
    if (BackTransitionMc_39* c = curtain()) c->park();
    if (GameRoot* r = root()) r->gotoAndStop(moveScene);
}

void MenuScreen::cleanupFrame() {
    stop();
    addFrameHandlerOnce(this, &MenuScreen::dropRefs);
}

void MenuScreen::dropRefs() {
    dropOwnRefs();
    parentObject.reset();
    so.reset();
    runtime().collectGarbage();
}

}  // namespace wb
