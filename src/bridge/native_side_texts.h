#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wb {

// What a desktop native side of the device bridge answers with, kept apart from the windowing
// library so that it can be checked on its own.

// The status codes that the native side sends.
inline constexpr const char* kAlertDialogClicked = "ALERT_DIALOG_BTN_CLICKED";
inline constexpr const char* kBatteryChanged = "BATTERY_CHANGED";
inline constexpr const char* kListViewTaped = "LIST_VIEW_TAPED";

// The answer of a message box whose buttons are the positive, negative and neutral labels in
// that order, button id = place (0, 1, 2). `showResult` is the message box call's result (below 0
// when the box could not be shown) and `buttonId` the id it reported (-1 when the box was
// closed without a button). Gives the pressed button's code (-1, -2, -3), or none: a box that
// failed or was closed without a button sends no answer, and never counts as the positive one.
std::optional<int32_t> messageBoxAnswer(int showResult, int buttonId, int buttonCount);

// The power state as the desktop reports it.
enum class PowerState { Unknown, OnBattery, NoBattery, Charging, Charged };
// A battery report: status, health, level (percent, -1 when unknown) and plugged.
std::string batteryRecord(PowerState state, int percent);

// A record value with the record's separators "," and ":" replaced by ";" and ".".
std::string recordValue(std::string_view value);
// A device record of the given pairs, each value passed through recordValue.
std::string deviceRecord(const std::vector<std::pair<std::string, std::string>>& facts);

// The items of a "list_view" call, separated by "---,"; the empty text is no items.
std::vector<std::string> splitListItems(std::string_view joined);
// The level text of a tap on item `index`: "item:<text>,id:<index>".
std::string listItemRecord(const std::string& item, int index);

}  // namespace wb
