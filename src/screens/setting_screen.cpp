#include "setting_screen.h"

#include "engine/runtime.h"

namespace wb {

namespace {
// A stored switch read as 0 or 1. Anything but 0 counts as 1, as the start-up reads it (it mutes
// and shows the overlay for every value but 0), so a hand-edited value keeps look and state alike.
int switchValue(const Store& so, const char* key) { return so.get(key) != 0 ? 1 : 0; }

void toFrame(Clip* c, const char* frame) {
    if (c) c->gotoAndStop(frame);
}
}  // namespace

Setting_140::Setting_140(const ClipInit& init) : MenuScreen(init, "2") { script(1, &Setting_140::frame1); }

ResetWindowMc_148* Setting_140::resetWindowMc() const { return child<ResetWindowMc_148>("resetWindowMc"); }

void Setting_140::frame1() {
    // Stopped, with its owner and backdrop.
    stop();
    linkOwner();
    toFrame(backMc(), "2");
    Runtime& rt = runtime();
    // The global volume already follows the store (the start-up and this switch set it).
    SoundOnOff = switchValue(*so, "SoundOnOff");
    if (SoundOnOff == 1) toFrame(soundOnOffBtn(), "2");
    picoSound = rt.makeSound("PicoSound");
    arm(soundOnOffBtn(), &Setting_140::soundOnOffBtnDown);
    // The effect switch.
    EffectOnOff = switchValue(*so, "EffectOnOff");
    if (EffectOnOff == 1) toFrame(effectOnOffBtn(), "2");
    arm(effectOnOffBtn(), &Setting_140::effectOnOffBtnDown);
    // The other buttons and the press sound.
    arm(resetDataBtn(), &Setting_140::resetDataBtnDown);
    arm(iconArrowBtn(), &Setting_140::iconArrowBtnDown);
    jumpSound = rt.makeSound("JumpSound");
}

void Setting_140::soundOnOffBtnDown() {
    Clip* btn = soundOnOffBtn();
    if (!btn) return;
    Runtime& rt = runtime();
    if (SoundOnOff == 1) {
        // The volume comes up first, so that the click is heard.
        rt.sound().setGlobalVolume(1);
        picoSound.play();
        SoundOnOff = 0;
    } else {
        rt.sound().setGlobalVolume(0);
        SoundOnOff = 1;
    }
    so->set("SoundOnOff", SoundOnOff);
    if (GameRoot* r = root()) r->SoundOnOff = SoundOnOff;
    toFrame(btn->childByName("miniCatSoundMc"), "5");
    btn->gotoAndStop(SoundOnOff == 1 ? "2" : "1");  // the new look starts its own mini cat
}

void Setting_140::effectOnOffBtnDown() {
    picoSound.play();
    GameRoot* r = root();
    Clip* overlay = r ? r->scanlineMc() : nullptr;
    if (EffectOnOff == 1) {
        if (overlay) overlay->visible = false;
        EffectOnOff = 0;
    } else {
        if (overlay) overlay->visible = true;
        EffectOnOff = 1;
    }
    so->set("EffectOnOff", EffectOnOff);
    if (r) r->EffectOnOff = EffectOnOff;
    toFrame(effectOnOffBtn(), EffectOnOff == 1 ? "2" : "1");
}

void Setting_140::resetDataBtnDown() {
    picoSound.play();
    if (Clip* w = resetWindowMc()) w->x = 0;
}

void Setting_140::iconArrowBtnDown() { leaveThrough("1", "title"); }

// The window's buttons are not among the screen's armed controls; a window left open when the
// back arrow is pressed must not reset during the slide.
void Setting_140::removeOwnHandlers() {
    if (ResetWindowMc_148* w = resetWindowMc()) w->disarm();
}

void Setting_140::endInnerClips() { clearEvent(); }

void Setting_140::clearEvent() {
    disarmAll();
    if (ResetWindowMc_148* w = resetWindowMc()) w->disarm();
    if (Clip* b = soundOnOffBtn()) toFrame(b->childByName("miniCatSoundMc"), "5");
    if (Clip* b = effectOnOffBtn()) toFrame(b->childByName("miniCatTvMc"), "9");
    if (Clip* b = resetDataBtn()) toFrame(b->childByName("minicatResetDataMc"), "14");
    toFrame(resetWindowMc(), "2");
    toFrame(backMc(), "4");
    gotoAndStop("2");
}

// The clean-up frame lets go of the sounds and the destination with the owner link.
void Setting_140::dropOwnRefs() {
    moveScene.clear();
    picoSound = Sound();
    jumpSound = Sound();
}

// ---- reset window

ResetWindowMc_148::ResetWindowMc_148(const ClipInit& init) : Clip(init) {
    script(1, &ResetWindowMc_148::frame1);
    script(2, &ResetWindowMc_148::frame2);
}

void ResetWindowMc_148::frame1() {
    stop();
    parentObject = ownerLink<Setting_140>(*this);
    so = runtime().store("MyData");
    // Pointed at, they show the hand, as the screen's own buttons do.
    if (Clip* y = childByName("yesBtn")) {
        y->handCursor = true;
        y->onPress(this, &ResetWindowMc_148::yesBtnDown);
    }
    if (Clip* n = childByName("noBtn")) {
        n->handCursor = true;
        n->onPress(this, &ResetWindowMc_148::noBtnDown);
    }
    picoSound = runtime().makeSound("PicoSound");
}

void ResetWindowMc_148::disarm() {
    if (Clip* y = childByName("yesBtn")) y->removePress(this, &ResetWindowMc_148::yesBtnDown);
    if (Clip* n = childByName("noBtn")) n->removePress(this, &ResetWindowMc_148::noBtnDown);
}

void ResetWindowMc_148::noBtnDown() {
    Setting_140* screen = parentObject.get();
    if (screen && pressesLocked(screen->root())) return;
    picoSound.play();
    x = 800;
}

// Without a sound: the store is emptied, the screen ended and the game started over from "init",
// with no curtain.
void ResetWindowMc_148::yesBtnDown() {
    auto screen = parentObject.lock();
    if (!screen || pressesLocked(screen->root())) return;
    auto root = screen->parentObject.lock();
    if (so) so->clear();
    so.reset();
    screen->clearEvent();
    if (root) root->gotoAndPlay("init");
}

void ResetWindowMc_148::frame2() {
    disarm();
    addFrameHandlerOnce(this, &ResetWindowMc_148::dropRefs);
}

void ResetWindowMc_148::dropRefs() {
    parentObject.reset();
    so.reset();
    picoSound = Sound();
    runtime().collectGarbage();
}

WB_REGISTER_CLIP(Setting_140);
WB_REGISTER_CLIP(ResetWindowMc_148);
WB_REGISTER_CLIP(MiniCatSoundOnMc_146);
WB_REGISTER_CLIP(MiniCatSoundOffMc_147);
WB_REGISTER_CLIP(MinicatResetDataMc_144);
WB_REGISTER_CLIP(MiniCatTvMc);

}  // namespace wb
