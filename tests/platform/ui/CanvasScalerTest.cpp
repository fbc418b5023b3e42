/*
 * Checks how the canvas scale factor is worked out, first as a plain function over a table of
 * screen sizes and then through a live canvas whose scaler resizes it each time the screen
 * changes.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "UiTestScene.h"

using namespace eng;

namespace {
struct ScalerCase {
    int width, height;
    float match;
    float factor;
};
void PrintTo(const ScalerCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height << " match " << c.match;
}

class ScalerFactor : public ::testing::TestWithParam<ScalerCase> {};

// Match 0 takes the width ratio and 1 the height ratio. For 1536 by 2048 these are 2.4 and
// 1.80282; a match of 0.5 gives their geometric mean, 2.08009, where a plain average would give
// 2.1014.
TEST_P(ScalerFactor, MatchesWidthHeightOrTheirLogBlend) {
    const auto& c = GetParam();
    float f = CanvasScaler::ComputeScaleFactor(
        {static_cast<float>(c.width), static_cast<float>(c.height)}, {640, 1136}, c.match);
    EXPECT_NEAR(f, c.factor, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    DesignResolution640x1136, ScalerFactor,
    ::testing::Values(ScalerCase{1080, 1920, 0.0f, 1.6875f},
                      ScalerCase{1080, 1920, 1.0f, 1.6901408f},
                      ScalerCase{1080, 1920, 0.5f, 1.6888199f}, ScalerCase{1536, 2048, 0.0f, 2.4f},
                      ScalerCase{1536, 2048, 1.0f, 1.8028169f},
                      ScalerCase{1536, 2048, 0.5f, 2.0800867f}, ScalerCase{640, 1136, 0.0f, 1.0f},
                      ScalerCase{640, 1136, 1.0f, 1.0f}, ScalerCase{640, 1136, 0.5f, 1.0f}),
    [](const ::testing::TestParamInfo<ScalerCase>& i) {
        // Test names may not contain a dot, so the match value is written in tenths: 0.5 becomes
        // 5.
        return std::to_string(i.param.width) + "x" + std::to_string(i.param.height) + "_match" +
               std::to_string(static_cast<int>(i.param.match * 10));
    });

TEST(CanvasScalerFallback, UnusableSizesGiveOneAndMatchIsClamped) {
    EXPECT_EQ(CanvasScaler::ComputeScaleFactor({0, 1136}, {640, 1136}, 0), 1.0f);
    EXPECT_EQ(CanvasScaler::ComputeScaleFactor({640, 1136}, {0, 0}, 1), 1.0f);
    // A match of 7 counts as 1 and gives the height ratio.
    EXPECT_NEAR(CanvasScaler::ComputeScaleFactor({1536, 2048}, {640, 1136}, 7), 1.8028169f, 1e-5f);
}
}  // namespace

namespace eng::uitest {

TEST_F(UiScene, CanvasFollowsTheScreenSizeThroughItsScaler) {
    auto* scaler = canvasNode->AddComponent<CanvasScaler>();
    scaler->matchWidthOrHeight = 1;
    driver.SetScreenSize(1536, 2048);
    driver.Step();
    auto* rect = canvasNode->GetComponent<UiRect>();
    ASSERT_NE(rect, nullptr);
    float f = 2048.0f / 1136.0f;
    EXPECT_NEAR(canvasNode->LocalScale().x, f, 1e-5f);
    // The height is matched, so the canvas stays 1136 units tall while its width becomes 1536 /
    // 1.80282 = 852 units; scaled back, it fills the screen.
    EXPECT_NEAR(rect->Rect().width, 1536 / f, 1e-3f);
    EXPECT_NEAR(rect->Rect().height, 1136, 1e-3f);
    Rect2D screen = rect->ScreenRect();
    EXPECT_NEAR(screen.x, 0, 1e-3f);
    EXPECT_NEAR(screen.width, 1536, 1e-2f);

    // A new screen size is picked up by the next layout without any call.
    driver.SetScreenSize(1080, 1920);
    driver.Step();
    EXPECT_NEAR(canvasNode->LocalScale().x, 1920.0f / 1136.0f, 1e-5f);
    // The canvas node sits at the centre of the screen: half of 1080 and half of 1920.
    EXPECT_NEAR(canvasNode->Position().x, 540, 1e-3f);
    EXPECT_NEAR(canvasNode->Position().y, 960, 1e-3f);
}

}  // namespace eng::uitest
