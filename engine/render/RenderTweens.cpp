/*
 * Builds tweens by handing TweenProperty a getter and a setter for the animated value. Colour and
 * fade go through Renderer::material(), which swaps a shared material for a private copy, so other
 * renderers using it keep their look.
 */
#include "engine/render/RenderTweens.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/PropertyTween.h"

namespace engine {

namespace {

// Without a material this reads white and SetMaterialColor does nothing, so the tween runs without
// effect.
Color MaterialColor(Renderer& r) {
    auto material = r.material();
    return material ? material->color() : Color::White();
}

void SetMaterialColor(Renderer& r, Color c) {
    if (auto material = r.material())
        material->SetColor(c);
}

} // namespace

Tween TweenColor(Renderer& renderer, Color end, float duration) {
    return TweenProperty<Color>(renderer, MaterialColor, SetMaterialColor, end, duration);
}

Tween TweenFade(Renderer& renderer, float end, float duration) {
    return TweenProperty<float>(
        renderer, [](Renderer& r) { return MaterialColor(r).a; },
        [](Renderer& r, float a) {
            // Read afresh on every step, so red, green and blue set by others meanwhile are kept.
            Color c = MaterialColor(r);
            c.a = a;
            SetMaterialColor(r, c);
        },
        end, duration);
}

Tween TweenFieldOfView(Camera& camera, float end, float duration) {
    return TweenProperty<float>(
        camera, [](Camera& c) { return c.fieldOfView; }, [](Camera& c, float f) { c.fieldOfView = f; }, end,
        duration);
}

} // namespace engine
