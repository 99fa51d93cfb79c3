/*
 * Moves the object between two local positions by blending with a curve, swapping the ends
 * whenever a leg is complete. Update keeps the progress and direction; Awake stores the position
 * that OnDisable restores.
 */
#include "level/Translating.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace Karvex {

void Translating::Awake() {
    KXBehaviour::Awake();
    _initialPos = transform().localPosition();
}

void Translating::Update() {
    // A time of zero or less would break the division, so progress then stands still. With time 2,
    // a 0.1 s frame adds 0.05.
    if (time > 0.f)
        _progress += engine::Time::DeltaTime() / time;
    const float k = engine::Mathf::Clamp01(curve.Evaluate(_progress));
    const engine::Vector3 from = _toEnd ? firstPos : secondPos;
    const engine::Vector3 to = _toEnd ? secondPos : firstPos;
    transform().SetLocalPosition(engine::Vector3::Lerp(from, to, k));
    if (_progress >= 1.f) {
        // The overshoot is dropped: 1.03 restarts at 0, not 0.03.
        _progress = 0.f;
        _toEnd = !_toEnd;
    }
}

void Translating::OnDisable() {
    transform().SetLocalPosition(_initialPos);
}

void Translating::Register(engine::TypeRegistry& r) {
    r.Component<Translating>("Translating")
        .Field("time", &Translating::time)
        .Field("curve", &Translating::curve)
        .Field("firstPos", &Translating::firstPos)
        .Field("secondPos", &Translating::secondPos);
}

} // namespace Karvex
