#pragma once
// Where the player's small values are kept, as bytes: the seam between PrefsStore (values,
// kinds, what damaged data reads as, how two writers merge) and the place that holds them, a
// file natively and the browser's storage on the web. See docs/backends.md.

#include <cstdint>
#include <memory>
#include <string>

namespace eng {

class PrefsStorage {
public:
    /// What a read found.
    struct Contents {
        enum class State {
            Missing,     ///< nothing saved yet (a first launch)
            Read,        ///< `bytes` holds what was saved
            Unreadable,  ///< something is there but could not be read now (permission, an I/O
                         ///< error, not a regular file): it may be fine, so it is never replaced
            TooLarge,    ///< something is there, larger than asked for: damaged, not read
        };
        State state = State::Missing;
        std::string bytes;
        std::string problem;  ///< why, for Unreadable and TooLarge ("cannot be read (...)")
    };

    /// Held while a writer reads, merges and writes: other writers of the same place wait.
    class Lock {
    public:
        virtual ~Lock() = default;
    };

    virtual ~PrefsStorage() = default;

    /// Everything saved. More than `maxBytes` reads as TooLarge without being read whole.
    virtual Contents Read(std::uintmax_t maxBytes) const = 0;
    /// Replaces everything saved by `bytes` as one step: after a crash or a power cut the
    /// storage holds the old bytes or the new ones, never a mix. On failure returns false
    /// with `error` set to one line, and the old bytes stay.
    virtual bool Write(const std::string& bytes, std::string& error) = 0;
    /// Keeps other writers of the same place (other stores, other processes) out until the
    /// returned lock is destroyed, so that a Read, SetAside and Write under it are one step.
    /// nullptr with `error` set when the lock cannot be had. The default is a storage only
    /// this store writes: a lock that holds nothing.
    virtual std::unique_ptr<Lock> LockForUpdate(std::string& error) {
        (void)error;
        return std::make_unique<Lock>();
    }
    /// Moves what is saved out of the way without losing it (a file: renamed beside itself
    /// to NAME.broken-TIME, never over an earlier one), so that the next Read finds nothing.
    /// Returns where it went, for the log; empty with `error` set when it could not be done,
    /// and then the saved bytes are where they were. The default cannot.
    virtual std::string SetAside(std::string& error) {
        error = "this storage cannot keep damaged contents aside";
        return {};
    }
    /// Where the bytes are, for log lines (a file path, "browser storage", ...).
    virtual std::string Describe() const = 0;
};

}  // namespace eng
