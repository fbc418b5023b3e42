#pragma once
// A private virtual X display for render tests and benchmarks on machines without a screen:
// starts `Xvfb -displayfd` on a free display number and points DISPLAY at it, and stops the
// server (only the one it started) when destroyed.

#include <sys/types.h>

#include <string>

namespace eng::gles {

class XvfbServer {
public:
    /// Starts the server; Running() tells whether it came up, Error() why not.
    XvfbServer();
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool Running() const { return pid_ > 0; }
    const std::string& Error() const { return error_; }
    /// ":N".
    const std::string& Display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_, error_, previousDisplay_;
    bool hadDisplay_ = false;
};

}  // namespace eng::gles
