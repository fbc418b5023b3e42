/*
 * Turns the safe area's pixel edges into fractions of the screen and clamps both anchors of the
 * rectangle between them.
 */
#include "framework/SafeAreaBounds.h"

#include "platform/scene/SceneNode.h"
#include "platform/scene/World.h"

namespace {
// Lower bound first, so an upside-down safe area still gives a defined answer.
float ClampInto(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}
}  // namespace

void SafeAreaBounds::Awake() {
    target = eng::Handle<eng::UiRect>(Node().GetComponent<eng::UiRect>());
    ApplySafeArea();
}

void SafeAreaBounds::ApplySafeArea() {
    eng::UiRect* rect = target.TryGet();
    if (!rect) return;
    const eng::Screen& screen = GetWorld().GetScreen();
    if (screen.width <= 0 || screen.height <= 0) return;
    eng::Screen::Rect area = screen.safeArea;
    // area is a copy, so the allowance does not reach the World's screen.
    area.height += kTopAllowance;
    float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    // On a 1000 x 2000 screen with a safe area at y 100 and height 1800, lower.y is 0.05 and
    // upper.y is 1941 / 2000 = 0.9705, so anchors 0 and 1 become those.
    eng::Vec2 lower{area.x / w, area.y / h};
    eng::Vec2 upper{(area.x + area.width) / w, (area.y + area.height) / h};
    eng::Vec2 min = rect->AnchorMin(), max = rect->AnchorMax();
    min = {ClampInto(min.x, lower.x, upper.x), ClampInto(min.y, lower.y, upper.y)};
    max = {ClampInto(max.x, lower.x, upper.x), ClampInto(max.y, lower.y, upper.y)};
    rect->SetAnchorMin(min);
    rect->SetAnchorMax(max);
}
