#include "store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>

namespace wb {

namespace fs = std::filesystem;

std::string defaultStoreDirectory() {
    if (const char* d = std::getenv("WHISKERBOP_DATA_DIR"); d && *d) return d;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/whiskerbop";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/whiskerbop";
    return ".whiskerbop";
}

// ---------------------------------------------------------------- declared keys

namespace {

std::mutex& keysMutex() {
    static std::mutex m;
    return m;
}

std::map<std::string, std::map<std::string, KeyRange>>& declaredKeys() {
    static std::map<std::string, std::map<std::string, KeyRange>> k;
    return k;
}

std::string errnoText(int e) { return std::strerror(e); }

}  // namespace

void declareStoreKeys(const std::string& storeName, std::map<std::string, KeyRange> keys) {
    std::lock_guard<std::mutex> lock(keysMutex());
    declaredKeys()[storeName] = std::move(keys);
}

// ---------------------------------------------------------------- the file on disk

namespace {

bool writeAll(int fd, const std::string& text, std::string& why) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            why = n < 0 ? errnoText(errno) : "nothing could be written";
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// A file system that cannot sync says so with EINVAL; the rename still replaces the file whole.
bool synced(int fd, std::string& why) {
    if (::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP) return true;
    why = "sync: " + errnoText(errno);
    return false;
}

class DiskStoreFile : public StoreFile {
public:
    explicit DiskStoreFile(std::string path) : path_(std::move(path)) {}

    Read read(std::string& text, std::string& why) override {
        int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ENOENT) return Read::Missing;
            why = errnoText(errno);
            return Read::Failed;
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            why = S_ISDIR(st.st_mode) ? "it is a directory" : "it is not a plain file";
            ::close(fd);
            return Read::Failed;
        }
        text.clear();
        char buf[16384];
        for (;;) {
            ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                why = errnoText(errno);
                ::close(fd);
                return Read::Failed;
            }
            if (n == 0) break;
            text.append(buf, static_cast<size_t>(n));
        }
        ::close(fd);
        return Read::Done;
    }

    bool replace(const std::string& text, std::string& why) override {
        fs::path target(path_);
        fs::path dir = target.parent_path();
        std::error_code ec;
        if (!dir.empty()) fs::create_directories(dir, ec);
        // The temporary name is this process's own: another process never writes into it.
        std::string tmp = path_ + ".tmp-" + std::to_string(static_cast<long long>(::getpid()));
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            why = "cannot create " + tmp + ": " + errnoText(errno);
            return false;
        }
        bool ok = writeAll(fd, text, why) && synced(fd, why);
        if (::close(fd) != 0 && ok) {
            why = "close: " + errnoText(errno);
            ok = false;
        }
        if (ok && ::rename(tmp.c_str(), path_.c_str()) != 0) {
            why = "rename: " + errnoText(errno);
            ok = false;
        }
        if (!ok) {
            ::unlink(tmp.c_str());
            return false;
        }
        // The rename itself lasts only once the directory is synced.
        int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd < 0) {
            why = "cannot open the directory to sync it: " + errnoText(errno);
            return false;
        }
        ok = synced(dfd, why);
        ::close(dfd);
        return ok;
    }

    bool moveAside(std::string& where, std::string& why) override {
        std::string base = path_ + ".corrupt-" + std::to_string(static_cast<long long>(::time(nullptr)));
        where = base;
        std::error_code ec;
        for (int n = 1; fs::exists(where, ec); ++n) where = base + "-" + std::to_string(n);
        fs::rename(path_, where, ec);
        if (ec) why = ec.message();
        return !ec;
    }

    std::string where() const override { return path_; }

private:
    std::string path_;
};

}  // namespace

std::unique_ptr<StoreFile> diskStoreFile(std::string path) { return std::make_unique<DiskStoreFile>(std::move(path)); }

// ---------------------------------------------------------------- the store

Store::Store(std::string name, std::string path, std::function<void(const std::string&)> log)
    : Store(std::move(name), path.empty() ? nullptr : diskStoreFile(path), std::move(log)) {}

Store::Store(std::string name, std::unique_ptr<StoreFile> file, std::function<void(const std::string&)> log)
    : name_(std::move(name)), file_(std::move(file)), log_(std::move(log)) {
    if (file_) path_ = file_->where();
    {
        std::lock_guard<std::mutex> lock(keysMutex());
        auto it = declaredKeys().find(name_);
        if (it != declaredKeys().end()) ranges_ = it->second;
    }
    load();
}

