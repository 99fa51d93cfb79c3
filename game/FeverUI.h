#pragma once

#include "engine/core/Ref.h"
#include "game/KXBehaviour.h"

namespace engine {
class Image;
}

namespace Karvex {

// A fill gauge (an in-game widget without a caller in the flow).
class FeverUI : public KXBehaviour {
public:
    engine::Ref<engine::Image> iFill;

    // Fill = current / max (empty when max is 0).
    void UpdateUI(float current, float max);

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
