#pragma once
#include <string>

#include "engine/clip.h"
#include "screens/menu_screen.h"

namespace wb {

// The information screen: the maker's home and microblog pages, the rate, more-apps, gift and
// shop dialogs, and the back arrow to the title. Every address is a setting of the build; the
// app's exit on deactivation is suspended (GameRoot's appNoEnd) just before the browser or the
// mail program takes over.
class Info_151 : public MenuScreen {
public:
    explicit Info_151(const ClipInit& init);

    Clip* backMc() const { return childByName("backMc"); }

    void webBtnDown();
    void followBtnDown();
    void rateBtnDown();
    void moreBtnDown();
    void giftBtnDown();
    void shopBtnDown();
    void iconArrowBtnDown();
    // Dialog answers: the answer text read as a whole number and compared with the button codes.
    void rateBtnAlert(const std::string& answer);
    void moreBtnAlert(const std::string& answer);
    void giftBtnAlert(const std::string& answer);
    void shopBtnAlert(const std::string& answer);

protected:
    void endInnerClips() override;

private:
    void frame1();
    // appNoEnd, then the address in a new browser window; an empty address opens nothing.
    void openPage(const std::string& url);
    // Answers are taken only while the screen is still shown (not once it is leaving).
    bool takesAnswers() const { return !leaving() && root() != nullptr; }
};

}  // namespace wb
