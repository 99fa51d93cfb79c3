#pragma once

namespace engine {

// When the brain moves its cameras. Physics writes transforms at each fixed step and every
// update mode here runs after late update, so all three see the same final target poses; the
// setting is kept for scenes that name it.
enum class UpdateMethod {
    FixedUpdate,
    LateUpdate,
    SmartUpdate,
};

} // namespace engine
