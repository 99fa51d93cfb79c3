#pragma once

#include <string>

namespace engine {

class Scene;

// Scenes as files: "Scenes/<name>.json" under the assets root, a document
//   {"objects": [ ...top-level objects in scene order... ]}
// in the SceneDocument object format. Resources::Install makes it the engine's scene loader.
class SceneFile {
public:
    // Fills `into` with the scene `name`; logs the reason and returns false when it cannot
    // (missing file, refused name, bad JSON, unknown type or field, bad value); then nothing is left in it.
    static bool LoadInto(const std::string& name, Scene& into);
};

} // namespace engine
