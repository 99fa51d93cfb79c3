#pragma once

#include "engine/core/Behaviour.h"
#include "engine/render/PostProcessProfile.h"

#include <memory>
#include <vector>

namespace engine {

class TypeRegistry;

// Applies a profile's effects to cameras whose PostProcessLayer includes the volume's layer.
// Volumes blend by priority (higher last) and weight. Only global volumes are supported.
class PostProcessVolume final : public Behaviour {
public:
    PostProcessVolume() = default;

    // Whether it applies everywhere (local volumes are treated as global).
    bool isGlobal = true;
    // Blend weight (0..1).
    float weight = 1.f;
    // Order among volumes: higher priorities override lower ones.
    float priority = 0.f;
    // The effects (shared: editing them changes the look at once).
    std::shared_ptr<PostProcessProfile> profile = std::make_shared<PostProcessProfile>();

    // A new object on `layer` with a global volume of `priority` holding `settings`.
    static PostProcessVolume* QuickVolume(int layer, float priority,
                                          std::vector<std::shared_ptr<PostProcessEffectSettings>> settings);

    void OnEnable() override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);
};

} // namespace engine
