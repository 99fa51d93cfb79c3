#pragma once

namespace engine {

// The built-in meshes: sphere (diameter 1), capsule and cylinder (height 2, radius 0.5), cube (1),
// plane (10 x 10 facing up), quad (1 x 1 facing -Z), cone (height 1, radius 0.5, centred).
enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad, Cone };

} // namespace engine
