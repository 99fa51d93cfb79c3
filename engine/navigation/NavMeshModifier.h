#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class TypeRegistry;

// Changes how surfaces read the geometry of its object and the object's children.
class NavMeshModifier : public Behaviour {
public:
    NavMeshModifier() = default;

    // Leave the geometry out of the build.
    bool ignoreFromBuild() const { return ignoreFromBuild_; }
    void SetIgnoreFromBuild(bool ignore) { ignoreFromBuild_ = ignore; }
    // Whether `area` replaces the surface's default area.
    bool overrideArea() const { return overrideArea_; }
    void SetOverrideArea(bool value) { overrideArea_ = value; }
    // The area used when overriding.
    int area() const { return area_; }
    void SetArea(int area) { area_ = area; }

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

private:
    bool ignoreFromBuild_ = false;
    bool overrideArea_ = false;
    int area_ = 0;
};

} // namespace engine
