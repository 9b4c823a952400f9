// The symbol library: the JSON format, clear errors naming the file, symbol or name, classes
// registered under symbol names, and every asset file of the game.
#include <gtest/gtest.h>

#include <fstream>

#include "test_support.h"

using namespace wbtest;

namespace {

// A class with frame scripts bound by label.
class Lb_Custom : public wb::Clip {
public:
    // Scripts can be bound by label or by frame number, in either order. A label is looked up in
    // the symbol's data while the clip is being created, so a missing one fails there and not when
    // the frame is reached.
    explicit Lb_Custom(const wb::ClipInit& i) : Clip(i) {
        script("go", &Lb_Custom::go);
        script(1, &Lb_Custom::start);
    }
    void start() { note("start"); }
    void go() { note("go"); }
};
WB_REGISTER_CLIP_AS(Lb_Custom, "Lb_Custom");

// A class that binds a label its symbol's data does not have.
class Lb_NeedsLabel : public wb::Clip {
public:
    explicit Lb_NeedsLabel(const wb::ClipInit& i) : Clip(i) { script("missing", &Lb_NeedsLabel::nothing); }
    void nothing() {}
};
WB_REGISTER_CLIP_AS(Lb_NeedsLabel, "Lb_NeedsLabel");

bool contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

// Runs `step`, which must throw an asset error naming `file` and each of `named`; returns the
// error's message.
template <class Step>
std::string expectAssetError(Step step, const std::string& file, const std::vector<std::string>& named) {
    // Only wb::AssetError counts. If nothing is thrown, the failure is recorded without stopping
    // the test and an empty string comes back, so callers can go on to their next case.
    try {
        step();
        ADD_FAILURE() << "no error";
    } catch (const wb::AssetError& e) {
        EXPECT_TRUE(contains(e.what(), file)) << e.what();
        for (auto& n : named) EXPECT_TRUE(contains(e.what(), n)) << e.what() << " lacks " << n;
        return e.what();
    }
    return "";
}

// One symbol uses nearly the whole format, so that each field can be checked against a value
// unlike its neighbours; Lb_Leaf is left empty to show the defaults.
TEST(Library, TheFormatGivesFramesLabelsArtAndPlacedChildren) {
    wb::Library lib;
    lib.loadJsonText(R"({"symbols":{
      "Lb_Full": {"frames": 6, "labels": {"go": 2, "7": 5}, "takesTaps": false,
        "art": [{"frame": 1, "shapes": [{"rect": [0, 0, 10, 20], "fill": "#102030"}]},
                {"frames": [2, 4], "shapes": [{"ellipse": [5, 5, 3, 4]}, {"poly": [0, 0, 10, 0, 5, 8]},
                  {"line": [0, 0, 4, 4]}, {"rrect": [0, 0, 8, 8, 2]},
                  {"text": "Hi", "size": 20, "align": "center", "at": [1, 2]}]}],
        "children": [{"name": "kid", "symbol": "Lb_Leaf", "frames": [2, 3], "x": 1, "y": 2, "scaleX": 3,
                      "scaleY": 4, "rotation": 5, "alpha": 0.5, "visible": false, "tint": "#FF0000@0.5"},
                     {"symbol": "Lb_Leaf", "scale": 2}]},
      "Lb_Leaf": {},
      "Lb_Snd": {"kind": "sound", "recipe": {"wave": "sine"}}
    }})",
                     "lib.json");
    // Loading reads symbols one at a time; validate then checks the links between them, here that
    // the symbol Lb_Leaf placed by Lb_Full exists and can be placed.
    lib.validate();
    const wb::Symbol& s = lib.get("Lb_Full");
    EXPECT_EQ(s.file, "lib.json");
    EXPECT_EQ(s.frames, 6);
    EXPECT_FALSE(s.takesTaps);
    EXPECT_EQ(s.frameOfLabel("go"), 2);
    // The label "7" is placed on frame 5 by the data, and that wins over reading it as a number.
    // Frame 7 would not even exist, as the symbol has 6 frames.
    EXPECT_EQ(s.frameOfLabel("7"), 5);  // the data decides
    EXPECT_EQ(s.frameOfLabel("3"), 3);  // a number the data does not place lies on that frame
    // Zero means that there is no such label. Frames count from 1, so it cannot be mistaken for a
    // real one; "9" gets it because it lies past frame 6.
    EXPECT_EQ(s.frameOfLabel("9"), 0);
    EXPECT_EQ(s.frameOfLabel("stop"), 0);
    // The art is stored per frame, with frame f at index f - 1, and covers the full 6 frames
    // although the data draws on frames 1 to 4 only.
    ASSERT_EQ(s.art.size(), 6u);
    ASSERT_EQ(s.art[0].shapes.size(), 1u);
    EXPECT_EQ(s.art[0].shapes[0].fill->g, 0x20);
    // The pair [2, 4] is a range with both ends included, so frame 3 has the five shapes as well,
    // and frame 5 is empty again.
    for (int f = 2; f <= 4; ++f) EXPECT_EQ(s.art[static_cast<size_t>(f - 1)].shapes.size(), 5u) << f;
    EXPECT_TRUE(s.art[4].shapes.empty());
    EXPECT_EQ(s.art[1].shapes[4].text, "Hi");
    ASSERT_EQ(s.children.size(), 2u);
    const wb::PlacedChild& k = s.children[0];
    EXPECT_EQ(k.name, "kid");
    EXPECT_EQ(k.symbol, "Lb_Leaf");
    EXPECT_EQ(k.from, 2);
    EXPECT_EQ(k.to, 3);
    EXPECT_EQ(k.x, 1);
    EXPECT_EQ(k.y, 2);
    EXPECT_EQ(k.scaleX, 3);
    EXPECT_EQ(k.scaleY, 4);
    EXPECT_EQ(k.rotation, 5);
    EXPECT_EQ(k.alpha, 0.5);
    EXPECT_FALSE(k.visible);
    ASSERT_TRUE(k.tint);
    EXPECT_EQ(k.tint->r, 255);
    // The part of the tint after "@" is its strength, kept as the fraction 0.5, while the colour
    // channels run from 0 to 255.
    EXPECT_EQ(k.tint->a, 0.5);
    // A single "scale" sets both axes.
    EXPECT_EQ(s.children[1].scaleX, 2);
    EXPECT_EQ(s.children[1].scaleY, 2);
    EXPECT_EQ(s.children[1].from, 1);
    EXPECT_EQ(lib.get("Lb_Snd").kind, wb::Symbol::Kind::Sound);
    // The recipe of a sound is also kept apart from the symbols, under the sound's own name.
    EXPECT_EQ(lib.soundRecipes().count("Lb_Snd"), 1u);
    EXPECT_EQ(lib.get("Lb_Leaf").frames, 1);
}

