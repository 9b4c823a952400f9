/*
 * Puts costumes on the player figures of the menu screens. A body clip's frame is its costume:
 * each frame change calls down to the inner figure, which asks the body for the number and dresses
 * its own picture. The title figure takes the costume from GameRoot and the result figure takes it
 * from the store; both hand it to wearCostume for their body clip.
 */
#include "screens/figures.h"

#include "engine/library.h"
#include "engine/runtime.h"
#include "root/mechanisms.h"
#include "screens/menu_screen.h"

namespace wb {

PlayerFigureBodyMc::PlayerFigureBodyMc(const ClipInit& init) : Clip(init) {
    for (int f = 1; f <= totalFrames(); ++f) script(f, &PlayerFigureBodyMc::dressInner);
}

void PlayerFigureBodyMc::dressInner() {
    stop();
    if (auto* inner = child<PlayerFigurePoseMc>("playerMc")) inner->dress();
}

PlayerFigurePoseMc::PlayerFigurePoseMc(const ClipInit& init) : Clip(init) {
    script(1, &PlayerFigurePoseMc::frame1);
    // A figure with fewer than five frames has no end look, so it gets no script for one.
    if (totalFrames() >= 5) script("5", &PlayerFigurePoseMc::dress);
}

void PlayerFigurePoseMc::frame1() {
    stop();
    dress();
}

void PlayerFigurePoseMc::dress() {
    // Costume 0 is worn when the parent is not a body clip.
    int costume = 0;
    if (auto* body = dynamic_cast<PlayerFigureBodyMc*>(parent())) costume = body->costume();
    if (Clip* pic = childByName("costumeMc")) wearCostume(*pic, costume);
}

// ---------------------------------------------------------------- title figure

PlayerTitleMc_7::PlayerTitleMc_7(const ClipInit& init) : Clip(init) {
    script(1, &PlayerTitleMc_7::frame1);
    script(2, &PlayerTitleMc_7::dress);
}

void PlayerTitleMc_7::frame1() {
    stop();
    if (Clip* p = parent()) parentObject = p->ref();
    dress();
}

void PlayerTitleMc_7::dress() {
    // The figure is set up before its screen has linked its owner: the root is found upward.
    int costume = 0;
    if (GameRoot* r = enclosingRoot(*this)) costume = r->cosplayNum;
    if (Clip* body = childByName("playerMc")) wearCostume(*body, costume);
}

// ---------------------------------------------------------------- result figure

PlayerResultMc_108::PlayerResultMc_108(const ClipInit& init) : Clip(init) {
    script(1, &PlayerResultMc_108::frame1);
    script(2, &PlayerResultMc_108::frame2);
}

void PlayerResultMc_108::frame1() {
    stop();
    if (Clip* p = parent()) parentObject = p->ref();
    so = runtime().store("MyData");
    // The stored number is used, so the costume does not depend on the owner link.
    if (Clip* body = childByName("playerMc")) wearCostume(*body, so->get("cosplayNum"));
}

// Leaves the release to a one-time frame handler instead of doing it inside the frame script.
void PlayerResultMc_108::frame2() { addFrameHandlerOnce(this, &PlayerResultMc_108::dropRefs); }

void PlayerResultMc_108::dropRefs() {
    parentObject.reset();
    so.reset();
}

WB_REGISTER_CLIP(PlayerFigureBodyMc);
WB_REGISTER_CLIP(PlayerFigurePoseMc);
WB_REGISTER_CLIP(PlayerTitleMc_7);
WB_REGISTER_CLIP(PlayerResultMc_108);

}  // namespace wb
