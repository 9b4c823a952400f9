/*
 * Holds the how-to page still with its pictures on frame "2", and lets the arrow leave for the
 * title by the steps inherited from MenuScreen.
 */
#include "howto_screen.h"

#include "engine/runtime.h"

namespace wb {

HowTo_121::HowTo_121(const ClipInit& init) : MenuScreen(init, "2") { script(1, &HowTo_121::frame1); }

void HowTo_121::frame1() {
    stop();
    parentObject = rootOwnerOf(*this);
    if (Clip* m = howToMoveMc()) m->gotoAndStop("2");
    arm(childByName("iconArrowBtn"), &HowTo_121::iconArrowBtnDown);
    jumpSound = runtime().makeSound("JumpSound");
}

void HowTo_121::iconArrowBtnDown() { leaveThrough("1", "title"); }

WB_REGISTER_CLIP(HowTo_121);

}  // namespace wb
