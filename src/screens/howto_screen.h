#pragma once
#include "engine/clip.h"
#include "screens/menu_screen.h"

namespace wb {

// The how-to screen: a page of pictures that explains the game; its back arrow leads to the title.
class HowTo_121 : public MenuScreen {
public:
    explicit HowTo_121(const ClipInit& init);

    Clip* howToMoveMc() const { return childByName("howToMoveMc"); }
    void iconArrowBtnDown();

private:
    void frame1();
};

}  // namespace wb