struct BadAsset {
    const char* name;
    const char* json;
    std::vector<std::string> named;  // what the message must name, besides the file
};

// Each text has one fault, so the message can only come from that check. The first two cases fail
// before a symbol is reached and so name none; the others must quote 'Bx'. A single frame is
// treated as a range of one, which is why a child on frame 0 is reported as a bad frame range.
TEST(Library, AMalformedAssetIsAClearErrorNamingTheFileAndSymbol) {
    const BadAsset cases[] = {
        {"not JSON", R"({"symbols": {)", {"malformed"}},
        {"no symbols", R"({"things": {}})", {"symbols"}},
        {"a symbol that is not an object", R"({"symbols": {"Bx": 3}})", {"'Bx'"}},
        {"an unknown kind", R"({"symbols": {"Bx": {"kind": "movie"}}})", {"'Bx'", "movie"}},
        {"a colour that is not one", R"({"symbols": {"Bx": {"art": [{"shapes": [{"rect": [0,0,1,1], "fill": "red"}]}]}}})",
         {"'Bx'", "colour"}},
        {"a colour with bad digits",
         R"({"symbols": {"Bx": {"art": [{"shapes": [{"rect": [0,0,1,1], "fill": "#GG0000"}]}]}}})", {"'Bx'", "#GG0000"}},
        {"a shape of no known kind", R"({"symbols": {"Bx": {"art": [{"shapes": [{"fill": "#000000"}]}]}}})",
         {"'Bx'", "shape"}},
        {"a rect with too few numbers", R"({"symbols": {"Bx": {"art": [{"shapes": [{"rect": [0, 0, 1]}]}]}}})",
         {"'Bx'", "rect"}},
        {"art without shapes", R"({"symbols": {"Bx": {"art": [{"frame": 1}]}}})", {"'Bx'", "shapes"}},
        {"an art frame range backwards", R"({"symbols": {"Bx": {"art": [{"frames": [3, 1], "shapes": []}]}}})",
         {"'Bx'", "frame range"}},
        {"a child without a symbol", R"({"symbols": {"Bx": {"children": [{"name": "a"}]}}})", {"'Bx'", "child"}},
        {"a child's frame range backwards",
         R"({"symbols": {"Bx": {"children": [{"symbol": "Bx", "frames": [3, 1]}]}}})", {"'Bx'", "frame range"}},
        {"a child on frame 0", R"({"symbols": {"Bx": {"children": [{"symbol": "Bx", "frame": 0}]}}})",
         {"'Bx'", "frame range"}},
        {"a label that is not a frame number", R"({"symbols": {"Bx": {"labels": {"go": "two"}}}})", {"'Bx'", "'go'"}},
        {"a label before frame 1", R"({"symbols": {"Bx": {"labels": {"go": 0}}}})", {"'Bx'", "'go'"}},
        {"fewer frames than the art uses",
         R"({"symbols": {"Bx": {"frames": 2, "art": [{"frame": 3, "shapes": []}]}}})", {"'Bx'", "frames"}},
        {"a frame count that is not a number", R"({"symbols": {"Bx": {"frames": "many"}}})", {"'Bx'"}},
        {"a sound without a recipe", R"({"symbols": {"Bx": {"kind": "sound"}}})", {"'Bx'", "recipe"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        wb::Library lib;
        // The path is only a name for the messages: the text comes from memory and no such file is
        // read.
        expectAssetError([&] { lib.loadJsonText(c.json, "assets/bad.json"); }, "assets/bad.json", c.named);
    }
}

struct BadLibrary {
    const char* name;
    const char* json;
    std::vector<std::string> named;
};

// Each symbol here is well formed alone; the fault is in what it places. A cycle counts even when
// a link lies on a later frame, as Bx does on frame 2 of Bw, and the message must name each symbol
// in it.
TEST(Library, ValidatingFindsWhatNoSingleSymbolShows) {
    const BadLibrary cases[] = {
        {"a placed child of an unknown symbol", R"({"symbols": {"Bv": {"children": [{"symbol": "Nope"}]}}})",
         {"'Bv'", "'Nope'"}},
        {"a placed sound", R"({"symbols": {"Bv": {"children": [{"symbol": "Snd"}]}, "Snd": {"kind": "sound", "recipe": {}}}})",
         {"'Bv'", "'Snd'"}},
        {"symbols that place each other",
         R"({"symbols": {"Bv": {"children": [{"symbol": "Bw"}]}, "Bw": {"children": [{"symbol": "Bx", "frame": 2}]},
                         "Bx": {"children": [{"symbol": "Bv"}]}}})",
         {"'Bv'", "'Bw'", "'Bx'"}},
        {"a symbol that places itself", R"({"symbols": {"Bv": {"children": [{"symbol": "Bv"}]}}})", {"'Bv'"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        wb::Library lib;
        // Loading stands outside the expected error on purpose: it has to succeed, because a
        // symbol may be placed before the file defining it has been read.
        lib.loadJsonText(c.json, "assets/bad.json");
        expectAssetError([&] { lib.validate(); }, "assets/bad.json", c.named);
    }
}

TEST(Library, ASymbolDefinedInTwoFilesIsAnErrorNamingBoth) {
    wb::Library lib;
    lib.loadJsonText(R"({"symbols": {"Dup": {}}})", "assets/one.json");
    // Whether a second definition is a reload or a clash is decided by the file name passed in.
    // The frame count of 2 below shows that the newer definition took over.
    lib.loadJsonText(R"({"symbols": {"Dup": {"frames": 2}}})", "assets/one.json");  // the same file again replaces
    EXPECT_EQ(lib.get("Dup").frames, 2);
    try {
        lib.loadJsonText(R"({"symbols": {"Dup": {}}})", "assets/two.json");
        ADD_FAILURE() << "no error";
    } catch (const wb::AssetError& e) {
        for (const char* n : {"'Dup'", "assets/one.json", "assets/two.json"}) EXPECT_TRUE(contains(e.what(), n)) << e.what();
    }
}

TEST(Library, AnUnknownSymbolIsAClearErrorNamingIt) {
    Fixture f(R"({"symbols": {"Lb_Snd": {"kind": "sound", "recipe": {}}}})");
    // Lb_Snd does exist, but as a sound, and create refuses it with the same type of error as a
    // name that is unknown.
    for (const char* bad : {"Lb_Nope", "Lb_Snd"}) {
        try {
            f.rt->create(bad);
            ADD_FAILURE() << bad;
        } catch (const wb::AssetError& e) {
            EXPECT_TRUE(contains(e.what(), "'" + std::string(bad) + "'")) << e.what();
        }
    }
    EXPECT_THROW(f.lib.get("Lb_Nope"), wb::AssetError);
    // find is the lookup for callers that can do without the symbol: it gives null where get
    // throws.
    EXPECT_EQ(f.lib.find("Lb_Nope"), nullptr);
}

TEST(Library, CreatingByNameBuildsTheTimelineFromTheDataAndTheBehaviourFromTheClass) {
    Fixture f(R"({"symbols": {"Lb_Custom": {"frames": 3, "labels": {"go": 3}}, "Lb_Plain": {"frames": 2},
                              "Lb_NeedsLabel": {"frames": 2}}})");
    auto c = f.rt->create<Lb_Custom>("Lb_Custom");
    EXPECT_EQ(c->totalFrames(), 3);
    f.rt->stage().addChild(c);
    f.rt->runFor(62.5);
    // No time passes between this call and the check, so gotoAndStop must run the script of frame
    // 3 before it returns.
    c->gotoAndStop("go");
    EXPECT_EQ(joined(events()), "start go");
    // A symbol without a class is a plain clip; asking for the wrong class is an error naming it.
    auto plain = f.rt->create("Lb_Plain");
    EXPECT_EQ(plain->totalFrames(), 2);
    try {
        // Lb_Plain has no registered class and is built as a plain wb::Clip, which is not an
        // Lb_Custom. The typed create must throw and not hand back a null or wrongly typed
        // pointer.
        f.rt->create<Lb_Custom>("Lb_Plain");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(contains(e.what(), "'Lb_Plain'")) << e.what();
    }
    // A class that binds a label its data lacks fails at creation, naming both.
    try {
        // The untyped create still builds the registered class, so its constructor runs and fails
        // on the label.
        f.rt->create("Lb_NeedsLabel");
        ADD_FAILURE();
    } catch (const wb::AssetError& e) {
        EXPECT_TRUE(contains(e.what(), "'missing'")) << e.what();
        EXPECT_TRUE(contains(e.what(), "'Lb_NeedsLabel'")) << e.what();
    }
}

