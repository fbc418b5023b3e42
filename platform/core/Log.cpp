/*
 * Routes log entries through one shared state: Write checks the switch first, then hands the entry
 * to the sink, or prints it to stderr when none is set. LogCapture installs itself as that sink
 * for its lifetime.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace eng {

namespace {
struct LogState {
    bool enabled = true;
    Log::Sink sink;
};
LogState& State() {
    // Built on first use, so logging from another file's static initialiser works too.
    static LogState s;
    return s;
}
const char* Prefix(LogLevel l) {
    switch (l) {
        case LogLevel::Info:
            return "[info] ";
        case LogLevel::Warning:
            return "[warning] ";
        case LogLevel::Error:
            return "[error] ";
    }
    return "";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    if (!s.enabled) return;
    if (s.sink) {
        s.sink(level, message);
        return;
    }
    // A string_view need not end in a zero byte, so the precision passes its length.
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()),
                 message.data());
}

bool Log::Enabled() {
    return State().enabled;
}
void Log::SetEnabled(bool on) {
    State().enabled = on;
}
void Log::SetSink(Sink sink) {
    State().sink = std::move(sink);
}

LogCapture::LogCapture() : wasEnabled_(Log::Enabled()) {
    Log::SetSink([this](LogLevel l, std::string_view t) {
        // The text is copied because the view may not outlive the call.
        entries_.push_back({l, std::string(t)});
    });
}
LogCapture::~LogCapture() {
    Log::SetSink({});
    Log::SetEnabled(wasEnabled_);
}
bool LogCapture::Contains(std::string_view text) const {
    for (auto& e : entries_)
        if (e.text.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace eng
