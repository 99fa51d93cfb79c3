#pragma once

#include "engine/math/Quaternion.h"
#include "game/KXBehaviour.h"

namespace Karvex {

// Keeps its world rotation as it was when it woke, whatever its parents do.
class RotationCanceler : public KXBehaviour {
public:
    // The world rotation kept.
    engine::Quaternion initialRotation;

    void Awake() override;
    void Update() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
