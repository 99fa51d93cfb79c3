#pragma once

#include <string>

namespace engine {
class Transform;
}

namespace Karvex::Corevane {

// One effect play request.
struct SoundEffectSetup {
    // Minimum seconds between two plays of one name and key.
    float delta = 0.03f;
    // Caller key: plays with different keys never limit each other.
    std::string key;
    float volume = 1.f;
    float pitch = 1.f;
    bool loop = false;
    // Parent of a 3D sound (nullptr: a 2D sound under the manager).
    engine::Transform* spacialParent = nullptr;
    float spacialMaxDistance = 10.f;
};

} // namespace Karvex::Corevane
