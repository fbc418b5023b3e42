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

// Penner's easeInOutElastic with b = 0 and c = 1, at normalised time u of a tween lasting d
// seconds; the period p and the phase s are in seconds, so the sine runs on u * d.
float InOutElastic(float u, float d, float amplitude, float p) {
    if (!(d > 0) || !std::isfinite(d)) d = 1;
    if (!(p > 0) || !std::isfinite(p)) p = d * kDefaultElasticPeriodOfDuration;
    float s;
    if (!(amplitude >= 1)) {
        amplitude = 1;
        s = p / 4;
    } else {
        s = p / (2 * kPi) * std::asin(1 / amplitude);
    }
    float t = u * 2 - 1;  // Penner's t / (d / 2) - 1: -1 at the start, 0 half way, 1 at the end
    float wave = std::sin((t * d - s) * (2 * kPi) / p);
    if (t < 0) return -0.5f * amplitude * std::pow(2.0f, 10 * t) * wave;
    return amplitude * std::pow(2.0f, -10 * t) * wave * 0.5f + 1;
}
}  // namespace

float detail::EvaluateEaseCurve(Ease ease, float t, float duration, float a, float b) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad:
            return -t * (t - 2);
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1);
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
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutElastic:
            return InOutElastic(t, duration, a, b);
    }
    return t;
}

float DefaultEaseParamA(Ease ease) {
    switch (ease) {
        case Ease::OutBack:
            return kDefaultOvershoot;
        case Ease::InOutElastic:
            return kDefaultElasticAmplitude;
        default:
            return 0;
    }
}

float DefaultEaseParamB(Ease) {
    return 0;
}

}  // namespace eng
