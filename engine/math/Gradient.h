#pragma once

#include "engine/math/Color.h"
#include "engine/math/GradientAlphaKey.h"
#include "engine/math/GradientColorKey.h"
#include "engine/math/GradientMode.h"

#include <vector>

namespace engine {

// A colour over 0..1 made of colour keys and alpha keys, evaluated separately (colour trails,
// particle tints, fades). Rules:
// - At most kMaxKeys of each; key times lie in 0..1; keys are kept sorted by time.
// - Before the first key and after the last, the first or last key holds; no keys of a kind
//   reads as white (colour) or opaque (alpha).
// - The default is opaque white (one key of each kind at 0 and 1).
class Gradient {
public:
    // Most keys of each kind a gradient takes.
    static constexpr int kMaxKeys = 8;

    Gradient();

    // Replaces the keys; throws std::invalid_argument (keeping the old keys) when a kind has more
    // than kMaxKeys keys or a time or value is outside 0..1 or not finite.
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    // The colour at `time` (clamped to 0..1; NaN reads as 0).
    Color Evaluate(float time) const;

    // The colour keys, by time.
    const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
    // The alpha keys, by time.
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }
    // Blend (default) or Fixed.
    GradientMode mode() const { return mode_; }
    void SetMode(GradientMode mode) { mode_ = mode; }

    friend bool operator==(const Gradient& a, const Gradient& b);

private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
    GradientMode mode_ = GradientMode::Blend;
};

} // namespace engine
