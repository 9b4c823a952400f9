/*
 * Turns JSON text into a library of named symbols and makes clips from them. Loading runs from
 * directory to file to text; each entry under "symbols" is checked field by field into a local
 * Symbol and stored only once it is complete. Children are kept by name, so a symbol may place one
 * that is loaded later. That is why the checks across symbols (unknown names, sounds placed as
 * clips, rings, depth and total clip count) sit in a separate validate pass, to be run after the
 * last load. Instantiation looks the symbol up, takes the factory registered under the same name
 * or else a plain Clip, and then places the children of frame 1. Bad input ends in an AssetError,
 * which for faults inside a symbol names the file and the symbol.
 */
#include "library.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "quoted.h"
#include "runtime.h"

namespace wb {

using nlohmann::json;

// The registry is built on the first call, so code that registers a class during static
// initialisation finds it ready whatever order the translation units start in.
ClassRegistry& ClassRegistry::instance() {
    static ClassRegistry r;
    return r;
}

// A repeated name is noted in duplicates_ and the later factory replaces the earlier one. The
// assignment reuses the existing node, so a pointer handed out by find() then refers to the new
// factory.
void ClassRegistry::add(const std::string& name, ClipFactory f) {
    if (factories_.count(name)) duplicates_.push_back(name);
    auto [it, added] = factories_.insert_or_assign(name, std::move(f));
    byName_[it->first] = &it->second;  // the key lives as long as its node
}

// The result points into the registry's own storage and is null for a name with no class;
// instantiate relies on that null to fall back to a plain Clip.
const ClipFactory* ClassRegistry::find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

std::vector<std::string> ClassRegistry::names() const {
    std::vector<std::string> out;
    for (auto& [n, f] : factories_) out.push_back(n);
    return out;
}

namespace {

// Carries the file and symbol name that parse errors are reported under. The file is held by
// reference, so a Ctx must not outlive the string it was made from.
struct Ctx {
    const std::string& file;
    std::string symbol;
    // Because this never returns, the parsers can check a value and use it on the next line
    // without an else branch or a dummy return.
    [[noreturn]] void fail(const std::string& what) const {
        throw AssetError(file + ": symbol '" + quotedInput(symbol) + "': " + what);
    }
};

// A number as the file writes it, for a message.
std::string shown(double d) {
    // Whole numbers print without a decimal part, so 70000.0 shows as 70000. The bound keeps the
    // cast inside the int64_t range; infinities fail it, NaN fails the equality, and both go to
    // the JSON form below.
    if (std::trunc(d) == d && std::abs(d) < 1e18) return std::to_string(static_cast<int64_t>(d));
    return quotedInput(json(d).dump());
}

// A count or frame number read wide, checked against [lo, hi] before it is narrowed (a
// fraction is cut toward zero, as it always was).
int within(double d, const Ctx& ctx, const std::string& what, int lo, int hi) {
    // Written as a negated "in range" test so that NaN, for which both comparisons are false, is
    // refused too. The test must come before the cast, since casting a double that int can't hold
    // is undefined. With lo 1, 1.9 passes and becomes 1, while 0.9 is refused, not cut to 0.
    if (!(d >= lo && d <= hi)) ctx.fail(what + " " + shown(d) + " is not within " + std::to_string(lo) + " to " + std::to_string(hi));
    return static_cast<int>(d);
}

// Reads the number as a double so that a huge integer in the file reaches the range check as a
// huge value and can't wrap into a valid int first.
int wholeWithin(const json& v, const Ctx& ctx, const std::string& what, int lo, int hi) {
    if (!v.is_number()) ctx.fail(what + " must be a number");
    return within(v.get<double>(), ctx, what, lo, hi);
}

// Returns 0 to 15, or -1 for a character that is not a hex digit; callers must test for the
// negative before combining digits.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

Color parseColor(const json& j, const Ctx& ctx) {
    if (!j.is_string()) ctx.fail("a colour must be a text \"#RRGGBB\"");
    std::string s = j.get<std::string>();
    double a = 1;
    auto at = s.find('@');
    if (at != std::string::npos) {
        try {
            // std::stod throws both for text that doesn't start with a number, including nothing
            // after the '@', and for one out of range; either becomes an error that names the
            // symbol.
            a = std::stod(s.substr(at + 1));
        } catch (...) {
            ctx.fail("bad colour amount in '" + quotedInput(s) + "'");
        }
        s = s.substr(0, at);
    }
    // The exact length is settled first, so the loop below can read positions 1 to 6 without a
    // check of its own.
    if (s.size() != 7 || s[0] != '#') ctx.fail("bad colour '" + quotedInput(s) + "'");
    int v[6];
    for (int i = 0; i < 6; ++i) {
        v[i] = hexDigit(s[static_cast<size_t>(i + 1)]);
        if (v[i] < 0) ctx.fail("bad colour '" + s + "'");
    }
    return Color{static_cast<uint8_t>(v[0] * 16 + v[1]), static_cast<uint8_t>(v[2] * 16 + v[3]),
                 static_cast<uint8_t>(v[4] * 16 + v[5]), a};
}

// minCount is a lower bound only. Once it holds, callers may index the result up to minCount - 1;
// a longer list is accepted.
std::vector<double> numbers(const json& j, const Ctx& ctx, const char* what, size_t minCount) {
    if (!j.is_array()) ctx.fail(std::string(what) + " needs a list of numbers");
    std::vector<double> out;
    for (auto& v : j) {
        if (!v.is_number()) ctx.fail(std::string(what) + " needs a list of numbers");
        out.push_back(v.get<double>());
    }
    if (out.size() < minCount) ctx.fail(std::string(what) + " needs at least " + std::to_string(minCount) + " numbers");
    return out;
}

// The first key found, in the order tested here, decides the kind, so an object with both "rect"
// and "text" is a rectangle. Fill, stroke, width and alpha are read afterwards in the same way for
// every kind.
Shape parseShape(const json& j, const Ctx& ctx) {
    if (!j.is_object()) ctx.fail("a shape must be an object");
    Shape s;
    if (j.contains("rect")) {
        auto n = numbers(j["rect"], ctx, "rect", 4);
        s.kind = Shape::Kind::Rect;
        s.x = n[0], s.y = n[1], s.w = n[2], s.h = n[3];
    } else if (j.contains("rrect")) {
        auto n = numbers(j["rrect"], ctx, "rrect", 5);
        s.kind = Shape::Kind::RoundRect;
        s.x = n[0], s.y = n[1], s.w = n[2], s.h = n[3], s.radius = n[4];
    } else if (j.contains("ellipse")) {
        auto n = numbers(j["ellipse"], ctx, "ellipse", 4);
        s.kind = Shape::Kind::Ellipse;
        s.x = n[0], s.y = n[1], s.rx = n[2], s.ry = n[3];
    } else if (j.contains("poly") || j.contains("line")) {
        bool poly = j.contains("poly");
        // The minimum is three points for a polygon and two for a line. [0,0, 10,0, 10,5] gives
        // the points (0,0), (10,0) and (10,5).
        auto n = numbers(poly ? j["poly"] : j["line"], ctx, poly ? "poly" : "line", poly ? 6 : 4);
        if (n.size() % 2) ctx.fail("a point list needs an even count of numbers");
        s.kind = poly ? Shape::Kind::Polygon : Shape::Kind::Line;
        for (size_t i = 0; i + 1 < n.size(); i += 2) s.points.push_back({n[i], n[i + 1]});
    } else if (j.contains("text")) {
        s.kind = Shape::Kind::Text;
        if (!j["text"].is_string()) ctx.fail("text must be a text");
        s.text = j["text"].get<std::string>();
        if (j.contains("at")) {
            auto n = numbers(j["at"], ctx, "at", 2);
            s.x = n[0], s.y = n[1];
        }
        s.size = j.value("size", 16.0);
        std::string al = j.value("align", "left");
        if (al == "center") s.align = Shape::Align::Center;
        else if (al == "right") s.align = Shape::Align::Right;
        else if (al != "left") ctx.fail("unknown text alignment '" + quotedInput(al) + "'");
        // Text with no fill given becomes white. This is set here, ahead of the shared "fill"
        // handling, which then runs only if the key is present and so doesn't undo it.
        if (!j.contains("fill")) s.fill = Color{255, 255, 255, 1};
    } else {
        ctx.fail("a shape needs one of rect, rrect, ellipse, poly, line, text");
    }
    if (j.contains("fill")) s.fill = parseColor(j["fill"], ctx);
    if (j.contains("stroke")) s.stroke = parseColor(j["stroke"], ctx);
    // When "sw" is absent the width follows from whether the file gave a stroke, so the stroke has
    // to be parsed before this line.
    s.strokeWidth = j.value("sw", s.stroke ? 2.0 : 0.0);
    s.alpha = j.value("alpha", 1.0);
    if (s.kind == Shape::Kind::Line && !s.stroke) s.stroke = Color{0x3B, 0x2A, 0x20, 1};
    return s;
}

// The frames that art or a child is on, each within the timeline's bounds. `whose` names the
// child in the message ("" for art).
std::pair<int, int> frameRange(const json& j, const Ctx& ctx, const std::string& whose) {
    // "frame": 5 gives {5, 5}, "frames": [2, 4] gives {2, 4}, and neither gives {1, 1}; "frame"
    // wins if both are there. Only the bounds are checked here. A reversed pair such as [4, 2] is
    // returned as it stands, and the caller must refuse it before looping over it.
    const std::string what = "bad frame range" + whose + ": frame";
    if (j.contains("frame")) {
        if (!j["frame"].is_number_integer()) ctx.fail("frame must be a whole number");
        int f = within(j["frame"].get<double>(), ctx, what, 1, kMostFrames);
        return {f, f};
    }
    if (j.contains("frames")) {
        auto n = numbers(j["frames"], ctx, "frames", 2);
        return {within(n[0], ctx, what, 1, kMostFrames), within(n[1], ctx, what, 1, kMostFrames)};
    }
    return {1, 1};
}

}  // namespace

void Library::loadDirectory(const std::string& dir) {
    namespace fs = std::filesystem;
    // With an error code the filesystem queries report failure as false instead of throwing, so a
    // missing or unreadable path reaches the AssetError below.
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        throw AssetError(dir + (fs::exists(dir, ec) ? ": is not a directory; the assets are a directory of .json files"
                                                    : ": the asset directory does not exist"));
    std::vector<std::string> files;
    for (auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path().string());
    // Directory iteration has no specified order. Sorting makes the load order repeatable, and
    // with it which of two files that define the same symbol gets the error.
    std::sort(files.begin(), files.end());
    for (auto& f : files) loadFile(f);
}

// The path text is also the symbols' file identity: loading again replaces symbols only if the
// path is spelled the same way, since loadJsonText compares the strings.
void Library::loadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw AssetError(path + ": cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    loadJsonText(ss.str(), path);
}

// Symbols are stored one by one as they pass, so when a later one throws, those before it stay in
// the library.
void Library::loadJsonText(const std::string& text, const std::string& file) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {  // syntax, and numbers beyond what a number holds
        throw AssetError(file + ": malformed JSON: " + withQuotesCut(e.what()));
    }
    if (!doc.is_object() || !doc.contains("symbols") || !doc["symbols"].is_object())
        throw AssetError(file + ": needs an object \"symbols\"");
    for (auto& [name, j] : doc["symbols"].items()) {
        Ctx ctx{file, name};
        if (!j.is_object()) ctx.fail("must be an object");
        // One symbol, one file: the same file loaded again replaces its symbols.
        if (const Symbol* old = find(name); old && old->file != file) ctx.fail("is already defined in " + old->file);
        // Filled in locally and handed to add() only at the end, so a symbol that fails a check
        // never becomes visible to find().
        Symbol s;
        s.name = name;
        s.file = file;
        try {
            // value() falls back to the default only when the key is absent. A key of the wrong
            // type makes it throw a json exception, which the catch at the end of this block turns
            // into an error with file and symbol.
            std::string kind = j.value("kind", "clip");
            if (kind == "clip") s.kind = Symbol::Kind::Clip;
            else if (kind == "sound") s.kind = Symbol::Kind::Sound;
            else if (kind == "bitmap") s.kind = Symbol::Kind::Bitmap;
            else ctx.fail("unknown kind '" + quotedInput(kind) + "'");
            if (s.kind == Symbol::Kind::Sound) {
                if (!j.contains("recipe")) ctx.fail("a sound needs a recipe");
                // The recipe is kept as JSON text under the symbol's name, not in the Symbol
                // itself.
                recipes_[name] = j["recipe"].dump();
            }
            // Collects the highest frame that art, children or labels use; it becomes the timeline
            // length if the file gives none.
            int frames = 1;
            // Shapes are stored again for each frame they cover, so the total is counted before
            // any are built: 30 shapes on frames 1 to 100 count as 3000. This first pass passes
            // over reversed ranges and missing shape lists, which the second pass below reports.
            int64_t artShapes = 0;
            if (j.contains("art")) {
                if (!j["art"].is_array()) ctx.fail("art must be a list");
                for (auto& a : j["art"]) {
                    auto [from, to] = frameRange(a, ctx, "");
                    frames = std::max(frames, to);
                    if (to >= from && a.contains("shapes") && a["shapes"].is_array())
                        artShapes += int64_t{to - from + 1} * static_cast<int64_t>(a["shapes"].size());
                    if (artShapes > kMostArtShapes)
                        ctx.fail("its art draws more than " + std::to_string(kMostArtShapes) + " shapes over its frames");
                }
            }
            if (j.contains("children")) {
                if (!j["children"].is_array()) ctx.fail("children must be a list");
                if (j["children"].size() > static_cast<size_t>(kMostChildren))
                    ctx.fail("places " + std::to_string(j["children"].size()) + " children, more than the " +
                             std::to_string(kMostChildren) + " a symbol may place");
                for (auto& c : j["children"]) {
                    if (!c.is_object() || !c.contains("symbol") || !c["symbol"].is_string())
                        ctx.fail("a child needs a symbol");
                    PlacedChild p;
                    p.symbol = c["symbol"].get<std::string>();
                    p.name = c.value("name", "");
                    const std::string whose = " for child '" + quotedInput(p.name) + "' (" + quotedInput(p.symbol) + ")";
                    auto [from, to] = frameRange(c, ctx, whose);
                    if (to < from) ctx.fail("bad frame range" + whose);
                    p.from = from;
                    p.to = to;
                    frames = std::max(frames, to);
                    p.x = c.value("x", 0.0);
                    p.y = c.value("y", 0.0);
                    // "scale" is only the default for the two axes: scale 2 with scaleX 3 gives 3
                    // across and 2 down.
                    double sc = c.value("scale", 1.0);
                    p.scaleX = c.value("scaleX", sc);
                    p.scaleY = c.value("scaleY", sc);
                    p.rotation = c.value("rotation", 0.0);
                    p.alpha = c.value("alpha", 1.0);
                    p.visible = c.value("visible", true);
                    p.mask = c.value("mask", "");
                    if (c.contains("tint")) p.tint = parseColor(c["tint"], ctx);
                    s.children.push_back(std::move(p));
                }
            }
            if (j.contains("labels")) {
                if (!j["labels"].is_object()) ctx.fail("labels must be an object of label: frame");
                for (auto& [l, f] : j["labels"].items()) {
                    const std::string label = "label '" + quotedInput(l) + "'";
                    if (!f.is_number_integer()) ctx.fail(label + " needs a frame number");
                    if (f.get<double>() < 1) ctx.fail(label + " lies before frame 1");
                    int at = within(f.get<double>(), ctx, label + " on frame", 1, kMostFrames);
                    s.labels.push_back({l, at});
                    frames = std::max(frames, at);
                }
            }
            // With art up to frame 3, a child up to 10 and a label on 12, the length is 12 if not
            // stated, and a stated 11 is refused below.
            s.frames = j.contains("frames") ? wholeWithin(j["frames"], ctx, "frames", 1, kMostFrames) : frames;
            if (s.frames < frames) ctx.fail("frames is smaller than the frames its art, children or labels use");
            // One entry per frame, with frame f at index f - 1. The check above ensures that no
            // range reaches past the end, so the fill loop needs no bounds test; the resize must
            // stay between the two.
            s.art.resize(static_cast<size_t>(s.frames));
            if (j.contains("art")) {
                for (auto& a : j["art"]) {
                    auto [from, to] = frameRange(a, ctx, "");
                    if (to < from) ctx.fail("bad frame range");
                    if (!a.contains("shapes") || !a["shapes"].is_array()) ctx.fail("art needs a list of shapes");
                    // Each frame gets its own parsed copy of the shapes, and where art entries
                    // share a frame, the later entry's shapes follow the earlier ones.
                    for (int f = from; f <= to; ++f)
                        for (auto& sh : a["shapes"]) s.art[static_cast<size_t>(f - 1)].shapes.push_back(parseShape(sh, ctx));
                }
            }
            s.takesTaps = j.value("takesTaps", true);
            s.startsStopped = j.value("stop", false);
            if (j.contains("width")) s.bitmapWidth = wholeWithin(j["width"], ctx, "width", 0, kMostBitmapSide);
            if (j.contains("height")) s.bitmapHeight = wholeWithin(j["height"], ctx, "height", 0, kMostBitmapSide);
        } catch (const json::exception& e) {
            ctx.fail("bad value: " + withQuotesCut(e.what()));
        }
        add(std::move(s));
    }
}

