#pragma once

#include "engine/core/Ref.h"
#include "game/KXBehaviour.h"

namespace engine {
class Rigidbody;
}

namespace Karvex {

// A log with extra gravity that puts the player into the pushing pose while he touches it.
//
// Rules:
// - The extra gravity is taken off the velocity once per frame, not scaled by the frame time
//   (kept as designed: the log falls faster at higher frame rates).
class RollingLog : public KXBehaviour {
public:
    // Velocity taken off along up each frame.
    float _gravityMult = 1.f;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    void SetPush(bool pushing) const;

    engine::Ref<engine::Rigidbody> _rb;
};

} // namespace Karvex
