/*
 * Turns the screen size into a scale and a rectangle for the canvas at the top of a UI tree.
 * ApplyLayout asks ScaleFactor, which uses an enabled CanvasScaler on the same node, then places
 * the node and hands the size in canvas units to its UiRect.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/SceneNode.h"
#include "platform/scene/World.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiService.h"

namespace eng {

void Canvas::Awake() {
    if (!Node().GetComponent<UiRect>()) Node().AddComponent<UiRect>();
    GetWorld().Service<UiService>();
}

float Canvas::ScaleFactor() const {
    auto* scaler = Node().GetComponent<CanvasScaler>();
    if (!scaler || !scaler->Enabled()) return 1;
    const Screen& s = GetWorld().GetScreen();
    return scaler->ScaleFactorFor({static_cast<float>(s.width), static_cast<float>(s.height)});
}

Canvas* Canvas::RootCanvasOf(const SceneNode& node) {
    Canvas* root = nullptr;
    // The walk goes on to the top of the tree, so the last canvas found, the outermost, wins.
    for (const SceneNode* n = &node; n; n = n->Parent())
        if (auto* c = n->GetComponent<Canvas>()) root = c;
    return root;
}

bool Canvas::IsRootCanvas() const {
    return RootCanvasOf(Node()) == this;
}

void Canvas::ApplyLayout() const {
    const Screen& s = GetWorld().GetScreen();
    float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    float f = ScaleFactor();
    SceneNode& n = Node();
    // The position has to be set before SetCanvasRect, which reads it back as the anchored
    // position.
    n.SetPosition({w * 0.5f, h * 0.5f, 0});
    n.SetLocalRotation(Quat(1, 0, 0, 0));
    n.SetLocalScale({f, f, 1});
    // 1920 pixels at factor 2 give 960 units. ScaleFactor returns only positive values, so the
    // division is defined.
    if (auto* r = n.GetComponent<UiRect>()) r->SetCanvasRect({w / f, h / f});
}

void Canvas::DeclareFields(FieldList<Canvas>& f) {
    f.Add("sortOrder", &Canvas::sortOrder);
}

float CanvasScaler::ComputeScaleFactor(Vec2 screen, Vec2 ref, float match) {
    // Written as a negation so that NaN sizes also fall back to 1.
    if (!(screen.x > 0 && screen.y > 0 && ref.x > 0 && ref.y > 0)) return 1;
    float m = std::isfinite(match) ? std::clamp(match, 0.0f, 1.0f) : 0.0f;
    float lw = std::log2(screen.x / ref.x);
    float lh = std::log2(screen.y / ref.y);
    // With a width ratio of 2, a height ratio of 8 and match 0.5, the logs are 1 and 3, their
    // middle is 2 and the factor is 4.
    float f = std::exp2(lw + (lh - lw) * m);
    return std::isfinite(f) && f > 0 ? f : 1.0f;
}

void CanvasScaler::DeclareFields(FieldList<CanvasScaler>& f) {
    f.Add("referenceResolution", &CanvasScaler::referenceResolution);
    f.Add("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

}  // namespace eng
