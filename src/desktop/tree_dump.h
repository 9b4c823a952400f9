#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace wb {
class Clip;
class Runtime;
}  // namespace wb

namespace wb::desktop {

// One clip and everything below it: instance name, symbol, class (the symbol's name when a
// class is registered under it, else "Clip"), current frame and label, playing, transform,
// alpha, visible, size and the children back to front.
nlohmann::ordered_json dumpClip(const Clip& c);

// The whole display tree from the stage, the clock and the sounds played so far.
nlohmann::ordered_json dumpRuntime(Runtime& rt);

// Writes dumpRuntime as an indented JSON file; throws std::runtime_error naming the file.
void writeTreeDump(Runtime& rt, const std::string& path);

}  // namespace wb::desktop