TEST(Library, ADirectoryLoadsEveryJsonFileBelowIt) {
    TempDir d;
    std::filesystem::create_directories(d.path / "sub");
    // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
    // closed before the directory is loaded.
    std::ofstream(d.path / "b.json") << R"({"symbols": {"Ld_B": {}}})";
    // Ld_A places a symbol from another file. That works whatever order the files are read in,
    // because validate runs after both are loaded.
    std::ofstream(d.path / "sub" / "a.json") << R"({"symbols": {"Ld_A": {"children": [{"symbol": "Ld_B"}]}}})";
    // This text would be refused as malformed JSON, so a load without an error shows that files
    // with other extensions are skipped.
    std::ofstream(d.path / "notes.txt") << "not an asset";
    wb::Library lib;
    lib.loadDirectory(d.str());
    lib.validate();
    EXPECT_TRUE(lib.has("Ld_A"));
    EXPECT_TRUE(lib.has("Ld_B"));
    EXPECT_EQ(lib.get("Ld_A").file, (d.path / "sub" / "a.json").string());

    // The kind is a number where a name is expected, which makes this one file fail and with it
    // the whole loadDirectory call.
    std::ofstream(d.path / "broken.json") << R"({"symbols": {"Ld_C": {"kind": 3}}})";
    wb::Library again;
    try {
        again.loadDirectory(d.str());
        ADD_FAILURE();
    } catch (const wb::AssetError& e) {
        EXPECT_TRUE(contains(e.what(), "broken.json")) << e.what();
        EXPECT_TRUE(contains(e.what(), "'Ld_C'")) << e.what();
    }
    try {
        again.loadDirectory((d.path / "missing").string());
        ADD_FAILURE();
    } catch (const wb::AssetError& e) {
        EXPECT_TRUE(contains(e.what(), "missing")) << e.what();
        EXPECT_TRUE(contains(e.what(), "does not exist")) << e.what();
    }
    try {
        // The path exists but is a plain file. The message has to tell this from a missing path,
        // hence the check below that "does not exist" is absent.
        again.loadDirectory((d.path / "notes.txt").string());
        ADD_FAILURE();
    } catch (const wb::AssetError& e) {
        EXPECT_TRUE(contains(e.what(), "notes.txt")) << e.what();
        EXPECT_TRUE(contains(e.what(), "is not a directory")) << e.what();
        EXPECT_FALSE(contains(e.what(), "does not exist")) << e.what();
    }
}

