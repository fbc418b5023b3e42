/*
 * Runs a list of callbacks when the button is clicked, and lets them change that list, or destroy
 * the button, while they run. AddListener hands out the ids by which RemoveListener and Click
 * recognise an entry. Click works from a copy of the list but checks the live one before each
 * call.
 */
#include "platform/ui/Button.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/core/Log.h"
#include "platform/scene/SceneNode.h"
#include "platform/serialize/ComponentRegistry.h"

namespace eng {

void Button::Awake() {
    if (!targetGraphic) targetGraphic = Handle<Image>(Node().GetComponent<Image>());
}

int Button::AddListener(std::function<void()> fn) {
    int id = nextId_++;
    listeners_.push_back({id, std::make_shared<std::function<void()>>(std::move(fn))});
    return id;
}

bool Button::RemoveListener(int id) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(),
                           [id](const Listener& l) { return l.id == id; });
    if (it == listeners_.end()) return false;
    listeners_.erase(it);
    return true;
}

void Button::RemoveAllListeners() {
    listeners_.clear();
}

bool Button::Click() {
    if (!interactable || IsDestroyed() || !IsActiveAndEnabled()) return false;
    // Keep the button alive through its listeners: one of them may destroy it.
    Ref<Button> keep(this);
    auto* node = NodeHandle().TryGet();
    std::string who = node ? node->Name() : std::string("?");
    // The copy fixes who may run, and the shared pointer keeps a function alive while it removes
    // itself. With ids 1, 2 and 3, if 1 removes 2 and adds 4, then 1 and 3 run.
    auto snapshot = listeners_;
    for (auto& l : snapshot) {
        bool stillThere = std::any_of(listeners_.begin(), listeners_.end(),
                                      [&](const Listener& x) { return x.id == l.id; });
        if (!stillThere || !*l.fn) continue;
        try {
            (*l.fn)();
        } catch (const std::exception& e) {
            Log::Error("click listener of button \"" + who + "\" failed: " + e.what());
        }
    }
    // Also true when the list was empty.
    return true;
}

void Button::DeclareFields(FieldList<Button>& f) {
    f.Add("interactable", &Button::interactable);
    f.Add("targetGraphic", &Button::targetGraphic);
}

}  // namespace eng
