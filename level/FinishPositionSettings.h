#pragma once

#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

namespace Karvex {

// Optional companion of a finish trigger: the radius of the disc finishers are spread over.
class FinishPositionSettings : public engine::Component {
public:
    // Radius in world units (default 1); negative values read as 0.
    float _dispersionRadius = 1.f;

    // max(0, _dispersionRadius).
    float DispersionRadius() const { return _dispersionRadius > 0.f ? _dispersionRadius : 0.f; }

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
