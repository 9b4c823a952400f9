/*
 * Turns the command line into a DesktopOptions and writes the help text, both from one table of
 * option specs. The argc/argv overload drops the program name and calls the vector overload, which
 * looks each argument up among the built-in and the app's own specs, fetches its value and hands
 * it to a parser or check that throws UsageError on bad text. The first error ends the parse, so a
 * caller gets a complete result or none. Asking for help only sets a flag: the other arguments are
 * still checked.
 */
#include "options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <set>
#include <sstream>

namespace wb::desktop {

namespace {

const std::vector<OptionSpec>& builtIn() {
    // Static, because parseOptions keeps pointers to these entries after this function returns.
    static const std::vector<OptionSpec> entries = {
        {"--headless", "", "run without a window or an audio device"},
        {"--run-for", "S", "run S seconds of game time (as fast as possible when headless), then exit"},
        {"--screenshot", "FILE.png", "write the stage (800x480) to FILE.png at the end"},
        {"--dump-tree", "FILE.json", "write the display tree and the sounds played to FILE.json at the end"},
        {"--seed", "N", "seed the random numbers (default: from the time)"},
        {"--show", "SYMBOL", "show one SYMBOL at the stage centre instead of the game"},
        {"--assets", "DIR", "the asset directory (default: $WHISKERBOP_ASSETS or the build's assets)"},
        {"--no-accelerometer", "", "run as on a device without an accelerometer"},
        {"--press", "T,X,Y", "press at stage point X,Y at T seconds of game time (repeatable)"},
        {"--tilt", "T,V", "from T seconds of game time on, tilt by V, -1 left .. 1 right (repeatable)"},
        {"--help", "", "show this help"},
    };
    return entries;
}

// The longest run the clock can take in microseconds with room to spare.
constexpr double kMaxRunSeconds = 1e9;

double parseSeconds(const std::string& opt, const std::string& v) {
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it, so an older error would otherwise
    // reject a good number.
    errno = 0;
    double d = std::strtod(v.c_str(), &end);
    // The end pointer must reach the terminator: "5s" stops at the s and is refused, while "1e3"
    // passes as 1000. Empty text needs its own test, as there the end pointer is at the terminator
    // too.
    if (v.empty() || *end != '\0' || errno != 0 || !std::isfinite(d) || d < 0 || d > kMaxRunSeconds)
        throw UsageError(opt + " needs a number of seconds (0 or more), not '" + v + "'");
    return d;
}

uint64_t parseSeed(const std::string& opt, const std::string& v) {
    // Digits are checked first because strtoull itself accepts a minus sign and wraps the value
    // round instead of failing.
    if (v.empty() || v.find_first_not_of("0123456789") != std::string::npos)
        throw UsageError(opt + " needs a whole number 0 or more, not '" + v + "'");
    errno = 0;
    unsigned long long n = std::strtoull(v.c_str(), nullptr, 10);
    if (errno == ERANGE) throw UsageError(opt + " value '" + v + "' is too large");
    return n;
}

// "a,b,c": exactly `count` finite numbers separated by commas.
std::vector<double> parseNumbers(const std::string& opt, const std::string& v, size_t count, const std::string& form) {
    std::vector<double> out;
    size_t start = 0;
    for (;;) {
        size_t comma = v.find(',', start);
        // For "2,400,240" the commas are at 1 and 5, so the parts are "2", "400" and "240"; the
        // last one runs to the end of the text.
        std::string part = v.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        char* end = nullptr;
        errno = 0;
        double d = std::strtod(part.c_str(), &end);
        // An empty part is refused here, so "1,,2" and a trailing comma both fail.
        if (part.empty() || *end != '\0' || errno != 0 || !std::isfinite(d))
            throw UsageError(opt + " needs " + form + ", not '" + v + "'");
        out.push_back(d);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (out.size() != count) throw UsageError(opt + " needs " + form + ", not '" + v + "'");
    return out;
}

}  // namespace

DesktopOptions parseOptions(const std::vector<std::string>& args, const std::vector<OptionSpec>& extra) {
    std::map<std::string, const OptionSpec*> entries;
    for (auto& s : builtIn()) entries[s.name] = &s;
    for (auto& s : extra) {
        // A clash is a mistake in the app's declarations, not in what the user typed, hence
        // logic_error and not UsageError. It also catches a name repeated within `extra`.
        if (entries.count(s.name)) throw std::logic_error("option " + s.name + " is declared twice");
        entries[s.name] = &s;
    }
    std::set<std::string> isExtra;
    for (auto& s : extra) isExtra.insert(s.name);

    DesktopOptions o;
    std::set<std::string> seen;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        if (arg == "-h") arg = "--help";
        std::optional<std::string> inlineValue;
        // Splits at the first "=" only: "--label=a=b" gives the name "--label" and the value
        // "a=b".
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        auto it = entries.find(arg);
        if (it == entries.end()) {
            if (arg.rfind("-", 0) == 0) throw UsageError("unknown option " + arg);
            throw UsageError("unexpected argument '" + arg + "'");
        }
        const OptionSpec& want = *it->second;
        bool adds = want.name == "--press" || want.name == "--tilt";
        // "-h" has become "--help" by now, so giving both counts as twice.
        if (!seen.insert(want.name).second && !adds) throw UsageError(want.name + " is given twice");
        std::string value;
        if (want.valueName.empty()) {
            if (inlineValue) throw UsageError(want.name + " takes no value");
        } else if (inlineValue) {
            value = *inlineValue;
        } else {
            if (i + 1 >= args.size()) throw UsageError(want.name + " needs a value " + want.valueName);
            // Advancing i keeps the loop from reading the value as an option. The value is taken
            // as it stands, even with a leading dash.
            value = args[++i];
        }
        // Covers both "--seed=" and an empty next argument.
        if (!want.valueName.empty() && value.empty()) throw UsageError(want.name + " needs a value " + want.valueName);

        const std::string& n = want.name;
        if (isExtra.count(n)) {
            // Runs before the value is stored; a spec without a check holds an empty function,
            // which must not be called.
            if (want.check) want.check(value);
            o.extra[n] = value;
        }
        else if (n == "--headless") o.headless = true;
        else if (n == "--run-for") o.runForSeconds = parseSeconds(n, value);
        else if (n == "--screenshot") o.screenshotPath = value;
        else if (n == "--dump-tree") o.dumpTreePath = value;
        else if (n == "--seed") o.seed = parseSeed(n, value);
        else if (n == "--show") o.showSymbol = value;
        else if (n == "--assets") o.assetDir = value;
        else if (n == "--no-accelerometer") o.accelerometer = false;
        else if (n == "--press") {
            auto p = parseNumbers(n, value, 3, "T,X,Y (seconds of game time, then a stage point)");
            if (p[0] < 0 || p[0] > kMaxRunSeconds) throw UsageError(n + " needs a time of 0 seconds or more, not '" + value + "'");
            o.presses.push_back({p[0], p[1], p[2]});
        } else if (n == "--tilt") {
            auto p = parseNumbers(n, value, 2, "T,V (seconds of game time, then a tilt from -1 to 1)");
            if (p[0] < 0 || p[0] > kMaxRunSeconds) throw UsageError(n + " needs a time of 0 seconds or more, not '" + value + "'");
            if (p[1] < -1 || p[1] > 1) throw UsageError(n + " needs a tilt from -1 to 1, not '" + value + "'");
            o.tilts.push_back({p[0], p[1]});
        }
        else if (n == "--help") o.help = true;
    }
    // Stable, so presses at the same time keep their command-line order.
    std::stable_sort(o.presses.begin(), o.presses.end(), [](auto& a, auto& b) { return a.t < b.t; });
    std::stable_sort(o.tilts.begin(), o.tilts.end(), [](auto& a, auto& b) { return a.t < b.t; });
    return o;
}

DesktopOptions parseOptions(int argc, char** argv, const std::vector<OptionSpec>& extra) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parseOptions(args, extra);
}

std::string usageText(const std::string& program, const std::vector<OptionSpec>& extra) {
    std::ostringstream out;
    out << "usage: " << program << " [options]\n\noptions:\n";
    auto line = [&](const OptionSpec& s) {
        std::string head = "  " + s.name + (s.valueName.empty() ? "" : " " + s.valueName);
        // Help starts at column 28: "  --seed N" is 10 characters and gets 18 spaces. A head of 28
        // or more gets one space.
        out << head << std::string(head.size() < 28 ? 28 - head.size() : 1, ' ') << s.help << "\n";
    };
    for (auto& s : builtIn()) line(s);
    for (auto& s : extra) line(s);
    out << "\nkeys: Left/Right or A/D tilt the phone, F11 toggles full screen; the mouse presses.\n";
    return out.str();
}

}  // namespace wb::desktop
