/*
 * Turns touches and button clicks into container taps. Update polls for a new touch and casts a
 * ray that calls OnTouch on the node it hits, while wired buttons look up their container view and
 * go through TouchPieceContainer. Both routes stop while TapGate holds taps. Buttons are wired in
 * Start, or on adoption if Start has already run.
 */
#include "puzzle/InGameInputManager.h"

#include "platform/physics/DebugDraw.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "puzzle/ITouchTarget.h"
#include "puzzle/TapGate.h"
#include "puzzle/ZKUtil.h"

namespace Brisk::SortPuzzle {

void InGameInputManager::TouchPieceContainer(PieceContainerModelPtr model) {
    if (TapGate::TapsHeld()) return;  // an ad, a panel or a pause covers the board
    _onInputTouchPieceContainer.Publish(model);
}

// The handover must precede the base Awake, which deals with the duplicate. Moving the lists out
// leaves this copy with none to wire itself.
void InGameInputManager::Awake() {
    if (IsDontDestroy) {
        InGameInputManager* live = I();
        if (live && live != this)
            live->AdoptContainerButtons(std::move(_containerButtons), std::move(_containerViews));
    }
    ZKSingletonBehaviour::Awake();
}

void InGameInputManager::Start() {
    ZKSingletonBehaviour::Start();
    started_ = true;
    WireContainerButtons();
}

void InGameInputManager::AdoptContainerButtons(
    std::vector<eng::Handle<eng::Button>> buttons,
    std::vector<eng::Handle<IPieceContainerView>> views) {
    _containerButtons = std::move(buttons);
    _containerViews = std::move(views);
    // Wiring before Start would give each button two listeners, so one click would publish twice.
    if (started_) WireContainerButtons();  // else Start wires them
}

void InGameInputManager::WireContainerButtons() {
    for (size_t i = 0; i < _containerButtons.size(); ++i) {
        eng::Button* button = _containerButtons[i].TryGet();
        if (!button) continue;
        // The listener holds a handle and an index, not pointers, so a click after the manager or
        // view is gone does nothing.
        eng::Handle<InGameInputManager> self(this);
        button->AddListener([self, i] {
            InGameInputManager* m = self.TryGet();
            if (!m || i >= m->_containerViews.size()) return;  // a button without its container
            if (IPieceContainerView* view = m->_containerViews[i].TryGet())
                m->TouchPieceContainer(view->Model());
        });
        eng::Image* image = button->targetGraphic.TryGet();
        if (!image) image = button->Node().GetComponent<eng::Image>();
        if (image) image->color = {0, 0, 0, 0};
    }
}

void InGameInputManager::Update() {
    // Needed besides the check in TouchPieceContainer, because OnTouch runs whatever the target
    // implements.
    if (TapGate::TapsHeld()) return;
    if (ZKUtil::GetTouch() == ZKUtil::TouchInfo::BEGAN)
        CheckPuzzleTargetTouch(ZKUtil::GetTouchPosition());
}

void InGameInputManager::CheckPuzzleTargetTouch(eng::Vec3 touchPos) {
    eng::Camera* camera = eng::Camera::Main();
    if (!camera) return;
    eng::Ray ray = camera->ScreenPointToRay(touchPos);
#ifndef NDEBUG
    eng::DebugDraw::Ray(ray.origin, ray.direction * kTouchRayLength, {1, 0, 0, 1}, 3.0f, false);
#endif
    auto hit = eng::Physics::Raycast(ray, kTouchRayLength);
    // Only this one hit counts: if its node has no touch target, nothing behind it is tried.
    if (!hit) return;
    eng::SceneNode* node = hit->node.TryGet();
    if (!node) return;
    // Only the hit node itself: parents and children are not searched.
    for (auto& c : node->Components()) {
        if (c->IsDestroyed()) continue;
        if (auto* target = dynamic_cast<ITouchTarget*>(c.get())) {
            target->OnTouch();
            // One touch reaches one target, and the loop never resumes over components OnTouch may
            // have changed.
            return;
        }
    }
}

void InGameInputManager::DeclareFields(eng::FieldList<InGameInputManager>& f) {
    DeclareSingletonFields(f);
    // Paired by index with the views below: button 2 taps view 2.
    f.Add("_containerButtons", &InGameInputManager::_containerButtons);
    f.Add("_containerViews", &InGameInputManager::_containerViews);
}

}  // namespace Brisk::SortPuzzle
