#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/tween/Ease.h"

using namespace eng;

namespace {
struct EaseCase {
    Ease ease;
    float t, expected;
};

float Eval(Ease e, float t) {
    return EvaluateEase(e, t, 1, DefaultEaseParamA(e), DefaultEaseParamB(e));
}

// Robert Penner's easeInOutElastic(t, b, c, d, a, p), with t and d in seconds; his in-place
// `t -= 1` inside the products is done first, as ActionScript evaluates it.
double PennerInOutElastic(double t, double b, double c, double d, double a, double p) {
    constexpr double pi = std::numbers::pi;
    if (t == 0) return b;
    if ((t /= d / 2) == 2) return b + c;
    if (!p) p = d * (.3 * 1.5);
    double s;
    if (!a || a < std::abs(c)) {
        a = c;
        s = p / 4;
    } else {
        s = p / (2 * pi) * std::asin(c / a);
    }
    if (t < 1) {
        t -= 1;
        return -.5 * (a * std::pow(2, 10 * t) * std::sin((t * d - s) * (2 * pi) / p)) + b;
    }
    t -= 1;
    return a * std::pow(2, -10 * t) * std::sin((t * d - s) * (2 * pi) / p) * .5 + c + b;
}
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
    for (const auto& c : cases)
        EXPECT_NEAR(Eval(c.ease, c.t), c.expected, 1e-5f) << int(c.ease) << " at " << c.t;
}

TEST(Ease, OutBackOvershootsByAboutTenPercentAndElasticTakesItsParameters) {
    float peak = 0;
    for (int i = 0; i <= 100; ++i) peak = std::max(peak, Eval(Ease::OutBack, i / 100.0f));
    EXPECT_NEAR(peak, 1.1f, 0.01f);
    EXPECT_EQ(DefaultEaseParamA(Ease::OutBack), 1.70158f);
    // Amplitude 1 and period 1, as the piece lift passes them, in a 1 s tween.
    EXPECT_NEAR(EvaluateEase(Ease::InOutElastic, 0.25f, 1, 1, 1), -0.015625f, 1e-6f);
    EXPECT_NE(EvaluateEase(Ease::InOutElastic, 0.8f, 1, 1, 1),
              EvaluateEase(Ease::InOutElastic, 0.8f, 1, 1, 0.3f));
}

TEST(Ease, ElasticPeriodIsInSecondsAsInPennersEquation) {
    // A 0.5 s lift with period 1, 0.2 s in: Penner gives 0.1011; a period read as a fraction
    // of the duration would wobble twice as fast and give 0.0386.
    EXPECT_NEAR(EvaluateEase(Ease::InOutElastic, 0.2f / 0.5f, 0.5f, 1, 1),
                PennerInOutElastic(0.2, 0, 1, 0.5, 1, 1), 1e-5);
    EXPECT_NEAR(PennerInOutElastic(0.2, 0, 1, 0.5, 1, 1), 0.10113, 1e-5);

    struct Case {
        double seconds, duration, amplitude, period;
    };
    const Case cases[] = {
        {0.4, 0.5, 1, 1},    // second half of the same lift
        {0.1, 0.5, 1, 0.3},  // a shorter period
        {0.7, 2.0, 1, 1},    // a long tween: same wobble speed, in seconds
        {0.3, 0.5, 1, 0},    // no period: Penner's 0.45 x duration
        {1.3, 2.0, 1, 0},    //
        {0.2, 0.5, 0.5, 1},  // an amplitude below the change acts as the change itself
        {0.15, 0.5, 0, 1},   // no amplitude likewise
        {0.2, 0.5, 2, 1},    // a larger amplitude shifts the phase and swings wider
        {0.35, 0.5, 1.5, 0.4},
    };
    for (const auto& c : cases) {
        float u = static_cast<float>(c.seconds / c.duration);
        EXPECT_NEAR(EvaluateEase(Ease::InOutElastic, u, static_cast<float>(c.duration),
                                 static_cast<float>(c.amplitude), static_cast<float>(c.period)),
                    PennerInOutElastic(c.seconds, 0, 1, c.duration, c.amplitude, c.period), 2e-5)
            << c.seconds << " s of " << c.duration << " s, amplitude " << c.amplitude << ", period "
            << c.period;
    }
    // The period's default depends on the duration, so it is left 0 until the tween runs.
    EXPECT_EQ(DefaultEaseParamB(Ease::InOutElastic), 0.0f);
    // A duration that is not above 0 counts as 1 s rather than dividing by it.
    EXPECT_NEAR(EvaluateEase(Ease::InOutElastic, 0.25f, 0, 1, 1), -0.015625f, 1e-6f);
}

TEST(Ease, DefaultEaseIsOutQuad) {
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}