// What is still unsaved when the store goes is saved then: an exit between events loses nothing.
Store::~Store() {
    attemptDue_ = unsaved_;
    save();
}

// Every value passes here on its way in and out: the key's declared range, else the int range.
int64_t Store::inRange(const std::string& key, int64_t v) const {
    KeyRange r;
    if (auto it = ranges_.find(key); it != ranges_.end()) r = it->second;
    if (r.isSwitch) return v != 0 ? 1 : 0;
    return std::clamp(v, std::max<int64_t>(r.min, INT_MIN), std::min<int64_t>(r.max, INT_MAX));
}

int Store::get(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : static_cast<int>(inRange(key, it->second));
}

void Store::setLog(std::function<void(const std::string&)> log) { log_ = std::move(log); }

void Store::set(const std::string& key, int64_t value) {
    int64_t v = inRange(key, value);
    auto it = values_.find(key);
    if (it != values_.end() && it->second == v) return;
    values_[key] = v;
    unsaved_ = attemptDue_ = true;
}

void Store::clear() {
    if (values_.empty()) return;
    values_.clear();
    unsaved_ = attemptDue_ = true;
}

void Store::discardUnsaved() {
    values_ = saved_;
    unsaved_ = attemptDue_ = false;
}

bool Store::save() {
    if (!unsaved_) return true;
    // After a failure the next attempt waits for the next change (or the store's end), so that a
    // failing disk is not hammered at every event.
    if (!attemptDue_) return false;
    attemptDue_ = false;
    if (!file_ || !writable_) {
        unsaved_ = false;
        saved_ = values_;
        return true;
    }
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : values_) j[k] = v;
    std::string why;
    if (!file_->replace(j.dump(1), why)) {
        if (log_ && !writeFailureReported_)
            log_("store '" + name_ + "' could not be saved to " + file_->where() + " (" + why +
                 "); the file keeps its last saved values");
        writeFailureReported_ = true;
        return false;
    }
    writeFailureReported_ = false;
    unsaved_ = false;
    saved_ = values_;
    return true;
}

// A stored number as a 64-bit integer: whole numbers beyond that range and fractions are
// brought into it (fractions toward zero); the key's range is applied on read.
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

// A file that cannot be read (no permission, an input-output error, not a plain file) is left
// as it is and reported; the store then runs in memory without ever writing it. A file that was
// read but cannot be parsed as a store is moved aside under a new name and reported; the store
// starts empty. Values that are not numbers are left out.
void Store::load() {
    if (!file_) return;
    std::string text, why;
    switch (file_->read(text, why)) {
        case StoreFile::Read::Missing: return;
        case StoreFile::Read::Failed:
            writable_ = false;
            if (log_)
                log_("store '" + name_ + "' cannot be read from " + file_->where() + " (" + why +
                     "); it is left as it is, and this run neither reads nor saves it");
            return;
        case StoreFile::Read::Done: break;
    }
    try {
        auto j = nlohmann::json::parse(text);
        if (!j.is_object()) throw std::runtime_error("not an object");
        for (auto& [k, v] : j.items()) {
            int64_t n = 0;
            if (storedNumber(v, n)) values_[k] = n;
        }
        saved_ = values_;
    } catch (const std::exception& e) {
        values_.clear();
        saved_.clear();
        std::string aside, moveWhy;
        bool moved = file_->moveAside(aside, moveWhy);
        if (!moved) writable_ = false;  // what cannot be moved aside is not written over either
        if (log_)
            log_("store '" + name_ + "' could not be read (" + e.what() + "); " +
                 (moved ? "kept aside as " + aside + "; the store starts empty"
                        : "it could not be moved aside (" + moveWhy + ") and is left as it is; this run does not save it"));
    }
}

// ---------------------------------------------------------------- the lock

DataDirectoryLock::DataDirectoryLock(const std::string& dir, const std::function<void(const std::string&)>& log) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::string path = (fs::path(dir) / ".lock").string();
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (log) log("the data directory " + dir + " cannot be locked (" + errnoText(errno) + ")");
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK)
            throw DataDirectoryInUse("the game is already running with the data in " + dir +
                                     "; close that copy first (or give this one another WHISKERBOP_DATA_DIR)");
        if (log) log("the data directory " + dir + " cannot be locked (" + errnoText(e) + ")");
        return;
    }
    fd_ = fd;
}

DataDirectoryLock::~DataDirectoryLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor lets the lock go
}

}  // namespace wb
