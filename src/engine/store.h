#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace wb {

// A named persistent store of integers under text keys. Every handle of one name is the same
// object; an unset key reads 0; each change is written through to disk atomically.
class Store {
public:
    // path: the file that holds the store ("" keeps it in memory only).
    Store(std::string name, std::string path, std::function<void(const std::string&)> log);
    int get(const std::string& key) const;
    void set(const std::string& key, int64_t value);  // values are clamped to the int range
    void clear();
    bool has(const std::string& key) const { return values_.count(key) != 0; }
    const std::map<std::string, int64_t>& values() const { return values_; }
    const std::string& path() const { return path_; }
    const std::string& name() const { return name_; }

private:
    void load();
    void save() const;
    std::string name_;
    std::string path_;
    std::function<void(const std::string&)> log_;
    std::map<std::string, int64_t> values_;
    mutable bool writeFailureReported_ = false;  // a failing disk is reported once, not per change
};

// Where stores live: $WHISKERBOP_DATA_DIR, else $XDG_DATA_HOME/whiskerbop, else
// ~/.local/share/whiskerbop.
std::string defaultStoreDirectory();

}  // namespace wb
