#pragma once

#include "engine/math/Vector2.h"
#include "game/KXBehaviour.h"

#include <memory>

namespace engine {
class Material;
}

namespace Karvex {

// Scrolls the "_MainTex" offset of one of its materials at a constant speed (game time).
class MaterialStream : public KXBehaviour {
public:
    // Slot of its renderer scrolled.
    int materialIndex = 0;
    // Offset per second.
    engine::Vector2 scrollSpeed;

    void Start() override;
    void Update() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    std::shared_ptr<engine::Material> _render;
};

} // namespace Karvex
