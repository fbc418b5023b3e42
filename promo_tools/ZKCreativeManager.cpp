/*
 * Shows a pointer image where the finger is and reloads the scene on a key. Start resolves the
 * canvas rectangle and activates one look; Update then reads the finger through ReadFinger, which
 * hides the difference between mouse and touch. The rectangle found in Start is what Update
 * converts screen points against, so Start has to run first.
 */
#include "promo_tools/ZKCreativeManager.h"

#include "platform/scene/SceneNode.h"
#include "platform/scene/World.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/ui/RectUtility.h"

namespace {

/// Mouse button 0, or touch 0 on a device, as the pointer reads it this frame.
struct Finger {
    bool down = false;      ///< held at some moment of this frame (pressed, held or both)
    bool released = false;  ///< lifted in this frame
    eng::Vec2 position{0, 0};
};

Finger ReadFinger(const eng::Input& in) {
    Finger f;
    if (in.Mode() == eng::InputMode::Desktop) {
        // A press that the release follows within the frame reads down and released.
        f.down = in.GetMouseButton0() || in.GetMouseButton0Down();
        f.released = in.GetMouseButton0Up();
        f.position = in.PointerPosition();
        return f;
    }
    // Without a touch the finger is neither down nor released, so Update leaves the pointer as it
    // was.
    if (in.TouchCount() == 0) return f;
    const eng::Touch& t = in.GetTouch(0);
    // A cancelled touch counts as a lift too; otherwise the pointer would stay on screen after it.
    f.released = t.phase == eng::TouchPhase::Ended || t.phase == eng::TouchPhase::Canceled;
    // Unlike the mouse, a touch is never down and released together, so its last frame hides the
    // pointer without moving it.
    f.down = !f.released;
    f.position = t.position;
    return f;
}

}  // namespace

void ZKCreativeManager::Start() {
    ZKSingletonBehaviour::Start();
    if (eng::Canvas* canvas = _canvas.TryGet())
        _canvasRectangle = canvas->Node().GetComponent<eng::UiRect>();
    // Stays unset for None, and the TryGet below then activates nothing.
    eng::Handle<eng::SceneNode> look;
    switch (_touchUI) {
        case TouchUI::Hand:
            look = _hand;
            break;
        case TouchUI::GreenPencil:
            look = _greenPencil;
            break;
        case TouchUI::YellowPencil:
            look = _yellowPencil;
            break;
        case TouchUI::None:
            break;
    }
    if (eng::SceneNode* node = look.TryGet()) node->SetActive(true);
}

void ZKCreativeManager::Update() {
    eng::World& world = GetWorld();
    if (eng::UiRect* point = _touchPoint.TryGet()) {
        Finger finger = ReadFinger(world.GetInput());
        if (finger.down) {
            eng::Vec2 local(0, 0);  // where a failed conversion leaves it
            if (eng::UiRect* canvas = _canvasRectangle.TryGet())
                eng::RectUtility::ScreenPointToLocalPointInRectangle(*canvas, finger.position,
                                                                     local);
            // Placed before it is activated, so it does not appear at its previous place.
            point->SetAnchoredPosition(local);
            point->Node().SetActive(true);
        }
        // Tested after the down branch, so the release wins when both are set.
        if (finger.released) point->Node().SetActive(false);
    }
    // Outside the pointer block, so the key works without a _touchPoint as well.
    if (world.GetInput().GetKeyDown(eng::Key::R)) world.LoadSceneAsync(world.ActiveSceneName());
}

void ZKCreativeManager::DeclareFields(eng::FieldList<ZKCreativeManager>& f) {
    DeclareSingletonFields(f);
    f.Add("_canvas", &ZKCreativeManager::_canvas);
    f.Add("_hand", &ZKCreativeManager::_hand);
    f.Add("_greenPencil", &ZKCreativeManager::_greenPencil);
    f.Add("_yellowPencil", &ZKCreativeManager::_yellowPencil);
    f.Add("_touchUI", &ZKCreativeManager::_touchUI);
    f.Add("_touchPoint", &ZKCreativeManager::_touchPoint);
}
