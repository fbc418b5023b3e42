#include <gtest/gtest.h>

#include "platform/tween/Ease.h"

using namespace eng;

namespace {
struct EaseCase {
    Ease ease;
    float t, expected;
};

float Eval(Ease e, float t) { return EvaluateEase(e, t, DefaultEaseParamA(e), DefaultEaseParamB(e)); }
}  // namespace

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::InQuart, Ease::InOutSine, Ease::InOutCubic,
                   Ease::OutBack, Ease::OutBounce, Ease::InOutElastic}) {
        EXPECT_EQ(Eval(e, 0), 0.0f) << int(e);
        EXPECT_EQ(Eval(e, 1), 1.0f) << int(e);
        EXPECT_EQ(Eval(e, -0.5f), 0.0f) << int(e);
        EXPECT_EQ(Eval(e, 2.0f), 1.0f) << int(e);
    }
}

TEST(Ease, MidValuesFollowPennersEquations) {
    const EaseCase cases[] = {
        {Ease::Linear, 0.3f, 0.3f},         {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InQuart, 0.5f, 0.0625f},     {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InOutSine, 0.5f, 0.5f},      {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutCubic, 0.75f, 0.9375f}, {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::OutBounce, 0.2f, 0.3025f},
        {Ease::InOutElastic, 0.5f, 0.5f},
    };
    for (const auto& c : cases) EXPECT_NEAR(Eval(c.ease, c.t), c.expected, 1e-5f) << int(c.ease) << " at " << c.t;
}

TEST(Ease, OutBackOvershootsByAboutTenPercentAndElasticTakesItsParameters) {
    float peak = 0;
    for (int i = 0; i <= 100; ++i) peak = std::max(peak, Eval(Ease::OutBack, i / 100.0f));
    EXPECT_NEAR(peak, 1.1f, 0.01f);
    EXPECT_EQ(DefaultEaseParamA(Ease::OutBack), 1.70158f);
    // Amplitude 1 and period 1, as the piece lift passes them.
    EXPECT_NEAR(EvaluateEase(Ease::InOutElastic, 0.25f, 1, 1), -0.015625f, 1e-6f);
    EXPECT_NE(EvaluateEase(Ease::InOutElastic, 0.8f, 1, 1), EvaluateEase(Ease::InOutElastic, 0.8f, 1, 0.3f));
}

TEST(Ease, DefaultEaseIsOutQuad) { EXPECT_EQ(kDefaultEase, Ease::OutQuad); }
