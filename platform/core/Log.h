#pragma once
// The engine's global log: levels and an on/off switch (the game manager turns it off a
// frame after start). With the switch off nothing reaches any sink.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view message);
    static void Info(std::string_view m) { Write(LogLevel::Info, m); }
    static void Warning(std::string_view m) { Write(LogLevel::Warning, m); }
    static void Error(std::string_view m) { Write(LogLevel::Error, m); }

    /// The global switch (on at start).
    static bool Enabled();
    static void SetEnabled(bool on);
    /// Replace where entries go (default: stderr with a level prefix). Empty restores it.
    static void SetSink(Sink sink);
};

/// Test helper: captures log entries while alive and restores the previous state after.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    struct Entry {
        LogLevel level;
        std::string text;
    };
    const std::vector<Entry>& Entries() const { return entries_; }
    bool Contains(std::string_view text) const;

private:
    std::vector<Entry> entries_;
    bool wasEnabled_;
};

}  // namespace eng
