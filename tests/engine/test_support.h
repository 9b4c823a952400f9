#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/library.h"
#include "engine/render.h"
#include "engine/runtime.h"

namespace wbtest {

// What the test clips and probes did, in order. Each Fixture starts it empty.
inline std::vector<std::string>& events() {
    static std::vector<std::string> e;
    return e;
}
inline void note(std::string s) { events().push_back(std::move(s)); }
inline std::string joined(const std::vector<std::string>& v, const char* sep = " ") {
    std::string out;
    for (auto& s : v) out += (out.empty() ? "" : sep) + s;
    return out;
}
// The events noted since `from` (an earlier events().size()).
inline std::string eventsSince(size_t from) {
    return joined(std::vector<std::string>(events().begin() + static_cast<long>(std::min(from, events().size())),
                                           events().end()));
}

// Extra behaviour of recording clips, by "<tag>:<frame>"; each Fixture starts it empty.
class Rec;
inline std::map<std::string, std::function<void(Rec&)>>& hooks() {
    static std::map<std::string, std::function<void(Rec&)>> h;
    return h;
}

// A clip that notes "<tag>:<frame>" whenever one of its frame scripts runs, then runs the
// hook for that frame if a test set one. The tag is the instance name, else the symbol name.
class Rec : public wb::Clip {
public:
    explicit Rec(const wb::ClipInit& i) : Clip(i) {
        for (int f = 1; f <= totalFrames(); ++f) bindScript(f, [this, f] { ran(f); });
    }
    std::string tag() const { return name().empty() ? symbolName() : name(); }

private:
    void ran(int f) {
        std::string key = tag() + ":" + std::to_string(f);
        note(key);
        auto it = hooks().find(key);
        if (it != hooks().end()) {
            auto fn = it->second;  // the hook may change the hooks
            fn(*this);
        }
    }
};

// A clip whose member functions run what the test put in a, b and c: the handler for frame
// handlers, timer ticks, presses and callbacks that need a member function.
class Act : public wb::Clip {
public:
    using Clip::Clip;
    std::function<void()> a, b, c;
    void runA() { if (a) { auto f = a; f(); } }
    void runB() { if (b) { auto f = b; f(); } }
    void runC() { if (c) { auto f = c; f(); } }
};

// Registers clip class T under each of `names` (test-only symbols; names unique per file).
template <class T>
bool registerAs(std::initializer_list<const char*> names) {
    for (const char* n : names)
        wb::ClassRegistry::instance().add(n, [](const wb::ClipInit& i) {
            return std::static_pointer_cast<wb::Clip>(wb::makeGuarded<T>(i));
        });
    return true;
}

// An object that guards callbacks (timer ticks, tween completions, updates) and can be dropped.
struct Probe : std::enable_shared_from_this<Probe> {
    explicit Probe(std::string n = "probe") : name(std::move(n)) {}
    std::string name;
    int hits = 0;
    std::function<void()> fn;
    void hit() {
        ++hits;
        note(name);
    }
    void call() {
        if (fn) {
            auto f = fn;
            f();
        }
    }
};

// A library built from inline JSON, and a runtime on a virtual clock with a null mixer.
struct Fixture {
    wb::Library lib;
    std::unique_ptr<wb::Runtime> rt;
    explicit Fixture(const std::string& json = "{\"symbols\":{}}") {
        events().clear();
        hooks().clear();
        lib.loadJsonText(json, "inline.json");
        rt = std::make_unique<wb::Runtime>(lib, std::make_unique<wb::NullMixer>());
        rt->trace().setEcho(false);
        rt->random().seed(42);
    }
    ~Fixture() { hooks().clear(); }
    // Creates `symbol` and adds it on top of the stage.
    std::shared_ptr<wb::Clip> onStage(const std::string& symbol) { return rt->stage().addChild(rt->create(symbol)); }
    template <class T>
    std::shared_ptr<T> onStage(const std::string& symbol) {
        auto c = rt->create<T>(symbol);
        rt->stage().addChild(c);
        return c;
    }
    wb::NullMixer& mixer() { return dynamic_cast<wb::NullMixer&>(rt->sound().backend()); }
};

// Calls f for every clip below `c` (not `c` itself), depth first.
inline void forEachBelow(const wb::Clip& c, const std::function<void(const wb::Clip&)>& f) {
    for (auto& k : c.children()) {
        f(*k);
        forEachBelow(*k, f);
    }
}

// A canvas that keeps what it was asked to draw.
struct RecordingCanvas : wb::Canvas {
    std::vector<wb::Vertex> vertices;
    std::vector<wb::TextDraw> texts;
    void triangles(const std::vector<wb::Vertex>& v) override { vertices.insert(vertices.end(), v.begin(), v.end()); }
    void text(const wb::TextDraw& t) override { texts.push_back(t); }
};

// A fresh directory under the system's temporary directory, removed at the end.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        static std::atomic<int> n{0};
        auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        path = std::filesystem::temp_directory_path() /
               ("wb-engine-test-" + std::to_string(::getpid()) + "-" + std::to_string(stamp) + "-" + std::to_string(n++));
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path, ec);
    }
    std::string str() const { return path.string(); }
};

}  // namespace wbtest
