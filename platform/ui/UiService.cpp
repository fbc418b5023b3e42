/*
 * Lays out the UI and turns pointer input into button clicks from two frame hooks. The first hook
 * does the layout and then reads the pointer, so hits are tested against current positions.
 * ReadPointer feeds Press and Release, which both find their button through ButtonAt and Raycast.
 * Between the two, pressing_ tells that a press is open and pressed_ which button it hit, possibly
 * none.
 */
#include "platform/ui/UiService.h"

#include <algorithm>
#include <vector>

#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiRect.h"

namespace eng {

namespace {

// Active root canvases, bottom first (sort order, then creation order).
std::vector<Canvas*> RootCanvases(World& world) {
    std::vector<Canvas*> out;
    for (Canvas* c : world.FindObjectsOfType<Canvas>())
        if (c->IsRootCanvas()) out.push_back(c);
    // Must be stable: canvases of equal sortOrder keep the order in which the world listed them.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

void LayoutTree(SceneNode& n) {
    // The node goes before its children, whose placement reads this rectangle.
    if (auto* r = n.GetComponent<UiRect>()) r->SyncLayout();
    for (auto& ch : n.Children()) LayoutTree(*ch);
}

// Depth-first in drawing order; the last hit found is the topmost.
void HitTree(SceneNode& n, Vec2 p, Graphic*& top) {
    // Stopping here leaves out the whole subtree, so below the starting node each node's own flag
    // is enough.
    if (!n.ActiveSelf()) return;
    if (auto* r = n.GetComponent<UiRect>()) {
        for (Graphic* g : n.GetComponents<Graphic>())
            if (g->Enabled() && g->raycastTarget && r->Contains(p)) top = g;
    }
    for (auto& ch : n.Children()) HitTree(*ch, p, top);
}

}  // namespace

UiService::UiService(World& world) : world_(world) {
    // Both hooks capture this, so the service has to stay at the same address while the world can
    // run them.
    world_.AddFrameHook(frame_order::UiClicks, [this] {
        Layout();
        ReadPointer();
    });
    world_.AddFrameHook(frame_order::UiLayout, [this] { Layout(); });
}

void UiService::Layout() {
    for (Canvas* c : RootCanvases(world_)) LayoutTree(c->Node());
}

Graphic* UiService::Raycast(Vec2 p) {
    auto canvases = RootCanvases(world_);
    // Walks from the top canvas down; the first canvas with a hit ends the search and covers those
    // below.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Graphic* top = nullptr;
        HitTree((*it)->Node(), p, top);
        if (top) return top;
    }
    return nullptr;
}

Button* UiService::ButtonAt(Vec2 p) {
    Graphic* g = Raycast(p);
    if (!g) return nullptr;
    for (SceneNode* n = &g->Node(); n; n = n->Parent()) {
        // Tested before the canvas check, so a button on the root canvas node itself still counts.
        // A disabled button is passed over and the search goes on upwards.
        if (auto* b = n->GetComponent<Button>(); b && b->Enabled()) return b;
        if (auto* c = n->GetComponent<Canvas>(); c && c->IsRootCanvas()) break;
    }
    return nullptr;
}

Button* UiService::FindButton(const std::string& nodeName) {
    for (Button* b : world_.FindObjectsOfType<Button>())
        if (b->Node().Name() == nodeName) return b;
    return nullptr;
}

std::optional<Vec2> UiService::ScreenCenter(const Button& button) {
    const UiRect* r = button.Node().GetComponent<UiRect>();
    if (!r)
        if (Image* img = button.targetGraphic.TryGet()) r = img->Node().GetComponent<UiRect>();
    if (!r) return std::nullopt;
    return r->ScreenRect().Center();
}

void UiService::Press(Vec2 p) {
    pressing_ = true;
    // A press on empty space stores an empty handle but still leaves pressing_ set.
    pressed_ = Handle<Button>(ButtonAt(p));
}

void UiService::Release(Vec2 p) {
    if (!pressing_) return;
    pressing_ = false;
    Handle<Button> was = pressed_;
    // The press is closed before Click runs, so listeners already see no pressed button.
    pressed_ = nullptr;
    Button* b = was.TryGet();
    // Moving off the button before release gives no click, and a Click that returns false
    // publishes nothing.
    if (b && ButtonAt(p) == b && b->Click()) {
        // A listener may have destroyed the button (the frame's end frees it, not the click).
        if (Button* still = was.TryGet()) onButtonClicked_.Publish(still);
    }
}

void UiService::ReadPointer() {
    const Input& in = world_.GetInput();
    if (in.Mode() == InputMode::Desktop) {
        Vec2 p = in.PointerPosition();
        // A release and a new press latched in the same frame: finish the old press first.
        if (in.GetMouseButton0Up()) Release(p);
        if (in.GetMouseButton0Down()) Press(p);
        return;
    }
    // Covers a touch that vanished without an Ended or Canceled phase; otherwise its press would
    // stay open.
    if (in.TouchCount() == 0) {
        pressing_ = false;
        pressed_ = nullptr;
        return;
    }
    const Touch& t = in.GetTouch(0);
    switch (t.phase) {
        case TouchPhase::Began:
            Press(t.position);
            break;
        case TouchPhase::Ended:
            Release(t.position);
            break;
        case TouchPhase::Canceled:
            pressing_ = false;
            pressed_ = nullptr;
            break;
        default:
            break;
    }
}

}  // namespace eng
