#pragma once

#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "game/KXBehaviour.h"

namespace Karvex {

// Moves back and forth between two local positions along a curve, `time` seconds per leg (the
// first leg from secondPos to firstPos); disabled, it goes back to where it woke.
class Translating : public KXBehaviour {
public:
    // Seconds per leg.
    float time = 1.f;
    // Shape of a leg (progress 0..1 to blend 0..1).
    engine::AnimationCurve curve;
    // The two local positions.
    engine::Vector3 firstPos, secondPos;

    // Progress of the current leg.
    float progress() const { return _progress; }
    // Heading for secondPos.
    bool toEnd() const { return _toEnd; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    engine::Vector3 _initialPos;
    float _progress = 0.f;
    bool _toEnd = false;
};

} // namespace Karvex
