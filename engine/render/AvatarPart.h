#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/PrimitiveType.h"

#include <string>

namespace engine {

// One coloured primitive of an avatar (hat, bag, badge...), placed relative to the avatar's feet.
struct AvatarPart {
    std::string name = "Accessory";            // child object name
    PrimitiveType shape = PrimitiveType::Cube; // its mesh
    Vector3 localPosition;                     // from the feet
    Vector3 localScale = Vector3::One();       // size
    Vector3 localEulerAngles;                  // rotation in degrees
    Color color = Color::White();              // material colour
};

} // namespace engine
