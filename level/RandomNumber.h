#pragma once

#include "engine/core/Ref.h"
#include "game/KXBehaviour.h"

namespace engine {
class WorldText;
}

namespace Karvex {

// Shows a random whole number from 1 to `max` on a world text when it wakes.
class RandomNumber : public KXBehaviour {
public:
    // Largest number shown.
    int max = 9;
    // The label.
    engine::Ref<engine::WorldText> text;

    void Awake() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
