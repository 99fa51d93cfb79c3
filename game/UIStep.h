#pragma once

#include "engine/core/Ref.h"
#include "game/KXBehaviour.h"

namespace engine {
class Image;
}

namespace Karvex {

// One dot of a step row.
class UIStep : public KXBehaviour {
public:
    engine::Ref<engine::Image> iStepOff;
    engine::Ref<engine::Image> iStepOn;

    // Shows and hides the "on" picture.
    void On();
    void Off();

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