// The JSON is a std::string here, since most of these texts are put together at run time and must
// be owned by the case.
struct OutOfBounds {
    const char* name;
    std::string json;
    std::vector<std::string> named;  // what the message must name, besides the file
};

// Asset data too big to be meant, or numbers too wide for what they count: refused at once with
// the file and symbol named and the input quoted short, never read or made without end.
TEST(Library, AssetDataBeyondItsBoundsIsRefusedNamingTheFileAndSymbol) {
    auto symbol = [](const std::string& body) { return R"({"symbols": {"Bx": )" + body + "}}"; };
    // Gives a symbol body with n children. They place Bx within itself, which does not matter
    // here, as cycles are only looked for by validate.
    auto children = [](int n) {
        std::string list;
        for (int i = 0; i < n; ++i) list += std::string(i ? "," : "") + R"({"symbol": "Bx"})";
        return "{\"children\": [" + list + "]}";
    };
    // A double ends near 1.8e308, so a number of 400 nines cannot be represented and the text is
    // refused as malformed before a symbol is read.
    const std::string digits400(400, '9');
    const std::string longName(100000, 'N');
    // 4294967297 is 2^32 + 1 and becomes 1 when cut to 32 bits, so a range check made after
    // narrowing would accept it as frame 1. The art case with 11 shapes over 10000 frames is short
    // as text but comes to 110000 shapes once spread over its frames, so the product has to be
    // bounded, not just the list.
    const OutOfBounds cases[] = {
        {"a frame count of two thousand million", symbol(R"({"frames": 2000000000})"), {"'Bx'", "2000000000"}},
        {"a frame count beyond a whole number", symbol(R"({"frames": 1e300})"), {"'Bx'", "frames"}},
        {"an art range of a hundred million frames",
         symbol(R"({"art": [{"frames": [1, 100000000], "shapes": []}]})"), {"'Bx'", "100000000"}},
        {"an art frame that wraps to 1 when narrowed",
         symbol(R"({"art": [{"frame": 4294967297, "shapes": []}]})"), {"'Bx'", "4294967297"}},
        {"a child's range beyond a whole number",
         symbol(R"({"children": [{"name": "kid", "symbol": "Bx", "frames": [1, 1e300]}]})"), {"'Bx'", "'kid'", "frame range"}},
        {"a label on a frame that wraps when narrowed", symbol(R"({"labels": {"go": 4294967297}})"), {"'Bx'", "'go'"}},
        {"more children than a symbol may place", symbol(children(wb::kMostChildren + 1)), {"'Bx'", "children"}},
        {"art that draws too many shapes over its frames",
         symbol(R"({"art": [{"frames": [1, 10000], "shapes": [{"rect": [0, 0, 1, 1]}, {"rect": [0, 0, 1, 1]},
            {"rect": [0, 0, 1, 1]}, {"rect": [0, 0, 1, 1]}, {"rect": [0, 0, 1, 1]}, {"rect": [0, 0, 1, 1]},
            {"rect": [0, 0, 1, 1]}, {"rect": [0, 0, 1, 1]}, {"rect": [0, 0, 1, 1]}, {"rect": [0, 0, 1, 1]},
            {"rect": [0, 0, 1, 1]}]}]})"),
         {"'Bx'", "shapes"}},
        {"a bitmap wider than a bitmap may be", symbol(R"({"kind": "bitmap", "width": 1e12, "height": 8})"), {"'Bx'", "width"}},
        {"a number of 400 digits", symbol(R"({"x": )" + digits400 + "}"), {"malformed"}},
        {"a name of 100000 bytes", R"({"symbols": {")" + longName + R"(": {"kind": "movie"}}})", {"movie"}},
        {"a colour of 100000 bytes", symbol(R"({"art": [{"shapes": [{"rect": [0,0,1,1], "fill": ")" + longName + R"("}]}]})"),
         {"'Bx'", "colour"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        wb::Library lib;
        std::string what = expectAssetError([&] { lib.loadJsonText(c.json, "assets/huge.json"); }, "assets/huge.json", c.named);
        // The 100000-byte name and colour would make the message at least that long if they were
        // copied into it whole.
        EXPECT_LT(what.size(), 600u) << "the input is quoted short";
    }

    // What symbols place within one another: a chain too deep for the stack that makes it, a fan
    // of placements that would make clips past memory.
    auto chain = [](int levels) {
        // For 3 levels this gives Bc0 placing Bc1, Bc1 placing Bc2, and Bc2 empty. There must be
        // at least one level, because pop_back drops the comma after the last symbol.
        std::string syms;
        for (int i = 0; i < levels; ++i)
            syms += "\"Bc" + std::to_string(i) + "\": {" +
                    (i + 1 < levels ? "\"children\": [{\"symbol\": \"Bc" + std::to_string(i + 1) + "\"}]" : std::string()) + "},";
        syms.pop_back();
        return "{\"symbols\": {" + syms + "}}";
    };
    // Only three symbols, but making BfTop makes 1 + width + width * width clips: 90301 for a
    // width of 300 and 160401 for 400. The bound on clips lies between the two.
    auto fan = [](int width) {
        std::string list;
        for (int i = 0; i < width; ++i) list += std::string(i ? "," : "") + R"({"symbol": "BfMid"})";
        std::string inner;
        for (int i = 0; i < width; ++i) inner += std::string(i ? "," : "") + R"({"symbol": "BfLeaf"})";
        return R"({"symbols": {"BfTop": {"children": [)" + list + R"(]}, "BfMid": {"children": [)" + inner +
               R"(]}, "BfLeaf": {}}})";
    };
    // These texts load without complaint and are refused by validate. With 30000 levels, validate
    // must report the depth without running out of stack itself.
    const OutOfBounds placing[] = {
        {"a chain placed one level too deep", chain(wb::kMostNesting + 1), {"'Bc0'", "levels deep"}},
        {"a chain deeper than the stack would hold", chain(30000), {"'Bc0'", "levels deep"}},
        {"a fan of placements making too many clips", fan(400), {"'BfTop'", "clips"}},
    };
    for (auto& c : placing) {
        SCOPED_TRACE(c.name);
        wb::Library lib;
        lib.loadJsonText(c.json, "assets/deep.json");
        expectAssetError([&] { lib.validate(); }, "assets/deep.json", c.named);
    }
    // The other side of both bounds: exactly kMostNesting levels and the narrower fan must pass,
    // so neither check is stricter than meant.
    for (auto& fine : {chain(wb::kMostNesting), fan(300)}) {
        wb::Library lib;
        lib.loadJsonText(fine, "assets/deep.json");
        EXPECT_NO_THROW(lib.validate());
    }

    // At the bounds, all is read, and a symbol with the most children makes them in their order.
    wb::Library lib;
    std::string list;
    for (int i = 0; i < wb::kMostChildren; ++i)
        list += std::string(i ? "," : "") + R"({"symbol": "Bl", "x": )" + std::to_string(i) + "}";
    // Puts the frame count, a label on the last frame and the number of children at their limits
    // together, to catch a bound that is off by one.
    lib.loadJsonText(R"({"symbols": {"Bl": {}, "Bm": {"frames": )" + std::to_string(wb::kMostFrames) +
                         R"(, "labels": {"end": )" + std::to_string(wb::kMostFrames) + R"(}, "children": [)" + list + "]}}}",
                     "assets/big.json");
    lib.validate();
    EXPECT_EQ(lib.get("Bm").frames, wb::kMostFrames);
    wb::Runtime rt(lib, std::make_unique<wb::NullMixer>());
    rt.trace().setEcho(false);
    // The library makes the clip directly here, without going through the runtime's create.
    auto m = lib.instantiate(rt, "Bm");
    ASSERT_EQ(m->numChildren(), wb::kMostChildren);
    // Each child got its place in the list as x, so x equal to i proves the order. A sample at
    // each 999th child, starting with the first, is enough to show a shift.
    for (int i = 0; i < wb::kMostChildren; i += 999) EXPECT_EQ(m->childAt(i)->x, i) << i;
}

