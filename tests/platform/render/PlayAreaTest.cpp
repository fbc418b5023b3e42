/*
 * Checks, from a table of window sizes, how the play area is fitted and centred under a maximum
 * aspect ratio.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/render/PlayArea.h"

namespace {

TEST(PlayArea, AWindowWiderThanTheGameKeepsACentredPortraitColumn) {
    constexpr float kPortrait = 640.0f / 1136.0f;
    struct Case {
        const char* name;
        int width, height;
        float maxAspect;
        eng::PixelRect expected;
    };
    // Height is kept and width is rounded to the nearest pixel: 800 * 0.5634 is 450.7, giving 451.
    // The left margin is rounded down: (800 - 451) / 2 = 174.5 becomes 174. The sliver's width of
    // 0.56 rounds up to one pixel.
    const std::vector<Case> cases = {
        {"the design size", 640, 1136, kPortrait, {0, 0, 640, 1136}},
        {"a taller phone", 1080, 2340, kPortrait, {0, 0, 1080, 2340}},
        {"a desktop browser", 1920, 1080, kPortrait, {656, 0, 608, 1080}},
        {"a square window", 800, 800, kPortrait, {174, 0, 451, 800}},
        {"a sliver of a window", 100, 1, kPortrait, {49, 0, 1, 1}},
        {"no limit", 1920, 1080, 0.0f, {0, 0, 1920, 1080}},
        {"a limit that is not a number", 1920, 1080, std::nanf(""), {0, 0, 1920, 1080}},
        {"an empty window (iconified)", 0, 0, kPortrait, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(eng::FitPlayArea(c.width, c.height, c.maxAspect), c.expected);
    }
}

}  // namespace
