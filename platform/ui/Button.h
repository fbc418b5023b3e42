#pragma once
// A clickable UI element. The UI service sends it a click when the pointer is pressed over
// it and released over it again (see UiService.h); its listeners then run in the order they
// were added.

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/serialize/FieldListFwd.h"
#include "platform/ui/Image.h"

namespace eng {

class Button : public Component {
public:
    /// A button that is not interactable still blocks what lies below it but ignores clicks.
    bool interactable = true;
    /// The image that draws the button; when unset, Awake takes an Image on the same node.
    Handle<Image> targetGraphic;

    void Awake() override;

    /// Adds a click listener; returns its id for RemoveListener. Listeners added during a
    /// click run from the next click on.
    int AddListener(std::function<void()> fn);
    /// False when no listener has that id. A listener removed during a click does not run
    /// in that click if it had not yet.
    bool RemoveListener(int id);
    void RemoveAllListeners();

    /// Runs the listeners now, if the button is interactable and in effect. An exception
    /// from one listener is logged as an error and the others still run. Returns whether it
    /// ran them.
    bool Click();

    static void DeclareFields(FieldList<Button>& f);

private:
    struct Listener {
        int id;
        std::shared_ptr<std::function<void()>> fn;
    };
    std::vector<Listener> listeners_;
    int nextId_ = 1;
};

}  // namespace eng
