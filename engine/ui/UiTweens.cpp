/*
 * Builds tweens for common UI properties by handing TweenProperty a target, a getter, a setter, an
 * end value and a duration. The lambdas capture nothing and receive the target as an argument.
 * Values are written through the components' own setters, so whatever a setter does besides
 * storing the value also happens during the tween.
 */
#include "engine/ui/UiTweens.h"

#include "engine/tween/PropertyTween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace engine {

Tween TweenAnchorPos(RectTransform& rect, Vector2 end, float duration) {
    return TweenProperty<Vector2>(
        rect, [](RectTransform& r) { return r.anchoredPosition(); },
        [](RectTransform& r, Vector2 v) { r.SetAnchoredPosition(v); }, end, duration);
}

Tween TweenAnchorPosX(RectTransform& rect, float end, float duration) {
    return TweenProperty<float>(
        rect, [](RectTransform& r) { return r.anchoredPosition().x; },
        [](RectTransform& r, float v) {
            // Y is read again at each write rather than remembered, so an X tween and a Y tween
            // can run together on one rectangle. If the other tween has moved y from 0 to 40, this
            // write keeps 40.
            r.SetAnchoredPosition({v, r.anchoredPosition().y});
        },
        end, duration);
}

Tween TweenAnchorPosY(RectTransform& rect, float end, float duration) {
    return TweenProperty<float>(
        rect, [](RectTransform& r) { return r.anchoredPosition().y; },
        [](RectTransform& r, float v) {
            // The mirror case: the current x is kept, including what an X tween has just written.
            r.SetAnchoredPosition({r.anchoredPosition().x, v});
        },
        end, duration);
}

Tween TweenSizeDelta(RectTransform& rect, Vector2 end, float duration) {
    return TweenProperty<Vector2>(
        rect, [](RectTransform& r) { return r.sizeDelta(); },
        [](RectTransform& r, Vector2 v) { r.SetSizeDelta(v); }, end, duration);
}

// Drives the whole colour, alpha included, so running it beside TweenFade on the same graphic
// makes both write alpha.
Tween TweenColor(Graphic& graphic, Color end, float duration) {
    return TweenProperty<Color>(
        graphic, [](Graphic& g) { return g.color(); }, [](Graphic& g, Color c) { g.SetColor(c); }, end,
        duration);
}

// Writes only alpha, which leaves the colour channels free to be changed while the fade runs.
Tween TweenFade(Graphic& graphic, float end, float duration) {
    return TweenProperty<float>(
        graphic, [](Graphic& g) { return g.color().a; }, [](Graphic& g, float a) { g.SetAlpha(a); }, end,
        duration);
}

// Fades through the group's own alpha and does not touch the colours of individual graphics.
Tween TweenFade(CanvasGroup& group, float end, float duration) {
    return TweenProperty<float>(
        group, [](CanvasGroup& g) { return g.alpha(); }, [](CanvasGroup& g, float a) { g.SetAlpha(a); }, end,
        duration);
}

Tween TweenFillAmount(Image& image, float end, float duration) {
    return TweenProperty<float>(
        image, [](Image& i) { return i.fillAmount(); }, [](Image& i, float v) { i.SetFillAmount(v); }, end,
        duration);
}

Tween TweenValue(Slider& slider, float end, float duration) {
    return TweenProperty<float>(
        slider, [](Slider& s) { return s.value(); }, [](Slider& s, float v) { s.SetValue(v); }, end,
        duration);
}

} // namespace engine
