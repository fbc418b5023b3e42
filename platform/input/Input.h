#pragma once
// Input as the game sees it: keys, mouse button 0 (the touch stand-in on desktop), the pointer
// and touches. A backend feeds raw events into InputDevice whenever it likes; the World
// latches them once per frame (step 3), so within a frame every reader sees the same values.
//
// Pointer and touch positions are screen pixels with the origin at the lower-left corner.
//
// Touches, frame by frame (Latch):
//  - Every backend feeds touches through one call, InputDevice::FeedTouch(id, phase, position),
//    with Began, Moved, Ended or Canceled as they happen. Ids are the backend's finger ids
//    (0 or more); several touches may be down at once.
//  - The frame's list holds each touch that is down or ended in this frame, in the order they
//    began: a touch with no event since the last frame reads Stationary; one that moved reads
//    Moved; one that ended or was cancelled reads Ended / Canceled for one frame and is gone
//    in the next.
//  - Nothing is lost: a touch that begins and ends between two frames reads Began in one frame
//    and Ended in the next; events that would overwrite a Began or an Ended not yet seen wait
//    for the next frame (in their order).
//  - A Began for a touch that is still down (its end was lost) starts it again. Moves and ends
//    of a touch that is not down are dropped.
//  - The mouse is touch 0 where no touch exists: until a backend has fed its first real touch,
//    mouse button 0 stands in as a touch with id Touch::kMouseId (Began on the press, Moved
//    or Stationary while held, Ended on the release). Once real touches arrive (a touch
//    screen, or the browser that also turns taps into mouse clicks) the stand-in is cancelled
//    and the mouse is no touch any more for the rest of the run.

#include <string>
#include <vector>

#include "platform/core/DesignScreen.h"
#include "platform/core/Math.h"

namespace eng {

/// Keys the engine knows. Letters and digits are their character codes, Space, Enter,
/// Backspace and Escape their ASCII codes; the arrows lie above the character range.
// clang-format off
enum class Key : int {
    None = 0,
    Backspace = 8, Enter = 13, Escape = 27, Space = ' ',
    Digit0 = '0', Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    A = 'A', B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Up = 0x100, Down, Left, Right,
};
// clang-format on

/// Every key above except None, in code order.
const std::vector<Key>& AllKeys();
/// The key's name in scripts: "A".."Z", "0".."9", "Space", "Enter", "Backspace", "Escape",
/// "Up", "Down", "Left", "Right"; "" for Key::None or a code that names no key.
std::string KeyName(Key k);
/// The key of a name from KeyName, in any case ("s", "space", "ESCAPE"); Key::None for
/// anything else.
Key KeyFromName(const std::string& name);

/// Engine numbering of a touch's phase (the game's TouchInfo repeats these numbers).
enum class TouchPhase : int { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    /// Id of the mouse when it stands in for a touch (never a backend's finger id).
    static constexpr int kMouseId = -1;

    int fingerId = 0;
    Vec2 position{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

/// Desktop: the mouse stands in for touch. Device: real touches. Chosen by the backend.
enum class InputMode { Desktop, Device };

/// Raw state fed by a backend or a test driver, between two latches.
class InputDevice {
public:
    /// How many touch events may wait for a latch; later ones are dropped (a backend that
    /// floods events cannot grow memory without bound).
    static constexpr size_t kMaxPendingTouchEvents = 1024;

    std::vector<int> keysHeld;    ///< Key codes currently held
    bool mouseButton0 = false;    ///< held now
    int mouseButton0Presses = 0;  ///< press edges since the last latch (a click within one frame)
    Vec2 pointer{0, 0};

    /// A key went down or up. A press and release between two frames still reads as down in
    /// one frame and up in the next.
    void FeedKey(Key k, bool down);
    /// Mouse button 0 went down or up (counts press edges like a click within one frame).
    void FeedMouseButton0(bool down);
    /// One touch event: `phase` is Began, Moved, Ended or Canceled. `fingerId` must be 0 or
    /// more; other ids, and Stationary (which says nothing new), are ignored.
    void FeedTouch(int fingerId, TouchPhase phase, Vec2 position);

private:
    friend class Input;
    struct TouchEvent {
        int fingerId;
        TouchPhase phase;
        Vec2 position;
    };
    std::vector<int> keyPresses_;  // press edges since the last latch
    std::vector<TouchEvent> touchEvents_;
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
    /// Touches of this frame (see the rules at the top), the mouse stand-in included.
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    /// Touch number i (0 is the touch down longest); throws std::out_of_range unless
    /// 0 <= i < TouchCount().
    const Touch& GetTouch(int i) const { return touches_.at(static_cast<size_t>(i)); }
    const std::vector<Touch>& Touches() const { return touches_; }
    /// Whether a backend has fed a real touch (from then on the mouse is no touch).
    bool HasRealTouches() const { return realTouchSeen_; }
    InputMode Mode() const { return mode_; }
    void SetMode(InputMode m) { mode_ = m; }

    /// Engine use: take this frame's state from the device.
    void Latch(InputDevice& device);

private:
    void LatchKeys(InputDevice& d);
    void LatchMouse(InputDevice& d);
    void LatchTouches(InputDevice& d);
    void LatchMouseTouch();

    std::vector<int> held_, prevHeld_, down_;
    bool mouse_ = false, mouseDown_ = false, mouseUp_ = false;
    Vec2 pointer_{0, 0};
    std::vector<Touch> realTouches_;  // fed touches of this frame, in the order they began
    bool hasMouseTouch_ = false;      // the stand-in is in this frame's list
    Touch mouseTouch_;
    bool realTouchSeen_ = false;
    std::vector<Touch> touches_;  // the frame's list: the stand-in first, then real touches
    InputMode mode_ = InputMode::Desktop;
};

/// Screen size in pixels and the safe area (the part not covered by notches), lower-left origin.
struct Screen {
    int width = kDesignScreenWidth;
    int height = kDesignScreenHeight;
    float dpi = 326;
    struct Rect {
        float x = 0, y = 0, width = 0, height = 0;
    };
    Rect safeArea{0, 0, kDesignScreenWidth, kDesignScreenHeight};
    /// Where the screen sits in what the player sees: the top-left corner of the screen in
    /// the window's own units (window pixels natively, CSS pixels of the page in a browser)
    /// from the window's top-left corner, and screen pixels per such unit. The window backend
    /// sets it; a headless screen is the whole window at one pixel per unit.
    struct Placement {
        float left = 0, top = 0;
        float pixelsPerUnit = 1;
    };
    Placement placement;
    /// Resize and reset the safe area to the whole screen (the placement stays).
    void SetSize(int w, int h) {
        width = w;
        height = h;
        safeArea = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    }
    /// A screen point (pixels, lower-left origin) in window units, top-left origin: where a
    /// click or a tap on the window lands on it.
    Vec2 WindowPoint(Vec2 p) const {
        float ppu = placement.pixelsPerUnit > 0 ? placement.pixelsPerUnit : 1;
        return {placement.left + p.x / ppu,
                placement.top + (static_cast<float>(height) - p.y) / ppu};
    }
};

}  // namespace eng
