/*
 * Turns linear progress into eased progress with a formula per ease, and gives an ease its default
 * parameter and its name. The short Evaluate fills in the default parameter and a period of 0,
 * then calls the full one, whose switch computes the value in place or passes it to the bounce and
 * elastic helpers. Nothing is stored between calls. Input is not clamped in general: the power
 * curves carry on outside [0, 1], while the elastic eases hold their end values there.
 */
#include "engine/tween/Easing.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// Four parabolas of equal curvature, shifted so that they meet at 1. The first reaches 1 at t =
// 1/2.75, since 7.5625 / 2.75² = 1; the second dips to 0.75 at 1.5/2.75 and is back at 1 at
// 2/2.75.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.f / d)
        return n * t * t;
    if (t < 2.f / d) {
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

// Penner's elastic with amplitude a and period p; phase s makes the wave meet the endpoints.
float ElasticPhase(float a, float p) {
    // asin accepts nothing above 1, so small amplitudes take a quarter period, which is also what
    // the formula gives for a = 1.
    return a <= 1.f ? p / 4.f : p / (2.f * kPi) * std::asin(1.f / a);
}

// The ends are returned directly because the decaying wave does not quite vanish: at t = 0 with a
// = 1 and p = 0.3 the formula gives about -0.0005.
float InElastic(float t, float a, float p) {
    if (t <= 0.f || t >= 1.f)
        return t <= 0.f ? 0.f : 1.f;
    // A wave lower than 1 could not reach the endpoint. With a = 2 the phase makes the sine -0.5
    // at t = 1, and -(2 * -0.5) = 1.
    a = std::fmax(a, 1.f);
    const float s = ElasticPhase(a, p);
    const float u = t - 1.f;
    return -(a * std::pow(2.f, 10.f * u) * std::sin((u - s) * 2.f * kPi / p));
}

float OutElastic(float t, float a, float p) {
    if (t <= 0.f || t >= 1.f)
        return t <= 0.f ? 0.f : 1.f;
    a = std::fmax(a, 1.f);
    const float s = ElasticPhase(a, p);
    return a * std::pow(2.f, -10.f * t) * std::sin((t - s) * 2.f * kPi / p) + 1.f;
}

float InOutElastic(float t, float a, float p) {
    if (t <= 0.f || t >= 1.f)
        return t <= 0.f ? 0.f : 1.f;
    a = std::fmax(a, 1.f);
    const float s = ElasticPhase(a, p);
    // u runs from -1 to 1, growing in the first half and decaying in the second. Both halves give
    // 0.5 at u = 0, where the wave is -1/a, so they join without a jump.
    const float u = 2.f * t - 1.f;
    const float wave = std::sin((u - s) * 2.f * kPi / p);
    if (u < 0.f)
        return -0.5f * a * std::pow(2.f, 10.f * u) * wave;
    return 0.5f * a * std::pow(2.f, -10.f * u) * wave + 1.f;
}

} // namespace

float Easing::Evaluate(Ease ease, float t) {
    return Evaluate(ease, t, DefaultParameter(ease), 0.f);
}

float Easing::DefaultParameter(Ease ease) {
    switch (ease) {
    case Ease::InElastic:
    case Ease::OutElastic:
    case Ease::InOutElastic:
        return kDefaultAmplitude;
    // Eases without a parameter land here too and ignore the value.
    default:
        return kDefaultOvershoot;
    }
}

