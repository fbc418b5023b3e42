#pragma once
// A PrefsStorage that keeps the bytes for the life of the process only: for runs that must
// start from nothing saved and leave nothing behind (the harness's headless and screenshot
// runs), where writes still succeed as they would on a disk.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/storage/PrefsStorage.h"

namespace eng {

class SessionPrefsStorage final : public PrefsStorage {
public:
    SessionPrefsStorage() = default;
    /// Starts from `bytes` as if a file had held them (none: nothing saved).
    explicit SessionPrefsStorage(std::optional<std::string> bytes) : bytes_(std::move(bytes)) {}

    Contents Read(std::uintmax_t maxBytes) const override {
        Contents out;
        if (!bytes_) return out;
        if (bytes_->size() > maxBytes) {
            out.state = Contents::State::TooLarge;
            out.problem = "is " + std::to_string(bytes_->size()) + " bytes, more than the " +
                          std::to_string(maxBytes) + "-byte limit for saved prefs";
            return out;
        }
        out.state = Contents::State::Read;
        out.bytes = *bytes_;
        return out;
    }
    bool Write(const std::string& bytes, std::string&) override {
        bytes_ = bytes;
        return true;
    }
    /// Damaged bytes are kept for the run beside the live ones (SetAsideBytes).
    std::string SetAside(std::string&) override {
        if (bytes_) setAside_.push_back(std::move(*bytes_));
        bytes_.reset();
        return "this run's memory (set aside)";
    }
    std::string Describe() const override { return "this run's memory"; }
    /// What the last write left (none before one, unless given).
    const std::optional<std::string>& Bytes() const { return bytes_; }
    /// What SetAside moved out of the way, oldest first.
    const std::vector<std::string>& SetAsideBytes() const { return setAside_; }

private:
    std::optional<std::string> bytes_;
    std::vector<std::string> setAside_;
};

}  // namespace eng
