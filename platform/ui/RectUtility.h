#pragma once
// Conversions between screen points and UI rectangles.

#include "platform/core/Math.h"
#include "platform/ui/UiRect.h"

namespace eng::RectUtility {

/// The point of the rectangle's plane under a screen point (pixels, lower-left origin), in
/// the rectangle's local units relative to its pivot (the node's local x, y). The screen
/// point looks straight into the screen, so rotated and scaled elements convert exactly.
/// Returns false, with localOut = (0, 0), when the rectangle's plane is edge-on to the
/// screen or collapsed (a zero scale).
bool ScreenPointToLocalPointInRectangle(const UiRect& rect, Vec2 screenPoint, Vec2& localOut);

/// The screen point lies inside the rectangle (lower and left edges included).
bool RectangleContainsScreenPoint(const UiRect& rect, Vec2 screenPoint);

}  // namespace eng::RectUtility
