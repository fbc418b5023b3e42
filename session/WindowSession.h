#pragma once
// The game in a window, one frame per Step: the GLES window, the renderer, the sound and the
// session's World, stepped by eng::gles::WindowLoop. The native main loop and the browser's
// frame callback both just call Step until it says stop; the end of the game (the report)
// happens inside the last Step, because in a browser nothing runs after the loop.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "platform/backends/gles/GlesRenderer.h"
#include "platform/backends/gles/GlesWindow.h"
#include "platform/backends/gles/WindowLoop.h"
#include "session/HeadlessSession.h"

class WindowSession {
public:
    /// What the run that opens the window does around it (harness/WindowRun.cpp: the QA
    /// recorder and the report when the command line asks for them). Either may be empty.
    struct Hooks {
        /// Once the session is made, before the first scene loads.
        std::function<void(HeadlessSession&)> started;
        /// Once, inside the last Step (in a browser nothing runs after the loop).
        std::function<void(HeadlessSession&)> finished;
    };

    /// Opens the window, the renderer and the sound, and loads the command line's scene; a
    /// scene that does not load (then or on any later load) shows the error card of
    /// LoadErrorCard.h and the window stays open. Returns nullptr with `noDisplay` set to one
    /// line when there is no display or no GLES 3.0; throws SessionError when the renderer
    /// cannot start. `deal` is the command line's --deal, read (see HeadlessSession).
    static std::unique_ptr<WindowSession> Open(const CommandLine& cl, eng::ResourceStore& store,
                                               const std::optional<Deal>& deal, Hooks hooks,
                                               std::string& noDisplay);
    ~WindowSession();
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    /// One frame. Returns false once the window was closed or --frames frames ran; the
    /// finished hook (the QA report of --report) has run by then, and later calls do nothing.
    bool Step();

    HeadlessSession& Session() { return *session_; }
    eng::gles::GlesWindow& Window() { return *window_; }

private:
    WindowSession(const CommandLine& cl, eng::ResourceStore& store, const std::optional<Deal>& deal,
                  Hooks hooks, std::unique_ptr<eng::gles::GlesWindow> window);
    void Finish();

    const CommandLine cl_;  // a copy: in a browser the session outlives main()'s locals
    const Hooks hooks_;
    // Destroyed bottom up: the loop lets go of the World and the window first, the window's
    // context outlives the renderer.
    std::unique_ptr<eng::gles::GlesWindow> window_;
    std::unique_ptr<HeadlessSession> session_;
    std::unique_ptr<eng::gles::Renderer> renderer_;
    std::unique_ptr<eng::gles::WindowLoop> loop_;
    bool finished_ = false;
};
