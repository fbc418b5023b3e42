#pragma once
// Easing curves of the tween library: Robert Penner's equations on normalised time.
//
// Every curve maps t in [0, 1] to a progress value with Evaluate(0) == 0 and Evaluate(1) == 1
// exactly; OutBack and InOutElastic overshoot in between. Times outside [0, 1] are clamped.
// The library's default ease is Ease::OutQuad (a tween that sets no ease decelerates).
// InOutElastic's period is in seconds, as in Penner's easeInOutElastic(t, b, c, d, a, p) with
// t and d in seconds: the wobble keeps its speed whatever the tween lasts, so that curve
// alone also needs the tween's duration.

#include <cstdint>

namespace eng {

enum class Ease : uint8_t {
    Linear,
    OutQuad,  ///< the default of every tween
    InQuart,
    InOutSine,
    InOutCubic,
    OutBack,       ///< overshoot s (parameter a), default 1.70158 (about 10 % past the end)
    OutBounce,     ///< takes no parameter
    InOutElastic,  ///< amplitude (parameter a, default 1) and period in seconds (parameter b,
                   ///< default 0: Penner's 0.45 x the duration)
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr float kDefaultOvershoot = 1.70158f;
inline constexpr float kDefaultElasticAmplitude = 1.0f;
/// Penner's period when none is given (0.3 x 1.5), as a fraction of the tween's duration.
inline constexpr float kDefaultElasticPeriodOfDuration = 0.45f;

/// Progress of `ease` at normalised time `t` of a tween lasting `duration` seconds. `a` is the
/// overshoot (OutBack) or the amplitude (InOutElastic), `b` the period of InOutElastic in
/// seconds; other curves ignore a, b and the duration. For InOutElastic a period <= 0 (or not
/// finite) takes Penner's default of 0.45 x duration, an amplitude below 1 acts as 1 (Penner's
/// rule: the swing never starts smaller than the change itself), and a duration that is not
/// above 0 (or not finite) counts as 1 s.
inline float EvaluateEase(Ease ease, float t, float duration, float a, float b);

/// Default `a` parameter of an ease (overshoot or amplitude); 0 for curves without one.
float DefaultEaseParamA(Ease ease);
/// Default `b` parameter of an ease: 0, also for InOutElastic, whose period 0 stands for
/// Penner's default (0.45 x the duration, known only when the tween runs).
float DefaultEaseParamB(Ease ease);

namespace detail {
/// The curves that need the math library (out of line).
float EvaluateEaseCurve(Ease ease, float t, float duration, float a, float b);
}  // namespace detail

inline float EvaluateEase(Ease ease, float t, float duration, float a, float b) {
    // Exact end points for every curve, whatever rounding the formulas do.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad:
            return -t * (t - 2);
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutBack: {
            t -= 1;
            return t * t * ((a + 1) * t + a) + 1;
        }
        default:
            return detail::EvaluateEaseCurve(ease, t, duration, a, b);
    }
}

}  // namespace eng
