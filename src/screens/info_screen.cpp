/*
 * Opens web pages and the gift composer from the information screen's buttons. The two page
 * buttons go straight to openPage, while the others first ask in a dialog whose answer comes back
 * later through a callback. Each answer handler therefore checks again that the screen is still
 * staying before it acts. The arrow leaves by MenuScreen's transition, which calls endInnerClips
 * once the curtain is down.
 */
#include "info_screen.h"

#include "bridge/pell.h"
#include "bridge/status_records.h"
#include "engine/runtime.h"
#include "root/build_settings.h"

namespace wb {

namespace {
// Answers arrive as text, so they are turned into a number before the comparison with a button
// code.
bool is(const std::string& answer, int32_t code) { return readWholeNumber(answer) == code; }
}  // namespace

Info_151::Info_151(const ClipInit& init) : MenuScreen(init, "2") { script(1, &Info_151::frame1); }

void Info_151::frame1() {
    stop();
    linkOwner();
    if (Clip* b = backMc()) b->gotoAndStop("2");
    arm(childByName("webBtn"), &Info_151::webBtnDown);
    arm(childByName("followBtn"), &Info_151::followBtnDown);
    arm(childByName("rateBtn"), &Info_151::rateBtnDown);
    arm(childByName("moreBtn"), &Info_151::moreBtnDown);
    arm(childByName("giftBtn"), &Info_151::giftBtnDown);
    arm(childByName("shopBtn"), &Info_151::shopBtnDown);
    arm(childByName("iconArrowBtn"), &Info_151::iconArrowBtnDown);
    jumpSound = runtime().makeSound("JumpSound");
}

void Info_151::openPage(const std::string& url) {
    // Returns before appNoEnd, so the exit on deactivation is not suspended for a page that never
    // opens.
    if (url.empty()) {
        runtime().traceLine("no address is set for this page");
        return;
    }
    if (GameRoot* r = root()) r->appNoEnd();
    runtime().platform().urlOpener->open(url);
}

void Info_151::webBtnDown() { openPage(BuildSettings::get().makerHomeUrl); }
void Info_151::followBtnDown() { openPage(BuildSettings::get().microblogPageUrl); }

void Info_151::rateBtnDown() {
    Pell::alertDialog().twoButtons("", "Crazy Whisker Bop?", "Yes, rate it!", "No, thanks",
                                   pellCb(this, [this](const std::string& a) { rateBtnAlert(a); }));
}

void Info_151::moreBtnDown() {
    Pell::alertDialog().twoButtons("", "Get More Apps?", "Yes", "No",
                                   pellCb(this, [this](const std::string& a) { moreBtnAlert(a); }));
}

void Info_151::giftBtnDown() {
    Pell::alertDialog().twoButtons("", "Gift Whisker Bop?", "Yes", "No",
                                   pellCb(this, [this](const std::string& a) { giftBtnAlert(a); }));
}

void Info_151::shopBtnDown() {
    // In shopBtnAlert the positive answer leads to the US shop and the neutral one to the JP shop.
    // Declining matches neither and opens nothing.
    Pell::alertDialog().threeButtons("", "Lantern Fox Shop", "US", "No, thanks", "JP",
                                     pellCb(this, [this](const std::string& a) { shopBtnAlert(a); }));
}

void Info_151::rateBtnAlert(const std::string& answer) {
    if (takesAnswers() && is(answer, PAlertDialogButtonStatus::BUTTON_POSITIVE)) openPage(BuildSettings::get().storePageUrl);
}

void Info_151::moreBtnAlert(const std::string& answer) {
    if (takesAnswers() && is(answer, PAlertDialogButtonStatus::BUTTON_POSITIVE)) openPage(BuildSettings::get().moreAppsUrl);
}

// The exit is suspended also when sharing is not available and no composer opens; the next
// activation restores it.
void Info_151::giftBtnAlert(const std::string& answer) {
    if (!takesAnswers() || !is(answer, PAlertDialogButtonStatus::BUTTON_POSITIVE)) return;
    // Not null here: takesAnswers has already checked the root.
    GameRoot* r = root();
    r->appNoEnd();
    r->giftBtn();
}

void Info_151::shopBtnAlert(const std::string& answer) {
    if (!takesAnswers()) return;
    if (is(answer, PAlertDialogButtonStatus::BUTTON_POSITIVE)) openPage(BuildSettings::get().shopUsUrl);
    else if (is(answer, PAlertDialogButtonStatus::BUTTON_NEUTRAL)) openPage(BuildSettings::get().shopJpUrl);
}

void Info_151::iconArrowBtnDown() { leaveThrough("1", "title"); }

// Runs behind the lowered curtain, before the screen goes to its own clean-up frame, and stops the
// backdrop's endless turning.
void Info_151::endInnerClips() {
    if (Clip* b = backMc()) b->gotoAndStop("4");
}

WB_REGISTER_CLIP(Info_151);

}  // namespace wb
