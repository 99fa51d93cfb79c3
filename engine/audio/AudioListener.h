#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class TypeRegistry;

// The ears of the scene: 3D sources are attenuated by their distance to the first enabled
// listener. Without one, 3D sources play as if heard at their own position.
class AudioListener final : public Behaviour {
public:
    AudioListener() = default;

    void OnEnable() override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);
};

} // namespace engine
