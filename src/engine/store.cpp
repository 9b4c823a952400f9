#include "store.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>
#include <fcntl.h>

namespace wb {

namespace fs = std::filesystem;

std::string defaultStoreDirectory() {
    if (const char* d = std::getenv("WHISKERBOP_DATA_DIR"); d && *d) return d;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/whiskerbop";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/whiskerbop";
    return ".whiskerbop";
}

Store::Store(std::string name, std::string path, std::function<void(const std::string&)> log)
    : name_(std::move(name)), path_(std::move(path)), log_(std::move(log)) {
    load();
}

static int clampInt(int64_t v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

int Store::get(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : clampInt(it->second);
}

void Store::set(const std::string& key, int64_t value) {
    values_[key] = clampInt(value);
    save();
}

void Store::clear() {
    values_.clear();
    save();
}

// A stored number as a 64-bit integer: whole numbers beyond that range and fractions are
// brought into it (fractions toward zero); the int range is applied on read.
static bool storedNumber(const nlohmann::json& v, int64_t& out) {
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        out = u > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(u);
        return true;
    }
    if (v.is_number_integer()) {
        out = v.get<int64_t>();
        return true;
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        if (std::isnan(d)) return false;
        out = static_cast<int64_t>(std::clamp(d, -1e18, 1e18));
        return true;
    }
    return false;
}

// A name beside the store file that no file has yet.
static std::string asideName(const std::string& path) {
    std::string base = path + ".corrupt-" + std::to_string(static_cast<long long>(::time(nullptr)));
    std::string name = base;
    std::error_code ec;
    for (int n = 1; fs::exists(name, ec); ++n) name = base + "-" + std::to_string(n);
    return name;
}

// A file that cannot be read as a store is moved aside under a new name and reported once;
// the store then starts empty. Values that are not numbers are left out.
void Store::load() {
    if (path_.empty()) return;
    std::error_code ec;
    if (!fs::exists(path_, ec)) return;
    if (!fs::is_regular_file(path_, ec)) {
        if (log_) log_("store '" + name_ + "': " + path_ + " is not a file; the store starts empty");
        return;
    }
    std::ifstream in(path_, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    bool ok = static_cast<bool>(in) || in.eof();
    try {
        if (!ok) throw std::runtime_error("unreadable");
        auto j = nlohmann::json::parse(ss.str());
        if (!j.is_object()) throw std::runtime_error("not an object");
        for (auto& [k, v] : j.items()) {
            int64_t n = 0;
            if (storedNumber(v, n)) values_[k] = n;
        }
    } catch (const std::exception& e) {
        values_.clear();
        std::string aside = asideName(path_);
        fs::rename(path_, aside, ec);
        if (log_)
            log_("store '" + name_ + "' could not be read (" + e.what() + "); " +
                 (ec ? "it could not be moved aside either" : "kept aside as " + aside) + "; the store starts empty");
    }
}

// Each change goes to disk at once: a temporary file is written, flushed and renamed over the
// store, so an exit at any moment leaves either the old or the new values.
void Store::save() const {
    if (path_.empty()) return;
    std::error_code ec;
    fs::create_directories(fs::path(path_).parent_path(), ec);
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : values_) j[k] = v;
    std::string text = j.dump(1);
    std::string tmp = path_ + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (log_ && !writeFailureReported_) log_("store '" + name_ + "' cannot be written to " + tmp);
        writeFailureReported_ = true;
        return;
    }
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n <= 0) break;
        p += n;
        left -= static_cast<size_t>(n);
    }
    ::fsync(fd);  // some file systems cannot sync; the rename still replaces the file whole
    bool closed = ::close(fd) == 0;
    if (left == 0 && closed) fs::rename(tmp, path_, ec);
    if (left != 0 || !closed || ec) {
        if (log_ && !writeFailureReported_) log_("store '" + name_ + "' could not be saved to " + path_);
        writeFailureReported_ = true;
        std::error_code ignored;
        fs::remove(tmp, ignored);
        return;
    }
    writeFailureReported_ = false;
}

}  // namespace wb
