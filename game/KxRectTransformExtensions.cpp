/*
 * Moves one edge of a UI rectangle by rewriting one offset component and passing the other back
 * unchanged; right and top are negated because their offsets grow away from the parent's centre.
 */
#include "game/KxRectTransformExtensions.h"

#include "engine/ui/RectTransform.h"

void KxRectTransformExtensions::SetLeft(engine::RectTransform& rect, float left) {
    rect.SetOffsetMin({left, rect.offsetMin().y});
}

void KxRectTransformExtensions::SetRight(engine::RectTransform& rect, float right) {
    rect.SetOffsetMax({-right, rect.offsetMax().y});
}

void KxRectTransformExtensions::SetTop(engine::RectTransform& rect, float top) {
    rect.SetOffsetMax({rect.offsetMax().x, -top});
}

void KxRectTransformExtensions::SetBottom(engine::RectTransform& rect, float bottom) {
    rect.SetOffsetMin({rect.offsetMin().x, bottom});
}
