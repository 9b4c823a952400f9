#include "bridge/native_side_texts.h"

#include "bridge/status_records.h"

namespace wb {

std::optional<int32_t> messageBoxAnswer(int showResult, int buttonId, int buttonCount) {
    if (showResult < 0) return std::nullopt;
    if (buttonId < 0 || buttonId >= buttonCount || buttonId > 2) return std::nullopt;
    static constexpr int32_t kCodes[3] = {PAlertDialogButtonStatus::BUTTON_POSITIVE,
                                          PAlertDialogButtonStatus::BUTTON_NEGATIVE,
                                          PAlertDialogButtonStatus::BUTTON_NEUTRAL};
    return kCodes[buttonId];
}

std::string batteryRecord(PowerState state, int percent) {
    using B = PBatteryStatus;
    int status = B::STATUS_UNKNOWN, health = B::HEALTH_UNKNOWN, plugged = 0;
    switch (state) {
        case PowerState::Unknown: break;
        case PowerState::NoBattery: plugged = B::BATTERY_PLUGGED_AC; break;
        case PowerState::OnBattery:
            status = B::STATUS_DISCHARGING;
            health = B::HEALTH_GOOD;
            break;
        case PowerState::Charging:
            status = B::STATUS_CHARGING;
            health = B::HEALTH_GOOD;
            plugged = B::BATTERY_PLUGGED_AC;
            break;
        case PowerState::Charged:
            status = B::STATUS_FULL;
            health = B::HEALTH_GOOD;
            plugged = B::BATTERY_PLUGGED_AC;
            break;
    }
    int level = percent < 0 || percent > 100 ? -1 : percent;
    return "status:" + std::to_string(status) + ",health:" + std::to_string(health) +
           ",level:" + std::to_string(level) + ",plugged:" + std::to_string(plugged);
}

std::string recordValue(std::string_view value) {
    std::string out(value);
    for (char& c : out) {
        if (c == ',') c = ';';
        else if (c == ':') c = '.';
    }
    return out;
}

std::string deviceRecord(const std::vector<std::pair<std::string, std::string>>& facts) {
    std::string out;
    for (auto& [key, value] : facts) {
        if (!out.empty()) out += ',';
        out += key + ':' + recordValue(value);
    }
    return out;
}

std::vector<std::string> splitListItems(std::string_view joined) {
    std::vector<std::string> items;
    if (joined.empty()) return items;
    static constexpr std::string_view kSeparator = "---,";
    for (;;) {
        size_t at = joined.find(kSeparator);
        items.emplace_back(joined.substr(0, at));
        if (at == std::string_view::npos) return items;
        joined.remove_prefix(at + kSeparator.size());
    }
}

std::string listItemRecord(const std::string& item, int index) { return "item:" + item + ",id:" + std::to_string(index); }

}  // namespace wb
