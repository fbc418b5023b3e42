#pragma once
// An axis-aligned rectangle of the UI: lower-left corner and size, y up (like the screen).

#include "platform/core/Math.h"

namespace eng {

struct Rect2D {
    float x = 0, y = 0, width = 0, height = 0;

    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Size() const { return {width, height}; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Lower and left edges inside, upper and right edges outside, so two rectangles that
    /// touch never both claim a point. A rectangle of negative size contains nothing.
    bool Contains(Vec2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    friend bool operator==(const Rect2D&, const Rect2D&) = default;
};

}  // namespace eng
