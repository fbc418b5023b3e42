/*
 * Lets an on-screen button act as a keyboard key. A click looks up the key name and hands the code
 * to KeyPressQueue, which puts it among the device's held keys; a frame hook takes it out again in
 * a later frame. Game code reading the input therefore needs no separate path for the button.
 */
#include "session/KeyButton.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"

void KeyButton::Awake() {
    eng::Button* button = Node().GetComponent<eng::Button>();
    if (!button) {
        eng::Log::Warning("KeyButton on \"" + Node().Name() + "\" has no Button on its node");
        return;
    }
    // The listener holds a handle, not `this`, so a click after the component is gone does
    // nothing.
    eng::Handle<KeyButton> self(this);
    button->AddListener([self] {
        KeyButton* k = self.TryGet();
        if (!k) return;
        eng::Key key = eng::KeyFromName(k->_key);
        if (key == eng::Key::None) {
            eng::Log::Warning("KeyButton: \"" + k->_key + "\" is not a key name");
            return;
        }
        k->GetWorld().Service<KeyPressQueue>().Press(static_cast<int>(key));
    });
}

void KeyButton::Update() {
    // Reacts to the key rather than the click, so pressing the real key hides the node too.
    if (!_once) return;
    eng::Key key = eng::KeyFromName(_key);
    if (key != eng::Key::None && GetWorld().GetInput().GetKeyDown(key)) Node().SetActive(false);
}

KeyPressQueue::KeyPressQueue(eng::World& world) : world_(world) {
    hook_ = world_.AddFrameHook(eng::frame_order::OnScreenKeyRelease, [this] {
        const int64_t frame = world_.GetTime().frameCount;
        auto& keys = world_.Device().keysHeld;
        // A press made in frame 50 survives that frame's hook and is released in frame 51. Keys
        // that were already held when pressed (`added` false) are left alone.
        for (const Pending& p : pending_)
            if (p.frame < frame && p.added) {
                auto it = std::find(keys.begin(), keys.end(), p.key);
                if (it != keys.end()) keys.erase(it);
            }
        pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                      [&](const Pending& p) { return p.frame < frame; }),
                       pending_.end());
    });
}

KeyPressQueue::~KeyPressQueue() {
    // The hook captures `this`, so it must not outlive the queue.
    world_.RemoveFrameHook(hook_);
}

void KeyPressQueue::Press(int keyCode) {
    auto& keys = world_.Device().keysHeld;
    bool held = std::find(keys.begin(), keys.end(), keyCode) != keys.end();
    if (!held) keys.push_back(keyCode);
    pending_.push_back({keyCode, world_.GetTime().frameCount, !held});
}

void RegisterKeyButton(eng::ComponentRegistry& registry) {
    registry.Register<KeyButton>("KeyButton");
}
