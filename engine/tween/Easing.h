#pragma once

#include "engine/tween/Ease.h"

#include <string_view>

namespace engine {

// The ease formulas: progress t in [0, 1] to eased progress (0 -> 0, 1 -> 1; Back and Elastic
// overshoot in between).
class Easing {
public:
    // Overshoot of the Back eases when none is given.
    static constexpr float kDefaultOvershoot = 1.70158f;
    // Amplitude of the Elastic eases when none is given.
    static constexpr float kDefaultAmplitude = 1.f;

    // Eased value of `t` with the default overshoot, amplitude and period.
    static float Evaluate(Ease ease, float t);
    // Eased value of `t`; `overshootOrAmplitude` drives Back and Elastic, `period` (<= 0: the
    // standard 0.3, 0.45 for InOut) drives Elastic; other eases ignore both.
    static float Evaluate(Ease ease, float t, float overshootOrAmplitude, float period);
    // The overshoot (Back) or amplitude (Elastic) an ease uses when none is given.
    static float DefaultParameter(Ease ease);
    // The ease's name ("OutQuad"), for logs and test names.
    static std::string_view Name(Ease ease);
};

} // namespace engine
