#pragma once

#include "engine/math/Color.h"
#include "engine/tween/Tween.h"

namespace engine {

class Camera;
class Renderer;

// Tween shortcuts for rendering. Each targets the component, so kill-by-target finds it and its
// destruction ends the tween.

// Changes the colour of the renderer's own material copy to `end`.
Tween TweenColor(Renderer& renderer, Color end, float duration);
// Fades the alpha of the renderer's own material copy to `end`.
Tween TweenFade(Renderer& renderer, float end, float duration);
// Changes the camera's vertical field of view to `end` degrees.
Tween TweenFieldOfView(Camera& camera, float end, float duration);

} // namespace engine
