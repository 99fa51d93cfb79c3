#pragma once

namespace engine {

// How the friction or bounciness of two touching colliders is combined. When the two colliders
// ask for different modes, the later one in this list wins (Average < Minimum < Multiply < Maximum).
enum class PhysicMaterialCombine {
    Average,
    Minimum,
    Multiply,
    Maximum,
};

} // namespace engine
