#pragma once

#include "engine/math/Gradient.h"
#include "engine/math/Vector3.h"
#include "game/KXBehaviour.h"

#include <memory>

namespace engine {
class Prefab;
}

namespace Karvex {

// Lays `floorNb` numbered floor pieces ("x1"..) under itself when it wakes, coloured along a
// gradient. It skips the base waking step: it reads no scene service.
class EndingFloor : public KXBehaviour {
public:
    // Step between pieces.
    engine::Vector3 _offset{30.f, 0.f, 0.f};
    // Number of pieces.
    int floorNb = 0;
    // Colour of piece i at i / floorNb.
    engine::Gradient colorGradient;
    // A piece: a mesh renderer with a text element in its children.
    std::shared_ptr<engine::Prefab> floorPrefab;

    void Awake() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
