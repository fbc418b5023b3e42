#pragma once
// One frame of a World in a GLES window, as a step: the native main loop and the browser's
// frame callback both call Step once per frame, so neither the game nor the app owns a
// blocking loop. It draws each frame into the window through a Render-phase hook, and it
// holds the World's target frame rate (FramePacer) where the display does not: natively it
// sleeps until the frame is due, in a browser it lets early callbacks pass.

#include "platform/backends/gles/GlesRenderer.h"
#include "platform/backends/gles/GlesWindow.h"
#include "platform/core/FrameClock.h"
#include "platform/core/FramePacer.h"

namespace eng {
class World;
}

namespace eng::gles {

class WindowLoop {
public:
    /// What a step does with a frame that is not due yet.
    enum class Pacing {
        Sleep,  ///< waits for it (a native loop: nothing else calls it back)
        Skip,   ///< returns at once, ticking nothing (a browser calls back again next frame)
        None,   ///< runs it now: as many frames as the machine draws (QA measuring frame rate)
    };
#if defined(__EMSCRIPTEN__)
    static constexpr Pacing kDefaultPacing = Pacing::Skip;
#else
    static constexpr Pacing kDefaultPacing = Pacing::Sleep;
#endif

    /// Connects `window` to `world` and adds the draw hook (frame_order::Renderer); the destructor
    /// takes both back. The three must outlive the loop, and the window's context stays current.
    WindowLoop(GlesWindow& window, World& world, Renderer& renderer,
               Pacing pacing = kDefaultPacing);
    ~WindowLoop();
    WindowLoop(const WindowLoop&) = delete;
    WindowLoop& operator=(const WindowLoop&) = delete;

    /// One frame: polls the window's events, waits for the frame to be due at the World's
    /// target frame rate (or, pacing Skip, returns true without ticking when it is not), ticks
    /// the World with the real time since the last frame (FrameClock: a stall counts as at
    /// most 0.1 s), draws into the window (the Render phase of that tick) and swaps once. An
    /// iconified window ticks nothing: the step waits up to 0.25 s for events instead and the next
    /// frame measures from the wake-up. Returns false, without ticking, once the window has been
    /// asked to close. Exceptions of the tick (a scene that fails to load) pass through, nothing
    /// swapped.
    bool Step();

    /// Frames ticked so far.
    int Frames() const {
        return frames_;
    }

private:
    static double Now();

    GlesWindow& window_;
    World& world_;
    Renderer& renderer_;
    FrameClock clock_;
    FramePacer pacer_;
    Pacing pacing_;
    int hook_ = 0;
    int frames_ = 0;
};

}  // namespace eng::gles
