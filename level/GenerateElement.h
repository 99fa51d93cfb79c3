#pragma once

#include "game/KXBehaviour.h"

#include <memory>
#include <vector>

namespace engine {
class Prefab;
}

namespace Karvex {

// Swaps itself, when it wakes, for a random one of `enemies` placed where it stands. It skips
// the base waking step. With an empty list it stays as it is (logged).
class GenerateElement : public KXBehaviour {
public:
    // The variants.
    std::vector<std::shared_ptr<engine::Prefab>> enemies;

    void Awake() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
