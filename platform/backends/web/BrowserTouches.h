#pragma once
// The page's touches as the engine's: every finger on the canvas with its phase through
// InputDevice::FeedTouch, and the first finger down also as mouse button 0 and the pointer
// (what a desktop build reads for a tap). The page does not scroll or zoom under a touch.
//
// Emscripten's GLFW would also turn a touch into a mouse press, but at the last mouse
// position (it does not move the cursor for touches); those handlers are taken off the canvas,
// so a touch reaches the game once, where it is.

#include "platform/backends/gles/GlesWindow.h"

namespace eng {
class World;
}

namespace eng::web {

class BrowserTouches {
public:
    /// Starts feeding `world` from the touches on the page's canvas ("#canvas") of `window`;
    /// both must outlive this object. One at a time.
    BrowserTouches(World& world, gles::GlesWindow& window);
    ~BrowserTouches();
    BrowserTouches(const BrowserTouches&) = delete;
    BrowserTouches& operator=(const BrowserTouches&) = delete;

    /// One touch event from the page: `type` one of the EMSCRIPTEN_EVENT_TOUCH* codes, the
    /// point in CSS pixels of the canvas (top-left origin). Public for the callback.
    void Feed(int type, long fingerId, double cssX, double cssY);

private:
    World& world_;
    gles::GlesWindow& window_;
    long mouseFinger_ = -1;  // the finger that is also the mouse, -1 when none
};

}  // namespace eng::web
