#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace wb {

// The most a store's file may hold: more is not a store the game wrote, and reading it whole at
// start-up and writing it whole at every save would cost seconds and memory for nothing.
constexpr size_t kMostStoreBytes = 1 << 20;

// Where a store's contents are kept: read whole when the store opens, replaced whole when it
// saves. The disk's is the one in use; tests stand in others (a disk that fails).
class StoreFile {
public:
    // Missing: there is nothing yet. Done: read. ReadOnly: read, and its owner keeps it from being
    // written. Failed: it exists but could not be read (why says how).
    enum class Read { Missing, Done, ReadOnly, Failed };
    // Done: the new contents are in place for good. Unsynced: they are in place, but whether
    // they outlast a power cut is not known (why says why). Failed: the old contents are intact
    // (why says how).
    enum class Replace { Done, Unsynced, Failed };
    virtual ~StoreFile() = default;
    virtual Read read(std::string& text, std::string& why) = 0;
    virtual Replace replace(const std::string& text, std::string& why) = 0;
    // Moves contents that could not be used out of the way, under a name of their own.
    virtual bool moveAside(std::string& where, std::string& why) = 0;
    virtual std::string where() const = 0;
};

// The store's file on disk: a replacement is written to a temporary file of this process beside
// it, synced, renamed over it, and the directory is synced. Where the file is a symbolic link,
// all that happens beside the file the link leads to, which stays the one the link names.
// Anything but a plain file (a directory, a pipe, a device) and anything over kMostStoreBytes
// cannot be read, and is never waited on.
std::unique_ptr<StoreFile> diskStoreFile(std::string path);

// The range a key's values are brought into when read. A switch reads every value other than 0
// as 1 (on).
struct KeyRange {
    int64_t min = INT32_MIN;
    int64_t max = INT32_MAX;
    bool isSwitch = false;
    static KeyRange onOff() { return {0, 1, true}; }
};

// Declares keys of the stores of one name, for every runtime of the process: each value of a
// key is brought into its range wherever it is read. Declarations add up, so each part of the
// game declares the keys it reads; a key declared again takes its latest range.
void declareStoreKeys(const std::string& storeName, std::map<std::string, KeyRange> keys);

// A named persistent store of integers under text keys. Every handle of one name is the same
// object; an unset key reads 0. Changes are kept until save(): the runtime saves after each of
// its events, so that what one event changed lands on disk together, in one replacement.
class Store {
public:
    // path: the file that holds the store ("" keeps it in memory only).
    Store(std::string name, std::string path, std::function<void(const std::string&)> log);
    // file: null keeps it in memory only.
    Store(std::string name, std::unique_ptr<StoreFile> file, std::function<void(const std::string&)> log);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    int get(const std::string& key) const;  // within the key's declared range, else the int range
    void set(const std::string& key, int64_t value);  // kept within the same range
    void clear();
    bool has(const std::string& key) const { return values_.count(key) != 0; }
    const std::map<std::string, int64_t>& values() const { return values_; }
    const std::string& path() const { return path_; }
    const std::string& name() const { return name_; }

    // Writes the changes not yet saved in one replacement; true when there were none or they
    // are on disk. A failure is reported (once, until a save succeeds again) and the changes
    // stay pending: the next change, or the store's end, tries again.
    bool save();
    // Drops the changes not yet saved: the values are those of the last save again (an event
    // that broke off halfway leaves nothing of itself behind).
    void discardUnsaved();
    bool unsaved() const { return unsaved_; }
    // False when the file exists but could not be read: the store then runs in memory and never
    // writes over it.
    // The same when its owner made it read-only: then its values are read, and the store keeps
    // its changes in memory.
    bool writable() const { return writable_; }
    void setLog(std::function<void(const std::string&)> log);

private:
    void load();
    int64_t inRange(const std::string& key, int64_t v) const;
    std::string name_;
    std::string path_;
    std::unique_ptr<StoreFile> file_;
    std::function<void(const std::string&)> log_;
    std::map<std::string, KeyRange> ranges_;
    std::map<std::string, int64_t> values_;
    std::map<std::string, int64_t> saved_;  // as on disk
    bool unsaved_ = false;
    bool attemptDue_ = false;  // a change since the last attempt to save
    bool writable_ = true;
    bool writeFailureReported_ = false;  // a failing disk is reported once, not per save
    bool syncFailureReported_ = false;
};

// Where stores live: $WHISKERBOP_DATA_DIR, else $XDG_DATA_HOME/whiskerbop, else
// ~/.local/share/whiskerbop.
std::string defaultStoreDirectory();

// Another process holds the data directory.
class DataDirectoryInUse : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An exclusive hold on a data directory, so that two copies of the game never write one store:
// a lock on the file ".lock" in it, held while the object lives (the system lets it go when the
// process ends, however it ends). Once it is held, the temporary files of saves that an earlier
// run never finished (it was killed while writing) are removed.
class DataDirectoryLock {
public:
    // Throws DataDirectoryInUse when another holder has it. A lock that cannot be taken for
    // another reason (a read-only directory) is reported through `log` and not held.
    DataDirectoryLock(const std::string& dir, const std::function<void(const std::string&)>& log);
    ~DataDirectoryLock();
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    static void removeUnfinishedSaves(const std::string& dir, const std::function<void(const std::string&)>& log);
    int fd_ = -1;
};

}  // namespace wb
