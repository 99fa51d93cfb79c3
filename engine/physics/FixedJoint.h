#pragma once

#include "engine/physics/Joint.h"

namespace engine {

class TypeRegistry;

// A joint that holds the body at its pose relative to the connected body.
class FixedJoint : public Joint {
public:
    FixedJoint() = default;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);
};

} // namespace engine
