#pragma once
// The rectangle of a UI element within its parent's rectangle: anchors, pivot, anchored
// position and size, and the rectangle they give in the parent's space and on the screen.
//
// Placement (all in the parent's local units, which under a canvas are canvas units):
//   size       = parentSize * (anchorMax - anchorMin) + sizeDelta
//   reference  = parentMin + parentSize * lerp(anchorMin, anchorMax, pivot)
//   node local position (x, y) = reference + anchoredPosition   (z is left alone)
// A node's local origin is its pivot, so Rect() runs from -pivot * size to (1 - pivot) * size.
//
// The node's transform and the anchored position are kept in step both ways, so position
// tweens of the node and tweens of the anchored position both work:
//  - SetAnchoredPosition moves the node at once;
//  - a layout pass (the UI service runs one after the updates and one after the late
//    updates; every query here runs one for the element and its ancestors first) first
//    takes a node that someone moved since the last pass as the new anchored position,
//    then puts the node where anchors and anchored position say. So when only the parent
//    changes size (a new screen size), the anchored position stays and the node follows.
// Without a UI parent (no UiRect or canvas above) the parent rectangle is empty at the
// parent's origin, so the local position is the anchored position.

#include <array>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/serialize/FieldListFwd.h"
#include "platform/ui/Rect2D.h"

namespace eng {

class UiRect : public Component {
public:
    /// Normalised lower-left and upper-right anchors in the parent (0..1 each).
    Vec2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vec2 v) { anchorMin_ = v; }
    Vec2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vec2 v) { anchorMax_ = v; }
    /// Normalised point of the rectangle that sits at the node's position.
    Vec2 Pivot() const { return pivot_; }
    void SetPivot(Vec2 v) { pivot_ = v; }
    /// Size added to the anchors' span (the whole size for point anchors), parent units.
    Vec2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vec2 v) { sizeDelta_ = v; }
    /// Pivot relative to the anchor reference point, parent units (picks up node moves).
    Vec2 AnchoredPosition() const;
    /// Moves the node at once.
    void SetAnchoredPosition(Vec2 p);

    /// The rectangle in the node's local space (origin at the pivot), in its own units.
    Rect2D Rect() const;
    /// The rectangle placed in the parent's local space (the node's own rotation and scale
    /// are not applied).
    Rect2D RectInParent() const;
    /// The parent's rectangle in the parent's local space (empty at its origin without one).
    Rect2D ParentRect() const;
    /// Corners in world space (screen pixels under a canvas): lower-left, upper-left,
    /// upper-right, lower-right.
    std::array<Vec3, 4> WorldCorners() const;
    /// Screen-pixel bounds of the world corners.
    Rect2D ScreenRect() const;
    /// Screen point (pixels, lower-left origin) inside the rectangle.
    bool Contains(Vec2 screenPoint) const;

    /// Engine use: one layout step of this element only (see the header comment).
    void SyncLayout() const;
    /// Engine use: lays out the root canvas and every UiRect from there down to this one,
    /// so world-space queries see current positions.
    void LayoutAncestors() const;
    /// Engine use: the canvas writes its own rectangle here (size in canvas units).
    void SetCanvasRect(Vec2 size);

    static void DeclareFields(FieldList<UiRect>& f);

private:
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    // Derived view of the node position: a layout pass or a query may refresh it.
    mutable Vec2 anchoredPosition_{0, 0};
    mutable Vec2 lastPlaced_{0, 0};  // node local x, y as the last pass left it
    mutable bool placed_ = false;    // before the first pass the anchored position rules
};

}  // namespace eng