// The name is copied first because s is moved from in the next statement. Replacing a symbol
// destroys the old object, so byName_ must be pointed at the new one, and pointers or references
// got earlier from find() or get() for that name are no longer valid.
void Library::add(Symbol s) {
    auto name = s.name;
    auto [it, added] = symbols_.insert_or_assign(name, std::make_unique<Symbol>(std::move(s)));
    byName_[it->first] = it->second.get();  // the key lives as long as its node
}

// Changes nothing and throws at the first fault, except that classes lacking a symbol are gathered
// into one message. The placement checks come before the walk so that a bad child is reported with
// the symbol that places it.
void Library::validate(bool requireClassSymbols) const {
    if (requireClassSymbols) {
        std::string missing;
        for (auto& n : ClassRegistry::instance().names())
            if (!find(n)) missing += (missing.empty() ? "'" : ", '") + n + "'";
        if (!missing.empty()) throw AssetError("registered clip classes without a symbol of their name: " + missing);
    }
    for (auto& [name, s] : symbols_) {
        for (auto& c : s->children) {
            const Symbol* placed = find(c.symbol);
            if (!placed)
                throw AssetError(s->file + ": symbol '" + quotedInput(name) + "' places unknown symbol '" +
                                 quotedInput(c.symbol) + "'");
            if (placed->kind == Symbol::Kind::Sound)
                throw AssetError(s->file + ": symbol '" + quotedInput(name) + "' places '" + quotedInput(c.symbol) +
                                 "', which is a sound");
        }
        for (auto& [l, f] : s->labels)
            if (f < 1 || f > s->frames)
                throw AssetError(s->file + ": symbol '" + quotedInput(name) + "': label '" + quotedInput(l) +
                                 "' is outside the timeline");
    }
    // Symbols that place one another without end would be made without end; placed ever deeper,
    // or in their thousands within each other, they would be made past what memory and the
    // stack hold.
    enum class Mark { None, Open, Done };
    // None is not yet visited, Open is on the path being walked, Done has its totals in made.
    // Indexing a name for the first time yields None, the zero value.
    std::map<std::string, Mark> mark;
    struct Made {
        int64_t clips = 0;  // the clips a symbol makes with all it places, as if all were there at once
        int levels = 0;     // the symbol and those placed within it, down to the deepest
    };
    std::map<std::string, Made> made;
    std::vector<std::string> path;
    auto tooDeep = [&](const std::string& top) {
        const Symbol& t = get(top);
        return AssetError(t.file + ": symbol '" + quotedInput(top) + "' places symbols within one another more than " +
                          std::to_string(kMostNesting) + " levels deep");
    };
    // Walks the children depth first and works out each symbol once, reusing its totals wherever
    // it is placed again. If A places B twice and B places C three times, C makes 1 clip, B makes
    // 1 + 3 = 4 and A makes 1 + 4 + 4 = 9, at 3 levels.
    std::function<void(const Symbol&)> visit = [&](const Symbol& s) {
        // Limits the recursion itself, before going one deeper. It can't see the depth below a
        // symbol that is already Done, as that one isn't walked again; the levels test at the end
        // of the loop covers that case.
        if (path.size() >= static_cast<size_t>(kMostNesting)) throw tooDeep(path.front());
        mark[s.name] = Mark::Open;
        path.push_back(s.name);
        int64_t clips = 1;
        int levels = 1;
        for (auto& c : s.children) {
            const Symbol& k = get(c.symbol);
            Mark m = mark[k.name];
            // A child that is still Open lies on the current path, so the path from it to here is
            // the ring. For X, A, B and then A again the message starts at A: 'A' places 'B'
            // places 'A'.
            if (m == Mark::Open) {
                std::string ring;
                auto from = std::find(path.begin(), path.end(), k.name);
                for (auto it = from; it != path.end(); ++it) ring += "'" + quotedInput(*it) + "' places ";
                throw AssetError(k.file + ": symbols place one another without end: " + ring + "'" + quotedInput(k.name) + "'");
            }
            if (m == Mark::None) visit(k);
            const Made& below = made[k.name];
            clips += below.clips;
            levels = std::max(levels, below.levels + 1);
            // Tested after each child, not after the loop: both terms of the sum are then within
            // the limit, so the count never exceeds twice that limit however many children follow.
            if (clips > kMostClipsMade)
                throw AssetError(s.file + ": symbol '" + quotedInput(s.name) + "' makes more than " +
                                 std::to_string(kMostClipsMade) + " clips with the children it places and theirs");
            if (levels > kMostNesting) throw tooDeep(s.name);
        }
        made[s.name] = {clips, levels};
        path.pop_back();
        mark[s.name] = Mark::Done;
    };
    // Starts from each symbol not yet reached, so rings that no other symbol leads into are found
    // as well.
    for (auto& [name, s] : symbols_)
        if (mark[name] == Mark::None) visit(*s);
}

