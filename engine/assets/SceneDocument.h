#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine {

class GameObject;
class Scene;
class TypeRegistry;

// Builds GameObjects from a scene or template document. An object is
//   {"name": "Panel", "tag": "Untagged", "layer": 5, "active": true,
//    "transform": {"position": [x, y, z], "rotation": [ex, ey, ez] or {x, y, z, w}, "scale": [x, y, z]},
//    "components": [{"type": "Button", "enabled": true, "fields": {...}}],
//    "children": [ ...objects... ]}
// Every member is optional (name "GameObject", tag "Untagged", layer 0, active, identity pose).
// "layer" is an index (0..31) or a layer name of the project settings; once the settings hold a
// tag list, "tag" must be one of it (engine/core/ProjectSettings.h).
// The transform is local to the parent. Fields hold the registered field names of the component;
// object references are paths from a top-level object of the same document ("Canvas/Panel") or
// {"path": ..., "component": "Button"}, and resolve once the whole document exists.
class SceneDocument {
public:
    // Deepest chain of objects a document may build (a root is level 1).
    static constexpr int kMaxObjectDepth = 100;

    // Builds `objects` (a JSON array of objects) into `scene` and returns the top-level objects.
    // Wakes run only after everything is built and resolved (one activation batch). On any
    // unknown type or field, or bad value, nothing built is left behind and AssetError is thrown
    // naming `file`, the object path and the field.
    static std::vector<GameObject*> Build(const nlohmann::json& objects, Scene& scene,
                                          const std::string& file, const TypeRegistry& registry);
};

} // namespace engine
