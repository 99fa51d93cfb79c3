#pragma once

namespace engine {

// What a camera clears before drawing. Skybox draws the background colour here (no sky is drawn).
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

} // namespace engine