// Returns null for an unknown name, where get() throws. The library keeps ownership of the symbol.
const Symbol* Library::find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const Symbol& Library::get(const std::string& name) const {
    const Symbol* s = find(name);
    if (!s) throw AssetError("unknown symbol '" + quotedInput(name) + "'");
    return *s;
}

std::vector<std::string> Library::names() const {
    std::vector<std::string> out;
    for (auto& [n, s] : symbols_) out.push_back(n);
    return out;
}

// Sounds are refused here as well as in validate, because a caller can ask for any symbol by name
// and not only for those placed as children.
std::shared_ptr<Clip> Library::instantiate(Runtime& rt, const std::string& name) const {
    const Symbol& s = get(name);
    if (s.kind == Symbol::Kind::Sound) throw AssetError("symbol '" + quotedInput(name) + "' is a sound, not a clip");
    ClipInit init{&rt, &s};
    std::shared_ptr<Clip> c;
    // The class is matched by the symbol's own name; a symbol without a registered class becomes a
    // plain Clip built from the same init.
    if (auto* f = ClassRegistry::instance().find(name)) c = (*f)(init);
    else c = makeGuarded<Clip>(init);
    // Children placed on frame 1 exist from the start, so the size can be read at once.
    std::vector<std::shared_ptr<Clip>> created;
    c->syncPlacedChildren(0, 1, created);
    return c;
}

}  // namespace wb
