#pragma once

#include "engine/core/Script.h"
#include "engine/math/Vector2.h"

#include <string>

namespace engine {

class TypeRegistry;

// An ad surface of the in-scene ad service at this object's position: added while the object is
// active and the component enabled, kept where the object moves, removed otherwise.
class InSceneAdPlacement : public Script {
public:
    // The placement's name in the service's events (the object's name when empty).
    std::string placementName;
    // Board size in world units.
    Vector2 size{4.f, 2.f};

    // The service's id of this surface (0 while not placed).
    int placementId() const { return id_; }

    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;

    // Declares the serialised fields.
    static void Register(TypeRegistry& r);

private:
    int id_ = 0;
};

} // namespace engine