float Easing::Evaluate(Ease ease, float t, float overshootOrAmplitude, float period) {
    const float s = overshootOrAmplitude;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.f - std::cos(t * kPi / 2.f);
    case Ease::OutSine:
        return std::sin(t * kPi / 2.f);
    case Ease::InOutSine:
        return -(std::cos(kPi * t) - 1.f) / 2.f;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1.f - (1.f - t) * (1.f - t);
    case Ease::InOutQuad:
        // The second half mirrors the first: t = 0.25 gives 0.125 and t = 0.75 gives 0.875. The
        // other power curves follow the same pattern.
        return t < 0.5f ? 2.f * t * t : 1.f - std::pow(-2.f * t + 2.f, 2.f) / 2.f;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return 1.f - std::pow(1.f - t, 3.f);
    case Ease::InOutCubic:
        return t < 0.5f ? 4.f * t * t * t : 1.f - std::pow(-2.f * t + 2.f, 3.f) / 2.f;
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart:
        return 1.f - std::pow(1.f - t, 4.f);
    case Ease::InOutQuart:
        return t < 0.5f ? 8.f * t * t * t * t : 1.f - std::pow(-2.f * t + 2.f, 4.f) / 2.f;
    case Ease::InQuint:
        return t * t * t * t * t;
    case Ease::OutQuint:
        return 1.f - std::pow(1.f - t, 5.f);
    case Ease::InOutQuint:
        return t < 0.5f ? 16.f * t * t * t * t * t : 1.f - std::pow(-2.f * t + 2.f, 5.f) / 2.f;
    case Ease::InExpo:
        // The power alone would start at 2^-10, about 0.001, instead of 0.
        return t <= 0.f ? 0.f : std::pow(2.f, 10.f * t - 10.f);
    case Ease::OutExpo:
        return t >= 1.f ? 1.f : 1.f - std::pow(2.f, -10.f * t);
    case Ease::InOutExpo:
        if (t <= 0.f || t >= 1.f)
            return t <= 0.f ? 0.f : 1.f;
        return t < 0.5f ? std::pow(2.f, 20.f * t - 10.f) / 2.f
                        : (2.f - std::pow(2.f, -20.f * t + 10.f)) / 2.f;
    case Ease::InCirc:
        // fmax keeps the root real when t lies outside [0, 1] or rounding takes the difference
        // below 0.
        return 1.f - std::sqrt(std::fmax(0.f, 1.f - t * t));
    case Ease::OutCirc:
        return std::sqrt(std::fmax(0.f, 1.f - (t - 1.f) * (t - 1.f)));
    case Ease::InOutCirc:
        return t < 0.5f ? (1.f - std::sqrt(std::fmax(0.f, 1.f - 4.f * t * t))) / 2.f
                        : (std::sqrt(std::fmax(0.f, 1.f - std::pow(-2.f * t + 2.f, 2.f))) + 1.f) / 2.f;
    case Ease::InBack:
        // The result is negative while t < s / (s + 1), about 0.63 for the default overshoot; that
        // is the pull back before the move.
        return (s + 1.f) * t * t * t - s * t * t;
    case Ease::OutBack: {
        const float u = t - 1.f;
        return 1.f + (s + 1.f) * u * u * u + s * u * u;
    }
    case Ease::InOutBack: {
        // Each half is drawn at half height, so a plain s would overshoot only half as far; the
        // factor makes up for that.
        const float c = s * 1.525f;
        return t < 0.5f ? (std::pow(2.f * t, 2.f) * ((c + 1.f) * 2.f * t - c)) / 2.f
                        : (std::pow(2.f * t - 2.f, 2.f) * ((c + 1.f) * (t * 2.f - 2.f) + c) + 2.f) / 2.f;
    }
    case Ease::InElastic:
        return InElastic(t, s, period > 0.f ? period : 0.3f);
    case Ease::OutElastic:
        return OutElastic(t, s, period > 0.f ? period : 0.3f);
    case Ease::InOutElastic:
        return InOutElastic(t, s, period > 0.f ? period : 0.45f);
    case Ease::InBounce:
        return 1.f - OutBounce(1.f - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1.f - OutBounce(1.f - 2.f * t)) / 2.f : (1.f + OutBounce(2.f * t - 1.f)) / 2.f;
    }
    // Reached only by a value outside the enum, which then behaves as Linear.
    return t;
}

std::string_view Easing::Name(Ease ease) {
    // Indexed by the enum's value, so the order must match Ease entry for entry.
    static constexpr std::string_view kNames[] = {
        "Linear",    "InSine",     "OutSine",    "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
        "InCubic",   "OutCubic",   "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
        "OutQuint",  "InOutQuint", "InExpo",     "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
        "InOutCirc", "InBack",     "OutBack",    "InOutBack", "InElastic", "OutElastic", "InOutElastic",
        "InBounce",  "OutBounce",  "InOutBounce"};
    const auto i = static_cast<size_t>(ease);
    return i < std::size(kNames) ? kNames[i] : std::string_view("Unknown");
}

} // namespace engine
