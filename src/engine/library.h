#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "art.h"
#include "clip.h"

namespace wb {

// A clear error about the asset data: names the file, symbol or name at fault.
class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What one symbol may hold: asset data beyond these is refused with an error naming its file and
// symbol, rather than growing without end while it is read or made.
constexpr int kMostFrames = 10000;          // frames of one timeline (over ten minutes)
constexpr int kMostChildren = 10000;        // editor-placed children of one symbol
constexpr int64_t kMostArtShapes = 100000;  // shapes of one symbol's art, counted on every frame that draws them
constexpr int kMostBitmapSide = 4096;       // pixels across or down a bitmap symbol
constexpr int kMostNesting = 100;           // symbols placed within one another
constexpr int64_t kMostClipsMade = 100000;  // clips one symbol makes with all it places, and they place

using ClipFactory = std::function<std::shared_ptr<Clip>(const ClipInit&)>;

// Classes registered under symbol names. Registration happens at static-initialisation time
// through WB_REGISTER_CLIP; the registry is global and read-only afterwards.
class ClassRegistry {
public:
    static ClassRegistry& instance();
    void add(const std::string& name, ClipFactory f);
    const ClipFactory* find(const std::string& name) const;
    std::vector<std::string> names() const;
    // Names registered more than once (the later class replaced the earlier one).
    std::vector<std::string> duplicates() const { return duplicates_; }

private:
    std::map<std::string, ClipFactory> factories_;  // in name order
    std::unordered_map<std::string_view, const ClipFactory*> byName_;  // the same, looked up by hash
    std::vector<std::string> duplicates_;
};

struct ClassRegistrar {
    ClassRegistrar(const char* name, ClipFactory f) { ClassRegistry::instance().add(name, std::move(f)); }
};

#define WB_REGISTER_CLIP_AS(Class, Name)                                                   \
    static ::wb::ClassRegistrar wb_registrar_##Class(Name, [](const ::wb::ClipInit& i) { \
        return std::static_pointer_cast<::wb::Clip>(::wb::makeGuarded<Class>(i));         \
    })
#define WB_REGISTER_CLIP(Class) WB_REGISTER_CLIP_AS(Class, #Class)

// The symbol library: every symbol's kind, frames, labels, art, editor-placed children;
// sound recipes live in the same files.
class Library {
public:
    Library() = default;
    // Loads every *.json file under dir (sorted by name). Throws AssetError naming the file, and
    // the symbol where there is one.
    void loadDirectory(const std::string& dir);
    void loadFile(const std::string& path);
    void loadJsonText(const std::string& text, const std::string& fileName);
    // Checks that every placed child names a known symbol and every registered class
    // (when requireClassSymbols) has a symbol, and that what one symbol places stays within
    // kMostNesting and kMostClipsMade. Throws AssetError.
    void validate(bool requireClassSymbols = false) const;

    const Symbol* find(const std::string& name) const;
    const Symbol& get(const std::string& name) const;  // throws AssetError naming the symbol
    bool has(const std::string& name) const { return find(name) != nullptr; }
    std::vector<std::string> names() const;
    void add(Symbol s);  // replaces a symbol of the same name

    // Sound recipes, by sound symbol name (raw JSON text of the recipe).
    const std::map<std::string, std::string>& soundRecipes() const { return recipes_; }

    std::shared_ptr<Clip> instantiate(Runtime& rt, const std::string& name) const;

private:
    std::map<std::string, std::unique_ptr<Symbol>> symbols_;  // in name order
    std::unordered_map<std::string_view, const Symbol*> byName_;  // the same, looked up by hash
    std::map<std::string, std::string> recipes_;
};

}  // namespace wb
