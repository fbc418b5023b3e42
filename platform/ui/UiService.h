#pragma once
// The World's UI runtime: lays out every canvas and turns pointer presses and releases into
// button clicks. Made on first use by World::Service<UiService>() (every Canvas asks for it
// when it awakes) and lives as long as the World.
//
// Each frame, at frame_order::UiClicks (FrameOrder.h: after streams, async continuations and
// tweens, so a tween's last step is laid out before hits are tested), it lays out all UI and
// then reads this frame's input:
//  - desktop mode: mouse button 0 going down presses, going up releases, at the pointer;
//  - device mode: touch number 0 in phase Began presses and in phase Ended releases, at its
//    position; Canceled, or the touch vanishing, drops the press without a click.
// A press goes to the topmost hit: root canvases from the highest sort order down, within a
// canvas later nodes in tree order (children over parents, later siblings over earlier)
// above earlier ones; only active nodes and enabled graphics whose raycastTarget is set
// count, whatever their alpha. The hit graphic's nearest Button on its node or above it
// (within the canvas) is pressed. A release whose hit leads to the same button clicks it.
// A second layout runs at frame_order::UiLayout (Late), so what is drawn matches the late
// updates.

#include <optional>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/flow/EventStream.h"

namespace eng {

class World;
class Graphic;
class Button;

class UiService {
public:
    explicit UiService(World& world);
    UiService(const UiService&) = delete;
    UiService& operator=(const UiService&) = delete;

    /// Places every UI node of the active root canvases for the current screen.
    void Layout();
    /// Topmost hit-taking graphic under a screen point (pixels, lower-left origin), or nullptr.
    Graphic* Raycast(Vec2 screenPoint);
    /// The button a press at that point would go to, or nullptr (nothing there, or the
    /// topmost graphic belongs to no button).
    Button* ButtonAt(Vec2 screenPoint);
    /// The button pressed and not yet released (none when there is no press or the press
    /// went to no button).
    Handle<Button> PressedButton() const { return pressed_; }

    /// First active and enabled button whose node has that name, or nullptr.
    Button* FindButton(const std::string& nodeName);
    /// Screen-pixel centre of a button's rectangle (its own node's UiRect, else its target
    /// graphic's); nullopt when it has neither. Test harnesses tap here.
    static std::optional<Vec2> ScreenCenter(const Button& button);

    /// Each click of the pointer that ran a button's listeners, after they ran (the game's
    /// click sound listens here). A click on a button that is not interactable is not one.
    EventStream<Button*>& OnButtonClicked() { return onButtonClicked_; }

private:
    void ReadPointer();
    void Press(Vec2 p);
    void Release(Vec2 p);

    World& world_;
    Handle<Button> pressed_;
    bool pressing_ = false;
    EventStream<Button*> onButtonClicked_;
};

}  // namespace eng
