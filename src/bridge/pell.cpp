#include "bridge/pell.h"

namespace wb {

void PellFunc_AlertDialog::oneButton(const std::string& title, const std::string& message, const std::string& label,
                                     PellCallback callback) const {
    PellCore::alertDialog(title, message, std::move(callback), label);
}

void PellFunc_AlertDialog::twoButtons(const std::string& title, const std::string& message,
                                      const std::string& positiveLabel, const std::string& negativeLabel,
                                      PellCallback callback) const {
    PellCore::alertDialog(title, message, std::move(callback), positiveLabel, negativeLabel);
}

void PellFunc_AlertDialog::threeButtons(const std::string& title, const std::string& message,
                                        const std::string& positiveLabel, const std::string& negativeLabel,
                                        const std::string& neutralLabel, PellCallback callback) const {
    PellCore::alertDialog(title, message, std::move(callback), positiveLabel, negativeLabel, neutralLabel);
}

void PellFunc_Toast::longTime(const std::string& text) const { PellCore::toast(text, true); }
void PellFunc_Toast::shortTime(const std::string& text) const { PellCore::toast(text, false); }

void PellFunc_Battery::manage(PellCallback callback) const { PellCore::batteryStatus(std::move(callback)); }
void PellFunc_Battery::stop() const { PellCore::stopBatteryStatus(); }

void PellFunc_ClipBoard::setText(const std::string& text) const { PellCore::setClipBoardText(text); }
std::string PellFunc_ClipBoard::getText() const { return PellCore::getClipBoardText(); }
bool PellFunc_ClipBoard::hasText() const { return PellCore::hasClipBoardText(); }

void PellFunc_ProgressDialog::spinner(const std::string& title, const std::string& message) const {
    PellCore::progressDialogSpinner(title, message);
}
void PellFunc_ProgressDialog::horizontal(const std::string& title, const std::string& message, int32_t max,
                                         int32_t progress, int32_t secondaryProgress) const {
    PellCore::progressDialogHorizontal(title, message, max, progress, secondaryProgress);
}
void PellFunc_ProgressDialog::setProgress(int32_t progress) const { PellCore::progressDialogSetProgress(progress); }
void PellFunc_ProgressDialog::dispose() const { PellCore::progressDialogDismiss(); }

void PellFunc_ListView::show(const std::vector<std::string>& items, PellCallback callback) const {
    PellCore::setListView(items, std::move(callback));
}
void PellFunc_ListView::dispose() const { PellCore::removeListView(); }

Point Pell::displaySize() { return PellCore::displaySize(); }
std::string Pell::deviceStatus() { return PellCore::deviceStatus(); }
void Pell::statusBarMessage(const std::string& text, int32_t value) { PellCore::statusBarMessage(text, value); }
void Pell::dispose() { PellCore::dispose(); }
void Pell::initialize() { PellCore::initialize(); }

}  // namespace wb
