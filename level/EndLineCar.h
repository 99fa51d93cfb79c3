#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "player/Movable.h"

#include <vector>

namespace Karvex {

// A decorative car at the end of a map; its feedback objects are hidden on cop maps.
class EndLineCar : public Movable {
public:
    // Objects hidden on cop maps.
    std::vector<engine::Ref<engine::GameObject>> feedback;

    void Start() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
