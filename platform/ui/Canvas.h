#pragma once
// The root of a UI tree drawn over the screen (screen-space overlay), and the scaler that maps
// canvas units to screen pixels from a reference resolution.
//
// A root canvas places its node itself, every layout pass: at the screen centre, unrotated,
// scaled by the scale factor, with a UiRect of (screen size / scale factor) and a centred
// pivot. Its children's world positions are therefore screen pixels (lower-left origin).
// Put canvases at the top of the scene; a Canvas below another canvas is not a root and its
// node is laid out as an ordinary UI element of the outer canvas.

#include "platform/core/DesignScreen.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/serialize/FieldListFwd.h"

namespace eng {

class Canvas : public Component {
public:
    /// Canvases with a higher sort order are drawn, and take clicks, above lower ones; equal
    /// orders stack in creation order (the later on top).
    int sortOrder = 0;

    /// Adds a UiRect to the node if it has none and makes sure the World's UI service runs.
    void Awake() override;

    /// Canvas units to screen pixels: the CanvasScaler's factor for the current screen, or 1
    /// without an enabled scaler on this node.
    float ScaleFactor() const;
    /// No Canvas on any ancestor node.
    bool IsRootCanvas() const;
    /// Places the node and its UiRect for the current screen (root canvases only; the UI
    /// service calls it each layout pass, queries call it on demand).
    void ApplyLayout() const;

    /// The outermost Canvas on `node` or its ancestors, or nullptr.
    static Canvas* RootCanvasOf(const SceneNode& node);

    static void DeclareFields(FieldList<Canvas>& f);
};

/// Scales the canvas on its node with the screen size, blending between fitting the width
/// (match 0) and fitting the height (match 1) in log space, so a screen twice as wide and
/// half as high at match 0.5 keeps a factor of 1. The factor follows the screen each pass.
class CanvasScaler : public Component {
public:
    /// Design resolution in pixels.
    Vec2 referenceResolution{kDesignScreenWidth, kDesignScreenHeight};
    /// 0 = fit the width, 1 = fit the height; values outside 0..1 are clamped.
    float matchWidthOrHeight = 0;

    float ScaleFactorFor(Vec2 screenSize) const {
        return ComputeScaleFactor(screenSize, referenceResolution, matchWidthOrHeight);
    }
    /// 2^lerp(log2(w / refW), log2(h / refH), match). Falls back to 1 when a screen or
    /// reference size is not positive (the log would be undefined).
    static float ComputeScaleFactor(Vec2 screenSize, Vec2 reference, float match);

    static void DeclareFields(FieldList<CanvasScaler>& f);
};

}  // namespace eng
