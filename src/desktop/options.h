#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace wb::desktop {

// An option the app adds to the desktop's own (for example "--label NAME" or "--autoplay").
struct OptionSpec {
    std::string name;       // with the leading dashes: "--label"
    std::string valueName;  // "" for a switch; otherwise the option takes one value
    std::string help;
    // For an option with a value: throws UsageError when the value cannot be used (empty: any
    // value goes).
    std::function<void(const std::string& value)> check;
};

// The command line. The game's own options land in `extra`.
struct DesktopOptions {
    bool headless = false;
    std::optional<double> runForSeconds;  // --run-for S: S seconds of the runtime's clock, then exit
    std::string screenshotPath;           // --screenshot FILE.png
    std::string dumpTreePath;             // --dump-tree FILE.json
    std::optional<uint64_t> seed;         // --seed N
    std::string showSymbol;               // --show SYMBOL
    std::string assetDir;                 // --assets DIR ("" : environment or build default)
    bool accelerometer = true;            // --no-accelerometer
    // --press T,X,Y (repeatable): a press at stage point X,Y at T seconds of game time.
    struct ScriptedPress {
        double t = 0, x = 0, y = 0;
    };
    std::vector<ScriptedPress> presses;
    // --tilt T,V (repeatable): from T seconds of game time on, the phone tilted by V, from -1
    // (fully left) to 1 (fully right) as a held arrow key tilts it; 0 is level.
    struct ScriptedTilt {
        double t = 0, v = 0;
    };
    std::vector<ScriptedTilt> tilts;
    bool help = false;                    // --help, -h

    std::map<std::string, std::string> extra;  // app options given: name -> value ("" for a switch)
    bool has(const std::string& name) const { return extra.count(name) != 0; }
    std::string value(const std::string& name, const std::string& fallback = "") const {
        auto it = extra.find(name);
        return it == extra.end() ? fallback : it->second;
    }
};

// A command line that cannot be used; the message says why.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses the arguments after the program name. Options take their value as the next argument
// or after "=" (--seed=3). Unknown options, stray arguments, missing or malformed values and
// an option given twice (other than --press and --tilt, which add up, in time order) are
// UsageErrors.
DesktopOptions parseOptions(const std::vector<std::string>& args, const std::vector<OptionSpec>& extra = {});
DesktopOptions parseOptions(int argc, char** argv, const std::vector<OptionSpec>& extra = {});

std::string usageText(const std::string& program, const std::vector<OptionSpec>& extra = {});

}  // namespace wb::desktop
