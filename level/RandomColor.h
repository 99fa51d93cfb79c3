#pragma once

#include "engine/math/Gradient.h"
#include "game/KXBehaviour.h"

namespace Karvex {

// Paints one of its materials, when it wakes, with a random colour of a gradient.
class RandomColor : public KXBehaviour {
public:
    // The colours drawn from.
    engine::Gradient gradient;
    // Slot of its renderer painted.
    int materialIndex = 0;

    void Awake() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
