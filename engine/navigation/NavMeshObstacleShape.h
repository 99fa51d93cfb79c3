#pragma once

namespace engine {

// Shape of a navigation obstacle.
enum class NavMeshObstacleShape {
    Capsule, // upright cylinder: radius and height
    Box,     // oriented box: size
};

} // namespace engine
