#pragma once
// Where the player's small values are kept, as bytes: the seam between PrefsStore (values,
// kinds, what damaged data reads as) and the place that holds them, a file natively and the
// browser's storage on the web. See docs/backends.md.

#include <cstdint>
#include <string>

namespace eng {

class PrefsStorage {
public:
    /// What a read found.
    struct Contents {
        enum class State {
            Missing,     ///< nothing saved yet (a first launch)
            Read,        ///< `bytes` holds what was saved
            Unreadable,  ///< something is there but cannot be used; `problem` says why
        };
        State state = State::Missing;
        std::string bytes;
        std::string problem;
    };

    virtual ~PrefsStorage() = default;

    /// Everything saved. More than `maxBytes` reads as Unreadable without being read whole.
    virtual Contents Read(std::uintmax_t maxBytes) const = 0;
    /// Replaces everything saved by `bytes` as one step: after a crash or a power cut the
    /// storage holds the old bytes or the new ones, never a mix. On failure returns false
    /// with `error` set to one line, and the old bytes stay.
    virtual bool Write(const std::string& bytes, std::string& error) = 0;
    /// Where the bytes are, for log lines (a file path, "browser storage", ...).
    virtual std::string Describe() const = 0;
};

}  // namespace eng
