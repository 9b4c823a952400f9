/*
 * Turns the display tree, the clock and the played sounds into JSON text on disk. Writing starts
 * from the runtime's dump, which dumps the stage clip, and each clip dumps its children by
 * recursion. The ordered JSON type keeps keys as inserted, so the order of the assignments is the
 * order in the file.
 */
#include "tree_dump.h"

#include <fstream>
#include <stdexcept>

#include "engine/clip.h"
#include "engine/library.h"
#include "engine/runtime.h"

namespace wb::desktop {

nlohmann::ordered_json dumpClip(const Clip& c) {
    nlohmann::ordered_json j;
    j["name"] = c.name();
    j["symbol"] = c.symbolName();
    j["class"] = ClassRegistry::instance().find(c.symbolName()) ? c.symbolName() : std::string("Clip");
    j["frame"] = c.currentFrame();
    j["label"] = c.currentLabel();
    j["playing"] = c.isPlaying();
    j["x"] = c.x;
    j["y"] = c.y;
    j["scaleX"] = c.scaleX;
    j["scaleY"] = c.scaleY;
    j["rotation"] = c.rotation();
    j["alpha"] = c.alpha;
    j["visible"] = c.visible;
    j["width"] = c.width();
    j["height"] = c.height();
    // Starting as an array makes a clip without children write [] rather than null.
    nlohmann::ordered_json kids = nlohmann::ordered_json::array();
    for (auto& k : c.children()) kids.push_back(dumpClip(*k));
    j["children"] = std::move(kids);
    return j;
}

nlohmann::ordered_json dumpRuntime(Runtime& rt) {
    nlohmann::ordered_json j;
    // The clock counts microseconds: 1500000 is written as 1.5.
    j["time"] = static_cast<double>(rt.nowUs()) / 1e6;
    j["frameEvents"] = rt.frameEvents();
    j["stage"] = dumpClip(rt.stage());
    nlohmann::ordered_json sounds = nlohmann::ordered_json::array();
    for (auto& p : rt.sound().played())
        sounds.push_back({{"time", static_cast<double>(p.timeUs) / 1e6},
                          {"symbol", p.symbol},
                          {"volume", p.volume},
                          {"loops", p.loops}});
    j["sounds"] = std::move(sounds);
    return j;
}

void writeTreeDump(Runtime& rt, const std::string& path) {
    std::string text = dumpRuntime(rt).dump(2) + "\n";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushing pushes buffered text out before the stream is tested, so a late write error is
    // noticed too; a failed open ends in the same throw.
    out.flush();
    if (!out) throw std::runtime_error("cannot write the tree dump " + path);
}

}  // namespace wb::desktop
