#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// Where the mix is heard from: the active listener's position and its right-hand direction.
struct ListenerPose {
    // World position of the ears.
    Vector3 position;
    // Unit vector pointing to the listener's right; sounds along it go to the right channel.
    Vector3 right = Vector3::Right();
    // False without a listener: 3D sources are then heard at their own position, unpanned.
    bool present = false;
};

} // namespace engine
