/*
 * Stores colour and alpha keys as two separate tracks and samples them at a time in 0..1. SetKeys
 * validates and sorts both lists before storing them, and Evaluate relies on that order when it
 * searches each track through the shared Sample template. Both tracks use the same mode.
 */
#include "engine/math/Gradient.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

bool InUnitRange(float v) {
    return std::isfinite(v) && v >= 0.f && v <= 1.f;
}

// The value at `t` of keys sorted by time; `value(key)` reads a key, `lerp` blends two values.
template <class Key, class Value, class Get, class Lerp>
Value Sample(const std::vector<Key>& keys, float t, GradientMode mode, Value none, Get value, Lerp lerp) {
    if (keys.empty())
        return none;
    if (t <= keys.front().time)
        return value(keys.front());
    if (t >= keys.back().time)
        return value(keys.back());
    // Finds the first key at or after t. The checks above ensure that it exists and has a key
    // before it.
    const auto next =
        std::lower_bound(keys.begin(), keys.end(), t, [](const Key& k, float time) { return k.time < time; });
    // Fixed mode takes the key ahead, not the one behind: with keys at 0 and 1, t = 0.25 gives the
    // key at 1.
    if (mode == GradientMode::Fixed || next->time == t)
        return value(*next);
    // Here a.time < t < b.time, so the division cannot be by zero even when other keys share a
    // time.
    const Key& a = *(next - 1);
    const Key& b = *next;
    return lerp(value(a), value(b), (t - a.time) / (b.time - a.time));
}

// Stability keeps the given order for keys at the same time, which makes a hard cut: blending runs
// up to the first of them and continues from the last.
template <class Key> void SortByTime(std::vector<Key>& keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

} // namespace

Gradient::Gradient()
    : colorKeys_{{Color::White(), 0.f}, {Color::White(), 1.f}}, alphaKeys_{{1.f, 0.f}, {1.f, 1.f}} {}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    const auto tooMany = [](size_t n) { return n > static_cast<size_t>(kMaxKeys); };
    if (tooMany(colorKeys.size()) || tooMany(alphaKeys.size()))
        throw std::invalid_argument("a gradient takes at most " + std::to_string(kMaxKeys) +
                                    " keys of each kind");
    // Colour channels need only be finite, so values above 1 pass, whereas alpha must lie in 0..1.
    // The colour's own alpha is not checked because Evaluate ignores it.
    for (const GradientColorKey& k : colorKeys)
        if (!InUnitRange(k.time) || !std::isfinite(k.color.r) || !std::isfinite(k.color.g) ||
            !std::isfinite(k.color.b))
            throw std::invalid_argument("gradient colour key times lie in 0..1 and colours are finite");
    for (const GradientAlphaKey& k : alphaKeys)
        if (!InUnitRange(k.time) || !InUnitRange(k.alpha))
            throw std::invalid_argument("gradient alpha keys hold an alpha and a time in 0..1");
    SortByTime(colorKeys);
    SortByTime(alphaKeys);
    // Nothing is stored until every check has passed, so a throw leaves the old keys in place.
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
}

Color Gradient::Evaluate(float time) const {
    // NaN needs its own case because std::clamp would pass it through.
    const float t = std::isnan(time) ? 0.f : std::clamp(time, 0.f, 1.f);
    const Color rgb = Sample(
        colorKeys_, t, mode_, Color::White(), [](const GradientColorKey& k) { return k.color; },
        [](Color a, Color b, float s) { return Color::Lerp(a, b, s); });
    const float alpha = Sample(
        alphaKeys_, t, mode_, 1.f, [](const GradientAlphaKey& k) { return k.alpha; },
        [](float a, float b, float s) { return a + (b - a) * s; });
    // Alpha comes solely from the alpha track, replacing whatever the colour keys carry.
    return Color(rgb.r, rgb.g, rgb.b, alpha);
}

bool operator==(const Gradient& a, const Gradient& b) {
    const auto sameColor = [](const GradientColorKey& x, const GradientColorKey& y) {
        return x.color == y.color && x.time == y.time;
    };
    const auto sameAlpha = [](const GradientAlphaKey& x, const GradientAlphaKey& y) {
        return x.alpha == y.alpha && x.time == y.time;
    };
    // The four-iterator std::equal also compares lengths, so lists of different sizes are unequal
    // and neither is read past its end.
    return a.mode_ == b.mode_ &&
           std::equal(a.colorKeys_.begin(), a.colorKeys_.end(), b.colorKeys_.begin(), b.colorKeys_.end(),
                      sameColor) &&
           std::equal(a.alphaKeys_.begin(), a.alphaKeys_.end(), b.alphaKeys_.begin(), b.alphaKeys_.end(),
                      sameAlpha);
}

} // namespace engine
