#include "platform/tween/Ease.h"

#include <cmath>

namespace eng {

namespace {
constexpr float kPi = 3.14159265358979f;

float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float InOutElastic(float t, float amplitude, float period) {
    if (period <= 0) period = kDefaultElasticPeriod;
    float s;
    if (!(amplitude >= 1)) {
        amplitude = 1;
        s = period / 4;
    } else {
        s = period / (2 * kPi) * std::asin(1 / amplitude);
    }
    t *= 2;
    if (t < 1) {
        t -= 1;
        return -0.5f * (amplitude * std::pow(2.0f, 10 * t) * std::sin((t - s) * (2 * kPi) / period));
    }
    t -= 1;
    return amplitude * std::pow(2.0f, -10 * t) * std::sin((t - s) * (2 * kPi) / period) * 0.5f + 1;
}
}  // namespace

float detail::EvaluateEaseCurve(Ease ease, float t, float a, float b) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::OutQuad: return -t * (t - 2);
        case Ease::InQuart: return t * t * t * t;
        case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1);
        case Ease::InOutCubic: {
            t *= 2;
            if (t < 1) return 0.5f * t * t * t;
            t -= 2;
            return 0.5f * (t * t * t + 2);
        }
        case Ease::OutBack: {
            t -= 1;
            return t * t * ((a + 1) * t + a) + 1;
        }
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutElastic: return InOutElastic(t, a, b);
    }
    return t;
}

float DefaultEaseParamA(Ease ease) {
    switch (ease) {
        case Ease::OutBack: return kDefaultOvershoot;
        case Ease::InOutElastic: return kDefaultElasticAmplitude;
        default: return 0;
    }
}

float DefaultEaseParamB(Ease ease) {
    return ease == Ease::InOutElastic ? kDefaultElasticPeriod : 0;
}

}  // namespace eng
