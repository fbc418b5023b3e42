/*
 * Computes UI rectangles from anchors, pivot and size, and keeps each node's position in step with
 * its anchored position. Rect and ParentRect call each other up the tree and only calculate, while
 * SyncLayout moves one node. Queries that depend on positions first run LayoutAncestors, which
 * syncs from the top down because an element's place depends on its parent's rectangle. The record
 * of where the last pass left the node tells an outside move from the pass's own.
 */
#include "platform/ui/UiRect.h"

#include <algorithm>
#include <vector>

#include "platform/scene/SceneNode.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectUtility.h"

namespace eng {

namespace {
Vec2 Lerp(Vec2 a, Vec2 b, Vec2 t) {
    return a + (b - a) * t;
}

// Canvas that places this node itself (a root canvas on the node).
const Canvas* OwnRootCanvas(const SceneNode& n) {
    auto* c = n.GetComponent<Canvas>();
    return c && c->IsRootCanvas() ? c : nullptr;
}
}  // namespace

Rect2D UiRect::ParentRect() const {
    SceneNode* p = Node().Parent();
    if (!p) return {};
    if (auto* r = p->GetComponent<UiRect>()) return r->Rect();
    return {};
}

Rect2D UiRect::Rect() const {
    Rect2D parent = ParentRect();
    // A parent 800 wide, anchors at 0 and 1 and a size delta of -20 give a width of 780.
    Vec2 size = parent.Size() * (anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Rect2D UiRect::RectInParent() const {
    LayoutAncestors();
    Rect2D r = Rect();
    Vec3 lp = Node().LocalPosition();
    return {r.x + lp.x, r.y + lp.y, r.width, r.height};
}

void UiRect::SyncLayout() const {
    SceneNode& n = Node();
    if (auto* canvas = OwnRootCanvas(n)) {
        canvas->ApplyLayout();
        return;
    }
    Rect2D parent = ParentRect();
    Vec2 reference = parent.Min() + parent.Size() * Lerp(anchorMin_, anchorMax_, pivot_);
    Vec3 local = n.LocalPosition();
    // If the last pass left x at 350 with the reference at 400, the anchored x is -50; a tween
    // that moves the node to 360 makes it -40. If only the reference changes, to 500, the anchored
    // x stays -50 and the node goes to 450.
    if (placed_ && Vec2(local.x, local.y) != lastPlaced_)
        anchoredPosition_ = Vec2(local.x, local.y) - reference;  // the node was moved
    Vec2 xy = reference + anchoredPosition_;
    n.SetLocalPosition({xy.x, xy.y, local.z});
    lastPlaced_ = xy;
    placed_ = true;
}

void UiRect::LayoutAncestors() const {
    std::vector<const SceneNode*> chain;
    for (const SceneNode* n = &Node(); n; n = n->Parent()) chain.push_back(n);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        // SyncLayout also handles a root canvas that has a UiRect; the other branch is for one
        // without.
        if (auto* r = (*it)->GetComponent<UiRect>())
            r->SyncLayout();
        else if (auto* c = OwnRootCanvas(**it))
            c->ApplyLayout();
    }
}

Vec2 UiRect::AnchoredPosition() const {
    LayoutAncestors();
    return anchoredPosition_;
}

void UiRect::SetAnchoredPosition(Vec2 p) {
    anchoredPosition_ = p;
    placed_ = false;  // the new value rules over wherever the node is now
    LayoutAncestors();
}

void UiRect::SetCanvasRect(Vec2 size) {
    // Anchors in one point cancel the parent's size, so Rect() gives exactly the size passed in.
    anchorMin_ = anchorMax_ = {0, 0};
    pivot_ = {0.5f, 0.5f};
    sizeDelta_ = size;
    Vec3 lp = Node().LocalPosition();
    anchoredPosition_ = {lp.x, lp.y};
    lastPlaced_ = anchoredPosition_;
    placed_ = true;
}

std::array<Vec3, 4> UiRect::WorldCorners() const {
    LayoutAncestors();
    Rect2D r = Rect();
    // Read after the layout, which may just have moved the node or its ancestors.
    Mat4 m = Node().LocalToWorld();
    auto at = [&](float x, float y) { return Vec3(m * Vec4(x, y, 0, 1)); };
    Vec2 lo = r.Min(), hi = r.Max();
    return {at(lo.x, lo.y), at(lo.x, hi.y), at(hi.x, hi.y), at(hi.x, lo.y)};
}

Rect2D UiRect::ScreenRect() const {
    auto c = WorldCorners();
    Vec2 lo(c[0]), hi(c[0]);
    // Rotation can make any corner the lowest or leftmost, so the bounds are taken over all four.
    for (auto& p : c) {
        lo = glm::min(lo, Vec2(p));
        hi = glm::max(hi, Vec2(p));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool UiRect::Contains(Vec2 screenPoint) const {
    return RectUtility::RectangleContainsScreenPoint(*this, screenPoint);
}

void UiRect::DeclareFields(FieldList<UiRect>& f) {
    f.Add("anchorMin", &UiRect::anchorMin_);
    f.Add("anchorMax", &UiRect::anchorMax_);
    f.Add("pivot", &UiRect::pivot_);
    f.Add("anchoredPosition", &UiRect::anchoredPosition_);
    f.Add("sizeDelta", &UiRect::sizeDelta_);
}

}  // namespace eng
