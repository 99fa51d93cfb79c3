#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Slider;

// Tween shortcuts for UI elements. Each targets the element it animates (kill-by-target finds it,
// its destruction kills the tween) and reads it through a handle, so a destroyed element is never
// touched. Start values are taken when the tween starts.

// Moves the anchored position to `end`.
Tween TweenAnchorPos(RectTransform& rect, Vector2 end, float duration);
// Moves the anchored x (or y) to `end`.
Tween TweenAnchorPosX(RectTransform& rect, float end, float duration);
Tween TweenAnchorPosY(RectTransform& rect, float end, float duration);
// Resizes the size delta to `end`.
Tween TweenSizeDelta(RectTransform& rect, Vector2 end, float duration);
// Turns the colour (alpha included) of an image or text to `end`.
Tween TweenColor(Graphic& graphic, Color end, float duration);
// Fades the alpha of an image or text to `end`.
Tween TweenFade(Graphic& graphic, float end, float duration);
// Fades a canvas group's alpha to `end`.
Tween TweenFade(CanvasGroup& group, float end, float duration);
// Moves an image's fill amount to `end`.
Tween TweenFillAmount(Image& image, float end, float duration);
// Moves a slider's value to `end` (listeners hear each step).
Tween TweenValue(Slider& slider, float end, float duration);

} // namespace engine
