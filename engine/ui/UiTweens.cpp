#include "engine/ui/UiTweens.h"

#include "engine/core/Ref.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace engine {

namespace {

// A tween of one property of `target`, read and written through a handle.
template <class V, class T, class Get, class Set>
Tween Make(T& target, Get get, Set set, V end, float duration) {
    Ref<T> ref(&target);
    Tween t = Tweens::To<V>(
        [ref, get]() -> V {
            T* o = ref.Get();
            return o ? get(*o) : V{};
        },
        [ref, set](V v) {
            if (T* o = ref.Get())
                set(*o, v);
        },
        end, duration);
    t.SetTarget(&target);
    return t;
}

} // namespace

Tween TweenAnchorPos(RectTransform& rect, Vector2 end, float duration) {
    return Make<Vector2>(
        rect, [](RectTransform& r) { return r.anchoredPosition(); },
        [](RectTransform& r, Vector2 v) { r.SetAnchoredPosition(v); }, end, duration);
}

Tween TweenAnchorPosX(RectTransform& rect, float end, float duration) {
    return Make<float>(
        rect, [](RectTransform& r) { return r.anchoredPosition().x; },
        [](RectTransform& r, float v) {
            r.SetAnchoredPosition({v, r.anchoredPosition().y});
        },
        end, duration);
}

Tween TweenAnchorPosY(RectTransform& rect, float end, float duration) {
    return Make<float>(
        rect, [](RectTransform& r) { return r.anchoredPosition().y; },
        [](RectTransform& r, float v) {
            r.SetAnchoredPosition({r.anchoredPosition().x, v});
        },
        end, duration);
}

Tween TweenSizeDelta(RectTransform& rect, Vector2 end, float duration) {
    return Make<Vector2>(
        rect, [](RectTransform& r) { return r.sizeDelta(); },
        [](RectTransform& r, Vector2 v) { r.SetSizeDelta(v); }, end, duration);
}

Tween TweenColor(Graphic& graphic, Color end, float duration) {
    return Make<Color>(
        graphic, [](Graphic& g) { return g.color(); }, [](Graphic& g, Color c) { g.SetColor(c); }, end,
        duration);
}

Tween TweenFade(Graphic& graphic, float end, float duration) {
    return Make<float>(
        graphic, [](Graphic& g) { return g.color().a; }, [](Graphic& g, float a) { g.SetAlpha(a); }, end,
        duration);
}

Tween TweenFade(CanvasGroup& group, float end, float duration) {
    return Make<float>(
        group, [](CanvasGroup& g) { return g.alpha(); }, [](CanvasGroup& g, float a) { g.SetAlpha(a); }, end,
        duration);
}

Tween TweenFillAmount(Image& image, float end, float duration) {
    return Make<float>(
        image, [](Image& i) { return i.fillAmount(); }, [](Image& i, float v) { i.SetFillAmount(v); }, end,
        duration);
}

Tween TweenValue(Slider& slider, float end, float duration) {
    return Make<float>(
        slider, [](Slider& s) { return s.value(); }, [](Slider& s, float v) { s.SetValue(v); }, end,
        duration);
}

} // namespace engine
