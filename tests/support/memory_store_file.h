#pragma once
#include <memory>
#include <string>

#include "engine/store.h"

namespace wbtest {

// A store's file kept in memory, shared with the test: what is "on disk", how many
// replacements were tried, and faults to stand in for a failing disk.
struct MemoryDisk {
    bool exists = false;
    std::string text;
    bool unreadable = false;   // reads fail as with no permission or an input-output error
    bool readOnly = false;     // its owner made it read-only
    bool syncFails = false;    // replacements land, but their lasting is not known
    int writesBeforeFailure = -1;  // -1: never fails; k: the replacements after the k-th fail
    int replaces = 0;          // replacements tried
    int asides = 0;            // contents moved aside
    std::string aside;
};

class MemoryStoreFile : public wb::StoreFile {
public:
    explicit MemoryStoreFile(std::shared_ptr<MemoryDisk> d) : d_(std::move(d)) {}
    Read read(std::string& text, std::string& why) override {
        if (d_->unreadable) {
            why = "Input/output error";
            return Read::Failed;
        }
        if (!d_->exists) return Read::Missing;
        text = d_->text;
        return d_->readOnly ? Read::ReadOnly : Read::Done;
    }
    Replace replace(const std::string& text, std::string& why) override {
        ++d_->replaces;
        if (d_->writesBeforeFailure >= 0 && d_->replaces > d_->writesBeforeFailure) {
            why = "No space left on device";
            return Replace::Failed;
        }
        d_->exists = true;
        d_->text = text;
        if (d_->syncFails) {
            why = "sync: Input/output error";
            return Replace::Unsynced;
        }
        return Replace::Done;
    }
    bool moveAside(std::string& where, std::string&) override {
        ++d_->asides;
        d_->aside = d_->text;
        d_->exists = false;
        d_->text.clear();
        where = "memory.corrupt";
        return true;
    }
    std::string where() const override { return "memory"; }

private:
    std::shared_ptr<MemoryDisk> d_;
};

}  // namespace wbtest
