#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wb {

// ---- numbers in the native side's texts

// `text` read as a decimal number (blanks around it allowed; a sign, a fraction and an exponent
// too) and truncated toward zero; values beyond the 32-bit range stop at its ends. An empty text
// or one that is not a number reads 0. Never throws.
int32_t readWholeNumber(std::string_view text);
// `text` read as a decimal number; an empty text, one that is not a number or one beyond the
// range of a double reads 0.
double readNumber(std::string_view text);

// ---- records

// A battery report: pairs "key:value" separated by ",".
struct PBatteryStatus {
    static constexpr int32_t STATUS_UNKNOWN = 1;
    static constexpr int32_t STATUS_CHARGING = 2;
    static constexpr int32_t STATUS_DISCHARGING = 3;
    static constexpr int32_t STATUS_NOT_CHARGING = 4;
    static constexpr int32_t STATUS_FULL = 5;
    static constexpr int32_t HEALTH_UNKNOWN = 1;
    static constexpr int32_t HEALTH_GOOD = 2;
    static constexpr int32_t HEALTH_OVERHEAT = 3;
    static constexpr int32_t HEALTH_DEAD = 4;
    static constexpr int32_t HEALTH_OVER_VOLTAGE = 5;
    static constexpr int32_t HEALTH_UNSPECIFIED_FAILURE = 6;
    static constexpr int32_t HEALTH_COLD = 7;
    static constexpr int32_t BATTERY_PLUGGED_AC = 1;
    static constexpr int32_t BATTERY_PLUGGED_USB = 2;

    int32_t status = 0;
    int32_t health = 0;
    int32_t level = 0;
    int32_t plugged = 0;
    int32_t temperature = 0;
    std::optional<std::string> technology;

    static PBatteryStatus parse(std::string_view text);
    // The constant's name, or "NULL" for a value that has none.
    std::string statusToString() const;
    std::string healthToString() const;
    std::string pluggedToString() const;
};

// The device's build facts, from the answer of "get_device_status".
struct PDeviceStatus {
    std::optional<std::string> device;       // "device"
    std::optional<std::string> model;        // "model"
    std::optional<std::string> cpu_abi;      // "cpu_abi"
    std::optional<std::string> cpu_abi2;     // "cpu_abi2"
    std::optional<std::string> product;      // "product"
    std::optional<std::string> display;      // "display"
    std::optional<std::string> codename;     // "ver_codename"
    std::optional<std::string> incremental;  // "ver_incremental"
    std::optional<std::string> release;      // "ver_release"
    std::optional<std::string> sdk;          // "ver_sdk"
    int32_t sdk_int = 0;                     // "ver_sdk_int"

    static PDeviceStatus parse(std::string_view text);
};

// The tapped item of the native list view: two pairs, the item's text and then its number.
// The text may hold commas: the number is the pair after the last one.
struct PListItemStatus {
    std::string item;
    int32_t itemID = 0;

    static PListItemStatus parse(std::string_view text);
};

// The answer codes of an alert dialog, sent as decimal text ("-1", "-2", "-3").
struct PAlertDialogButtonStatus {
    PAlertDialogButtonStatus() = delete;
    static constexpr int32_t BUTTON_POSITIVE = -1;
    static constexpr int32_t BUTTON_NEGATIVE = -2;
    static constexpr int32_t BUTTON_NEUTRAL = -3;
};

// The platform's identifiers of its built-in menu icons.
struct PMenuIconID {
    PMenuIconID() = delete;
    static constexpr int32_t ADD = 17301555;
    static constexpr int32_t AGENDA = 17301556;
    static constexpr int32_t ALWAYS_LANDSCAPE_PORTRAIT = 17301557;
    static constexpr int32_t CALL = 17301558;
    static constexpr int32_t CAMERA = 17301559;
    static constexpr int32_t CLOSE_CLEAR_CANCEL = 17301560;
    static constexpr int32_t COMPASS = 17301561;
    static constexpr int32_t CROP = 17301562;
    static constexpr int32_t DAY = 17301563;
    static constexpr int32_t DELETE = 17301564;
    static constexpr int32_t DIRECTIONS = 17301565;
    static constexpr int32_t EDIT = 17301566;
    static constexpr int32_t GALLERY = 17301567;
    static constexpr int32_t HELP = 17301568;
    static constexpr int32_t INFO_DETAILS = 17301569;
    static constexpr int32_t MANAGE = 17301570;
    static constexpr int32_t MAPMODE = 17301571;
    static constexpr int32_t MONTH = 17301572;
    static constexpr int32_t MORE = 17301573;
    static constexpr int32_t MY_CALENDAR = 17301574;
    static constexpr int32_t MYLOCATION = 17301575;
    static constexpr int32_t MYPLACES = 17301576;
    static constexpr int32_t PREFERENCES = 17301577;
    static constexpr int32_t RECENT_HISTORY = 17301578;
    static constexpr int32_t REPORT_IMAGE = 17301579;
    static constexpr int32_t REVERT = 17301580;
    static constexpr int32_t ROTATE = 17301581;
    static constexpr int32_t SAVE = 17301582;
    static constexpr int32_t SEARCH = 17301583;
    static constexpr int32_t SEND = 17301584;
    static constexpr int32_t SET_AS = 17301585;
    static constexpr int32_t SHARE = 17301586;
    static constexpr int32_t SLIDESHOW = 17301587;
    static constexpr int32_t TODAY = 17301588;
    static constexpr int32_t UPLOAD = 17301589;
    static constexpr int32_t UPLOAD_YOU_TUBE = 17301590;
    static constexpr int32_t VIEW = 17301591;
    static constexpr int32_t WEEK = 17301592;
    static constexpr int32_t ZOOM = 17301593;
    static constexpr int32_t SORT_ALPHABETICALLY = 17301660;
    static constexpr int32_t SORT_BY_SIZE = 17301661;
};

}  // namespace wb
