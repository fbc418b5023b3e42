/*
 * Checks two components that adapt a canvas to the device screen: one switches the canvas scaler
 * to match height on relatively wide screens, the other pulls a rectangle's anchors inside the
 * screen's safe area. Both do their work while being added to a node, and the tests read the
 * result straight afterwards without running a frame. The screen size, the safe area and the
 * component to be adjusted must therefore be in place first. Table cases give the screens and
 * expected values, and separate tests cover a missing partner component or an empty screen.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/SafeAreaBounds.h"
#include "framework/WideScreenResize.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"

using eng::Vec2;

namespace {

struct ScreenCase {
    int width, height;
    float expectedMatch;  // the scene sets 0.25
};

class WideScreenResizeTest : public ::testing::TestWithParam<ScreenCase> {};

// The measure is height divided by width, compared with 1.775. 1536x2048 gives 1.333, which is
// below it, so the match becomes 1; 640x1136 gives exactly 1.775 and keeps the scene's value, so
// the limit itself does not count as wide.
TEST_P(WideScreenResizeTest, FitsTheHeightOnlyOnScreensWiderThanTheDesign) {
    const ScreenCase& c = GetParam();
    eng::World world;
    world.GetScreen().SetSize(c.width, c.height);
    eng::SceneNode* node = world.CreateNode("Canvas");
    node->AddComponent<eng::Canvas>();
    auto* scaler = node->AddComponent<eng::CanvasScaler>();
    // 0.25 is neither the scaler's initial 0 nor the 1 the component sets, so an untouched value
    // can be told from both.
    scaler->matchWidthOrHeight = 0.25f;
    auto* resize = node->AddComponent<WideScreenResize>();
    EXPECT_FLOAT_EQ(resize->WideScreenJudgeRate, 1.775f);
    EXPECT_EQ(scaler->matchWidthOrHeight, c.expectedMatch);
}

INSTANTIATE_TEST_SUITE_P(Screens, WideScreenResizeTest,
                         ::testing::Values(ScreenCase{1080, 1920, 0.25f},  // 1.778: taller, stays
                                           ScreenCase{1536, 2048, 1.0f},   // 1.333: wider
                                           ScreenCase{640, 1136, 0.25f},   // exactly the design
                                           ScreenCase{1280, 2272, 0.25f},  // the design, doubled
                                           ScreenCase{1125, 2436, 0.25f},
                                           ScreenCase{2048, 1536, 1.0f}),  // landscape
                         [](const ::testing::TestParamInfo<ScreenCase>& i) {
                             // Test names may hold only letters, digits and underscores, so an x
                             // joins the two sizes.
                             return std::to_string(i.param.width) + "x" +
                                    std::to_string(i.param.height);
                         });

TEST(WideScreenResize, WithoutAScalerOrAScreenNothingHappens) {
    eng::World world;
    world.GetScreen().SetSize(1536, 2048);
    EXPECT_NO_THROW(world.CreateNode("Bare")->AddComponent<WideScreenResize>());
    // A zero width leaves no ratio to judge by; the scaler must keep its initial 0.
    world.GetScreen().SetSize(0, 0);
    auto* node = world.CreateNode("Canvas");
    auto* scaler = node->AddComponent<eng::CanvasScaler>();
    node->AddComponent<WideScreenResize>();
    EXPECT_EQ(scaler->matchWidthOrHeight, 0.0f);
}

// The safe area is given in pixels as left, bottom, width and height, the anchors as fractions of
// the screen.
struct SafeCase {
    const char* name;
    int width, height;
    eng::Screen::Rect safe;
    Vec2 min, max;                  // anchors before
    Vec2 expectedMin, expectedMax;  // anchors after
};

class SafeAreaBoundsTest : public ::testing::TestWithParam<SafeCase> {};

// Anchors are only ever pulled inward. On the notched phone the safe top is 102 + 2202 = 2304 px,
// and the 41 px allowance makes it 2345, so an anchor at 1 comes down to 2345/2436, about 0.963.
// An anchor at 0.5 is already inside and stays. Where the allowance would pass the screen's edge,
// the top remains 1.
TEST_P(SafeAreaBoundsTest, ClampsTheAnchorsIntoTheSafeAreaWithTheTopAllowance) {
    const SafeCase& c = GetParam();
    eng::World world;
    world.GetScreen().SetSize(c.width, c.height);
    world.GetScreen().safeArea = c.safe;
    eng::SceneNode* node = world.CreateNode("Panel");
    auto* rect = node->AddComponent<eng::UiRect>();
    rect->SetAnchorMin(c.min);
    rect->SetAnchorMax(c.max);
    rect->SetSizeDelta({-20, -30});
    auto* bounds = node->AddComponent<SafeAreaBounds>();
    // Nobody assigned the target: the component picked up the UiRect on its own node, which is why
    // the rectangle is added first.
    EXPECT_EQ(bounds->target.TryGet(), rect);
    EXPECT_EQ(rect->AnchorMin(), c.expectedMin);
    EXPECT_EQ(rect->AnchorMax(), c.expectedMax);
    EXPECT_EQ(rect->SizeDelta(), Vec2(-20, -30));  // offsets from the anchors stay
}

INSTANTIATE_TEST_SUITE_P(
    Screens, SafeAreaBoundsTest,
    ::testing::Values(
        // A notched phone: the safe area loses 102 px below and 132 px above; 41 px come back.
        SafeCase{"Notch1125x2436",
                 1125,
                 2436,
                 {0, 102, 1125, 2202},
                 {0, 0},
                 {1, 1},
                 {0, 102.0f / 2436.0f},
                 {1, 2345.0f / 2436.0f}},
        SafeCase{"WholeScreenSafe", 1080, 1920, {0, 0, 1080, 1920}, {0, 0}, {1, 1}, {0, 0}, {1, 1}},
        SafeCase{"InnerAnchorsStay",
                 1125,
                 2436,
                 {0, 102, 1125, 2202},
                 {0.2f, 0.1f},
                 {0.8f, 0.5f},
                 {0.2f, 0.1f},
                 {0.8f, 0.5f}},
        // Landscape with the notch at the left: x is pulled in, the top stays at 1.
        SafeCase{"Landscape2436x1125",
                 2436,
                 1125,
                 {132, 63, 2172, 1062},
                 {0, 0},
                 {1, 1},
                 {132.0f / 2436.0f, 63.0f / 1125.0f},
                 {2304.0f / 2436.0f, 1}},
        // Point anchors at the top edge come down to the enlarged top.
        SafeCase{"TopPointAnchor",
                 1125,
                 2436,
                 {0, 102, 1125, 2202},
                 {0.5f, 1},
                 {0.5f, 1},
                 {0.5f, 2345.0f / 2436.0f},
                 {0.5f, 2345.0f / 2436.0f}}),
    [](const ::testing::TestParamInfo<SafeCase>& i) { return std::string(i.param.name); });

TEST(SafeAreaBounds, WithoutAUiRectItHasNoTarget) {
    eng::World world;
    // Adding the component must not throw here, and the target stays null.
    auto* bounds = world.CreateNode("Bare")->AddComponent<SafeAreaBounds>();
    EXPECT_EQ(bounds->target.TryGet(), nullptr);
}

}  // namespace
