#pragma once
// An on-screen stand-in for a dev key, for phones that have no keyboard: a click on the
// Button of the same node presses `_key` in the World's input exactly as the keyboard would
// (down in the next frame, up in the one after), so the game reads it through the same
// Input::GetKeyDown path. With `_once` the button hides after the first press of its key,
// whether the press came from the button or the keyboard.

#include <string>

#include "platform/scene/Component.h"
#include "platform/serialize/ComponentRegistry.h"

class KeyButton : public eng::Component {
public:
    /// Key name as KeyFromName reads it ("S", "R", ...).
    std::string _key = "S";
    bool _once = false;

    void Awake() override;
    void Update() override;

    static void DeclareFields(eng::FieldList<KeyButton>& f) {
        f.Add("_key", &KeyButton::_key).Label("キー");
        f.Add("_once", &KeyButton::_once).Label("一度だけ");
    }
};

/// Per-World queue of keys pressed by KeyButtons: a key pressed in frame N is held through
/// the latch of frame N + 1 and let go in that frame's late phase
/// (frame_order::OnScreenKeyRelease).
class KeyPressQueue {
public:
    explicit KeyPressQueue(eng::World& world);
    ~KeyPressQueue();
    void Press(int keyCode);

private:
    eng::World& world_;
    int hook_ = 0;
    struct Pending {
        int key;
        int64_t frame;
        bool added;  // false when the keyboard held it already: leave it to the keyboard
    };
    std::vector<Pending> pending_;
};

void RegisterKeyButton(eng::ComponentRegistry& registry);
