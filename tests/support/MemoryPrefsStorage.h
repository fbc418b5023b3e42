#pragma once
// Test helper: a PrefsStorage in memory, for checking that PrefsStore keeps its promises over
// any storage, not only over a file. Its saved bytes live in a shared cell, so a second store
// on the same cell is what a second launch would read.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/storage/PrefsStorage.h"

namespace testsupport {

class MemoryPrefsStorage final : public eng::PrefsStorage {
public:
    struct Cell {
        std::optional<std::string> bytes;   ///< nullopt: nothing saved yet
        bool refuseWrites = false;          ///< a full or locked storage
        bool unreadable = false;            ///< a storage the browser will not hand out
        int writes = 0;                     ///< writes that went through
        std::vector<std::string> setAside;  ///< damaged bytes kept aside, oldest first
    };

    explicit MemoryPrefsStorage(std::shared_ptr<Cell> cell = std::make_shared<Cell>())
        : cell_(std::move(cell)) {}

    const std::shared_ptr<Cell>& Saved() const { return cell_; }

    Contents Read(std::uintmax_t maxBytes) const override {
        Contents out;
        if (cell_->unreadable) {
            out.state = Contents::State::Unreadable;
            out.problem = "cannot be read (locked)";
        } else if (cell_->bytes && cell_->bytes->size() > maxBytes) {
            out.state = Contents::State::TooLarge;
            out.problem = "is too large";
        } else if (cell_->bytes) {
            out.state = Contents::State::Read;
            out.bytes = *cell_->bytes;
        }
        return out;
    }
    bool Write(const std::string& bytes, std::string& error) override {
        if (cell_->refuseWrites) {
            error = "storage refused the write";
            return false;
        }
        cell_->bytes = bytes;
        ++cell_->writes;
        return true;
    }
    std::string SetAside(std::string& error) override {
        if (cell_->refuseWrites) {
            error = "storage refused the move";
            return {};
        }
        if (cell_->bytes) cell_->setAside.push_back(std::move(*cell_->bytes));
        cell_->bytes.reset();
        return "memory (aside)";
    }
    std::string Describe() const override { return "memory"; }

private:
    std::shared_ptr<Cell> cell_;
};

}  // namespace testsupport
