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

#include "quoted.h"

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
    std::map<std::string, KeyRange>& known = declaredKeys()[storeName];
    for (auto& [key, range] : keys) known[key] = range;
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

std::string tooBig(uint64_t bytes) {
    return "it holds " + std::to_string(bytes) + " bytes, more than the " + std::to_string(kMostStoreBytes) +
           " a store may hold";
}

// A file system that cannot sync says so with EINVAL; the rename still replaces the file whole.
bool synced(int fd, std::string& why) {
    if (::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP) return true;
    why = "sync: " + errnoText(errno);
    return false;
}

// Where a save really goes: the file at the end of a chain of symbolic links (relative ones
// read from the link's own directory), else the path itself. A loop of links is not followed
// for ever; such a store cannot be read, and so is never written.
std::string linkTarget(const std::string& path) {
    std::string p = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        std::string to(PATH_MAX, '\0');
        ssize_t n = ::readlink(p.c_str(), to.data(), to.size());
        if (n <= 0 || static_cast<size_t>(n) >= to.size()) return p;
        to.resize(static_cast<size_t>(n));
        fs::path next(to);
        p = next.is_absolute() ? next.string() : (fs::path(p).parent_path() / next).string();
    }
    return p;
}

class DiskStoreFile : public StoreFile {
public:
    explicit DiskStoreFile(std::string path) : path_(std::move(path)) {}

    Read read(std::string& text, std::string& why) override {
        // Without waiting: a pipe with no writer would hold the game at start-up for good.
        int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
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
        if (static_cast<uint64_t>(st.st_size) > kMostStoreBytes) {
            why = tooBig(static_cast<uint64_t>(st.st_size));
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
            if (text.size() > kMostStoreBytes) {  // it grew while being read
                why = tooBig(text.size());
                ::close(fd);
                return Read::Failed;
            }
        }
        ::close(fd);
        // Read-only by its owner's choice: no write bits, or none for this user.
        bool readOnly = (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path_.c_str(), W_OK) != 0;
        return readOnly ? Read::ReadOnly : Read::Done;
    }

    Replace replace(const std::string& text, std::string& why) override {
        std::error_code ec;
        if (fs::path dir = fs::path(path_).parent_path(); !dir.empty()) fs::create_directories(dir, ec);
        const std::string target = linkTarget(path_);
        const fs::path targetDir = fs::path(target).parent_path();
        // The temporary name is this process's own: another process never writes into it.
        std::string tmp = target + ".tmp-" + std::to_string(static_cast<long long>(::getpid()));
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            why = "cannot create " + tmp + ": " + errnoText(errno);
            return Replace::Failed;
        }
        bool ok = writeAll(fd, text, why) && synced(fd, why);
        if (::close(fd) != 0 && ok) {
            why = "close: " + errnoText(errno);
            ok = false;
        }
        if (ok && ::rename(tmp.c_str(), target.c_str()) != 0) {
            why = "rename: " + errnoText(errno);
            ok = false;
        }
        if (!ok) {
            ::unlink(tmp.c_str());
            return Replace::Failed;
        }
        // The rename itself lasts only once the directory is synced.
        int dfd = ::open(targetDir.empty() ? "." : targetDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd < 0) {
            why = "its directory cannot be opened to sync it: " + errnoText(errno);
            return Replace::Unsynced;
        }
        ok = synced(dfd, why);
        ::close(dfd);
        return ok ? Replace::Done : Replace::Unsynced;
    }

    // Through a link, the file it leads to is moved aside and the link stays for the next save.
    bool moveAside(std::string& where, std::string& why) override {
        const std::string target = linkTarget(path_);
        std::string base = target + ".corrupt-" + std::to_string(static_cast<long long>(::time(nullptr)));
        where = base;
        std::error_code ec;
        for (int n = 1; fs::exists(where, ec); ++n) where = base + "-" + std::to_string(n);
        fs::rename(target, where, ec);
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
    auto done = file_->replace(j.dump(1), why);
    if (done == StoreFile::Replace::Failed) {
        if (log_ && !writeFailureReported_)
            log_("store '" + name_ + "' could not be saved to " + file_->where() + " (" + why +
                 "); the file keeps its last saved values");
        writeFailureReported_ = true;
        return false;
    }
    writeFailureReported_ = false;
    if (done == StoreFile::Replace::Unsynced && log_ && !syncFailureReported_)
        log_("store '" + name_ + "' was saved to " + file_->where() + ", but its directory could not be synced (" + why +
             "): the file holds the new values, though a crash of the system could still bring back the earlier ones");
    syncFailureReported_ = done == StoreFile::Replace::Unsynced;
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

// A file that cannot be read (no permission, an input-output error, not a plain file, too big)
// is left as it is and reported; the store then runs in memory without ever writing it. A file
// its owner made read-only is read and reported, and never written either. A file that was read
// but cannot be parsed as a store is moved aside under a new name and reported; the store starts
// empty. Values that are not numbers are left out, and so are keys that the store's declared
// keys do not name (where it declares any).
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
        case StoreFile::Read::ReadOnly:
            writable_ = false;
            if (log_)
                log_("store '" + name_ + "' in " + file_->where() +
                     " is read-only; it is read but not saved, and this run keeps its changes in memory");
            break;
        case StoreFile::Read::Done: break;
    }
    try {
        auto j = nlohmann::json::parse(text);
        if (!j.is_object()) throw std::runtime_error("not an object");
        for (auto& [k, v] : j.items()) {
            if (!ranges_.empty() && !ranges_.count(k)) continue;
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
            log_("store '" + name_ + "' could not be read (" + withQuotesCut(e.what()) + "); " +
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
    removeUnfinishedSaves(dir, log);
}

// A save writes "<name>.json.tmp-<process>" and renames it; a process killed in between leaves
// it behind. With the lock held, no other copy of the game is writing one.
void DataDirectoryLock::removeUnfinishedSaves(const std::string& dir, const std::function<void(const std::string&)>& log) {
    std::error_code ec;
    int removed = 0;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        auto at = name.rfind(".json.tmp-");
        if (at == std::string::npos || at == 0) continue;
        std::string_view pid = std::string_view(name).substr(at + 10);
        if (pid.empty() || !std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
        std::error_code kind;
        if (!it->is_regular_file(kind) || it->is_symlink(kind)) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    if (removed && log)
        log("removed " + std::to_string(removed) + " unfinished save" + (removed == 1 ? "" : "s") + " left in " + dir +
            " by a run that ended while saving");
}

DataDirectoryLock::~DataDirectoryLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor lets the lock go
}

}  // namespace wb
