#pragma once

#include "engine/math/AnimationCurve.h"
#include "engine/tween/EaseCurve.h"

namespace Karvex {

// The tween ease of an editor curve (same keys and tangents); an empty curve gives linear.
engine::EaseCurve ToEaseCurve(const engine::AnimationCurve& curve);

} // namespace Karvex
