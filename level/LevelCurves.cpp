/*
 * Lets tweens follow curves drawn in the editor by copying each key's time, value and two
 * tangents, in order, into an ease.
 */
#include "level/LevelCurves.h"

#include <vector>

namespace Karvex {

engine::EaseCurve ToEaseCurve(const engine::AnimationCurve& curve) {
    if (curve.length() == 0)
        return engine::EaseCurve::Linear();
    std::vector<engine::EaseCurve::Key> keys;
    keys.reserve(curve.keys().size());
    for (const auto& k : curve.keys())
        keys.push_back({k.time, k.value, k.inTangent, k.outTangent});
    return engine::EaseCurve(std::move(keys));
}

} // namespace Karvex
