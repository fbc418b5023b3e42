#pragma once
// Reading touches the same way in the editor-like desktop mode (mouse button 0 stands in
// for the finger) and on a device (touch 0), plus the null-safe callback helpers.

#include <functional>

#include "platform/core/Math.h"

namespace eng {
class Camera;
}

class ZKUtil {
public:
    /// Phase of the touch; the first five numbers are the engine's touch phases.
    enum class TouchInfo : int {
        BEGAN = 0,
        MOVED = 1,
        STATIONARY = 2,
        ENDED = 3,
        CANCELED = 4,
        NONE = 99
    };

    /// The last position read from a device touch (z stays 0).
    static inline eng::Vec3 TouchPosition{0, 0, 0};

    /// Desktop: BEGAN when button 0 went down this frame, else MOVED while held (moving or
    /// not), else ENDED when released this frame, else NONE. Device: NONE without a finger,
    /// else the phase of touch 0.
    static TouchInfo GetTouch();
    /// Screen pixels: desktop, the pointer while GetTouch() is not NONE; device, touch 0
    /// (copied into TouchPosition); otherwise (0, 0, 0).
    static eng::Vec3 GetTouchPosition();
    /// The camera's screen-to-world point of GetTouchPosition() at depth 0.
    static eng::Vec3 GetTouchWorldPosition(const eng::Camera& camera);

    /// Calls the callback with the arguments when it is set; does nothing otherwise.
    /// Covers the four forms the game uses: no argument, a UI event's, one and two arguments.
    template <class Callback, class... Args>
    static void SafeCall(const Callback& callback, Args&&... args) {
        if (callback) callback(std::forward<Args>(args)...);
    }
};
