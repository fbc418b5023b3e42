/*
 * Checks how a point on a 640 by 1136 screen is turned into window coordinates for several
 * placements of that screen.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/Input.h"

namespace {

// A screen point (lower-left origin, screen pixels) in the window's units (top-left origin).
TEST(ScreenPlacement, AScreenPointLandsWhereThePlayerSeesIt) {
    struct Case {
        const char* name;
        eng::Screen::Placement placement;
        eng::Vec2 point, expected;
    };
    const std::vector<Case> cases = {
        {"headless: the whole window, a pixel per unit", {}, {100, 1036}, {100, 100}},
        {"a portrait column 656 pixels from the left", {656, 0, 1}, {0, 1136}, {656, 0}},
        {"a page at device pixel ratio 2", {328, 0, 2}, {640, 0}, {648, 568}},
        {"a ratio that is not positive reads as 1", {0, 0, 0}, {10, 1136}, {10, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Screen screen;
        screen.SetSize(640, 1136);
        screen.placement = c.placement;
        // The y axis is flipped, the result divided by the ratio, then the offset added: for (640,
        // 0) at ratio 2, x is 328 + 640 / 2 = 648 and y is 1136 / 2 = 568.
        eng::Vec2 w = screen.WindowPoint(c.point);
        EXPECT_FLOAT_EQ(w.x, c.expected.x);
        EXPECT_FLOAT_EQ(w.y, c.expected.y);
    }
}

}  // namespace
