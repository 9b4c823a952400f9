#include "bridge/status_records.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace wb {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal number: [sign] digits [. digits] [e [sign] digits], at least one mantissa digit,
// blanks around it. Names (inf, nan) and hexadecimal are not numbers here.
std::optional<double> parseDecimal(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    size_t n = s.size(), i = 0;
    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    size_t bodyStart = i;
    size_t intStart = i;
    while (i < n && isDigit(s[i])) ++i;
    size_t intDigits = i - intStart;
    size_t fracStart = i, fracDigits = 0;
    if (i < n && s[i] == '.') {
        fracStart = ++i;
        while (i < n && isDigit(s[i])) ++i;
        fracDigits = i - fracStart;
    }
    if (intDigits + fracDigits == 0) return std::nullopt;
    long exponent = 0;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < n && (s[i] == '+' || s[i] == '-')) expNegative = s[i++] == '-';
        size_t expStart = i;
        while (i < n && isDigit(s[i])) {
            exponent = std::min<long>(exponent * 10 + (s[i] - '0'), 100000000L);
            ++i;
        }
        if (i == expStart) return std::nullopt;
        if (expNegative) exponent = -exponent;
    }
    if (i != n) return std::nullopt;

    double v = 0;
    auto r = std::from_chars(s.data() + bodyStart, s.data() + n, v, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: which one follows from the place of the first
        // significant digit.
        long place = 0;
        bool found = false;
        for (size_t k = 0; k < intDigits && !found; ++k)
            if (s[intStart + k] != '0') {
                place = static_cast<long>(intDigits - k - 1);
                found = true;
            }
        for (size_t k = 0; k < fracDigits && !found; ++k)
            if (s[fracStart + k] != '0') {
                place = -static_cast<long>(k + 1);
                found = true;
            }
        v = found && place + exponent >= 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (r.ec != std::errc() || r.ptr != s.data() + n) {
        return std::nullopt;
    }
    return negative ? -v : v;
}

// The text between the first ":" and the next one (or the end); none without a ":".
std::optional<std::string_view> pairValue(std::string_view pair) {
    size_t colon = pair.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    size_t next = pair.find(':', colon + 1);
    return pair.substr(colon + 1, next == std::string_view::npos ? std::string_view::npos : next - colon - 1);
}

// Calls f(key, value) for each pair of a record text, in order.
template <class F>
void forEachPair(std::string_view text, F&& f) {
    for (;;) {
        size_t comma = text.find(',');
        std::string_view piece = text.substr(0, comma);
        f(piece.substr(0, piece.find(':')), pairValue(piece));
        if (comma == std::string_view::npos) return;
        text.remove_prefix(comma + 1);
    }
}

std::optional<std::string> textOf(std::optional<std::string_view> v) {
    return v ? std::optional<std::string>(std::string(*v)) : std::nullopt;
}

int32_t wholeOf(std::optional<std::string_view> v) { return v ? readWholeNumber(*v) : 0; }

}  // namespace

int32_t readWholeNumber(std::string_view text) {
    auto v = parseDecimal(text);
    if (!v || std::isnan(*v)) return 0;
    double t = std::trunc(*v);
    if (t >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (t <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(t);
}

double readNumber(std::string_view text) {
    auto v = parseDecimal(text);
    return v && std::isfinite(*v) ? *v : 0.0;
}

// ---------------------------------------------------------------- PBatteryStatus

PBatteryStatus PBatteryStatus::parse(std::string_view text) {
    PBatteryStatus b;
    forEachPair(text, [&](std::string_view key, std::optional<std::string_view> value) {
        if (key == "status") b.status = wholeOf(value);
        else if (key == "health") b.health = wholeOf(value);
        else if (key == "level") b.level = wholeOf(value);
        else if (key == "plugged") b.plugged = wholeOf(value);
        else if (key == "temperature") b.temperature = wholeOf(value);
        else if (key == "technology") b.technology = textOf(value);
    });
    return b;
}

std::string PBatteryStatus::statusToString() const {
    switch (status) {
        case STATUS_UNKNOWN: return "STATUS_UNKNOWN";
        case STATUS_CHARGING: return "STATUS_CHARGING";
        case STATUS_DISCHARGING: return "STATUS_DISCHARGING";
        case STATUS_NOT_CHARGING: return "STATUS_NOT_CHARGING";
        case STATUS_FULL: return "STATUS_FULL";
        default: return "NULL";
    }
}

std::string PBatteryStatus::healthToString() const {
    switch (health) {
        case HEALTH_UNKNOWN: return "HEALTH_UNKNOWN";
        case HEALTH_GOOD: return "HEALTH_GOOD";
        case HEALTH_OVERHEAT: return "HEALTH_OVERHEAT";
        case HEALTH_DEAD: return "HEALTH_DEAD";
        case HEALTH_OVER_VOLTAGE: return "HEALTH_OVER_VOLTAGE";
        case HEALTH_UNSPECIFIED_FAILURE: return "HEALTH_UNSPECIFIED_FAILURE";
        case HEALTH_COLD: return "HEALTH_COLD";
        default: return "NULL";
    }
}

std::string PBatteryStatus::pluggedToString() const {
    switch (plugged) {
        case BATTERY_PLUGGED_AC: return "BATTERY_PLUGGED_AC";
        case BATTERY_PLUGGED_USB: return "BATTERY_PLUGGED_USB";
        default: return "NULL";
    }
}

// ---------------------------------------------------------------- PDeviceStatus

PDeviceStatus PDeviceStatus::parse(std::string_view text) {
    PDeviceStatus d;
    forEachPair(text, [&](std::string_view key, std::optional<std::string_view> value) {
        if (key == "device") d.device = textOf(value);
        else if (key == "model") d.model = textOf(value);
        else if (key == "cpu_abi") d.cpu_abi = textOf(value);
        else if (key == "cpu_abi2") d.cpu_abi2 = textOf(value);
        else if (key == "product") d.product = textOf(value);
        else if (key == "display") d.display = textOf(value);
        else if (key == "ver_codename") d.codename = textOf(value);
        else if (key == "ver_incremental") d.incremental = textOf(value);
        else if (key == "ver_release") d.release = textOf(value);
        else if (key == "ver_sdk") d.sdk = textOf(value);
        else if (key == "ver_sdk_int") d.sdk_int = wholeOf(value);
    });
    return d;
}

// ---------------------------------------------------------------- PListItemStatus

PListItemStatus PListItemStatus::parse(std::string_view text) {
    PListItemStatus l;
    size_t comma = text.rfind(',');
    std::string_view itemPair = text.substr(0, comma);
    l.item = std::string(pairValue(itemPair).value_or(std::string_view{}));
    if (comma != std::string_view::npos) l.itemID = wholeOf(pairValue(text.substr(comma + 1)));
    return l;
}

}  // namespace wb
