#pragma once

#include "engine/vcam/BlendStyle.h"

namespace engine {

class TypeRegistry;

// A blend between virtual cameras: its curve and length.
struct BlendDefinition {
    BlendStyle style = BlendStyle::EaseInOut;
    // Seconds; 0 or less is a cut whatever the style.
    float time = 2.f;

    // True when the blend is a cut.
    bool IsCut() const { return style == BlendStyle::Cut || !(time > 0.f); }
    // Share of the blend done at `progress` (0..1, clamped) of its time.
    float Evaluate(float progress) const;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);
};

} // namespace engine