// Every asset file of the game loads and validates, and every clip symbol can be created with
// its registered class (a class binding a label its data lacks fails here). Each failure is
// listed by file and symbol.
TEST(Assets, EveryAssetFileLoadsValidatesAndEveryClipSymbolCanBeCreated) {
    wb::Library lib;
    try {
        lib.loadDirectory(WB_TEST_ASSET_DIR);
        lib.validate();
    } catch (const wb::AssetError& e) {
        // FAIL ends the test here, since the checks below would mean little with a library that is
        // only partly loaded.
        FAIL() << e.what();
    }
    wb::Runtime rt(lib, std::make_unique<wb::NullMixer>());
    rt.trace().setEcho(false);
    std::vector<std::string> failures;
    for (auto& name : lib.names()) {
        const wb::Symbol& s = lib.get(name);
        // Sounds are not clips, and create throws for them, so they would turn up as false
        // failures.
        if (s.kind == wb::Symbol::Kind::Sound) continue;
        // Caught separately for each symbol, so one that fails does not hide the ones after it;
        // the list is reported once at the end.
        try {
            rt.create(name);
        } catch (const std::exception& e) {
            failures.push_back(s.file + ": " + name + ": " + e.what());
        }
    }
    EXPECT_TRUE(failures.empty()) << joined(failures, "\n");
    // The class registry is shared by the whole program, so this also covers the classes that the
    // tests register.
    auto dups = wb::ClassRegistry::instance().duplicates();
    EXPECT_TRUE(dups.empty()) << "registered more than once: " << joined(dups);
}

}  // namespace
