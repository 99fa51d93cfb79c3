#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "game/KXBehaviour.h"

#include <string>

namespace engine {
class WorldText;
}

namespace Karvex {

// One numbered end-zone tile laid by EndLineGenerator.
class EndArea : public KXBehaviour {
public:
    // The tile's number label.
    engine::Ref<engine::WorldText> text;

    // Sets the label and the colour of the tile's own material.
    void Init(const std::string& label, const engine::Color& color);

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
