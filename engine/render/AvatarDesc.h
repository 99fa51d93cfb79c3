#pragma once

#include "engine/math/Color.h"
#include "engine/render/AvatarPart.h"

#include <vector>

namespace engine {

// What a primitive character looks like: about 1.8 m tall, feet at the origin, facing +Z.
struct AvatarDesc {
    Color bodyColor{0.2f, 0.4f, 0.9f, 1.f};   // body capsule
    Color headColor{0.96f, 0.8f, 0.65f, 1.f}; // head sphere
    bool hat = false;                         // adds a cap on the head
    Color hatColor = Color::Black();          // its colour
    std::vector<AvatarPart> accessories;      // extra parts
    float scale = 1.f;                        // uniform size factor
    bool ragdollRig = false;                  // adds the bone tree (AvatarBuilder::kHipsName) to "Model"
};

} // namespace engine
