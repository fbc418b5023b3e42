#pragma once
// Input as the game sees it: keys, mouse button 0 (the touch stand-in on desktop), the pointer
// and touches. A backend writes raw state into InputDevice whenever it likes; the World
// latches it once per frame (step 3), so within a frame every reader sees the same values.
//
// Pointer and touch positions are screen pixels with the origin at the lower-left corner.

#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace eng {

/// Keys the engine knows by name. Letters are their upper-case character codes.
enum class Key : int {
    None = 0,
    A = 'A', H = 'H', M = 'M', O = 'O', R = 'R', S = 'S', U = 'U',
    Space = ' ',
    Escape = 27,
};
/// 'A'..'Z' (either case), "Space", "Escape" -> Key; Key::None for anything else.
Key KeyFromName(const std::string& name);

/// Engine numbering of a touch's phase (the game's TouchInfo repeats these numbers).
enum class TouchPhase : int { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    Vec2 position{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

/// Desktop: the mouse stands in for touch. Device: real touches. Chosen by the backend.
enum class InputMode { Desktop, Device };

/// Raw state written by a backend or a test driver.
struct InputDevice {
    std::vector<int> keysHeld;      ///< Key codes currently held
    bool mouseButton0 = false;      ///< held now
    int mouseButton0Presses = 0;    ///< press edges since the last latch (a click within one frame)
    Vec2 pointer{0, 0};
    std::vector<Touch> touches;     ///< current touches with their phases for the coming frame
};

/// The per-frame view of input.
class Input {
public:
    bool GetKey(Key k) const;      ///< held this frame
    bool GetKeyDown(Key k) const;  ///< went down this frame
    bool GetKeyUp(Key k) const;    ///< went up this frame
    bool GetMouseButton0() const { return mouse_; }
    bool GetMouseButton0Down() const { return mouseDown_; }
    bool GetMouseButton0Up() const { return mouseUp_; }
    Vec2 PointerPosition() const { return pointer_; }
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    /// Touch number i (0 is the first finger); i must be < TouchCount().
    const Touch& GetTouch(int i) const { return touches_.at(static_cast<size_t>(i)); }
    InputMode Mode() const { return mode_; }
    void SetMode(InputMode m) { mode_ = m; }

    /// Engine use: take this frame's state from the device.
    void Latch(InputDevice& device);

private:
    std::vector<int> held_, prevHeld_;
    bool mouse_ = false, mouseDown_ = false, mouseUp_ = false;
    Vec2 pointer_{0, 0};
    std::vector<Touch> touches_;
    InputMode mode_ = InputMode::Desktop;
};

/// Screen size in pixels and the safe area (the part not covered by notches), lower-left origin.
struct Screen {
    int width = 640;
    int height = 1136;
    float dpi = 326;
    struct Rect {
        float x = 0, y = 0, width = 0, height = 0;
    };
    Rect safeArea{0, 0, 640, 1136};
    /// Resize and reset the safe area to the whole screen.
    void SetSize(int w, int h) {
        width = w;
        height = h;
        safeArea = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    }
};

}  // namespace eng
