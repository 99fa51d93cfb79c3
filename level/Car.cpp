/*
 * Runs the driving state of a car and turns its front wheels. Activate and DestroySelf switch
 * _isDriving together with the effects and the wheel spin, and Update steers only while that flag
 * is set.
 */
#include "level/Car.h"

#include "engine/assets/Reflection.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/ParticleSystem.h"
#include "level/Rotating.h"
#include "player/Character.h"
#include "player/Player.h"

namespace Karvex {

void Car::SetWheelsSpinning(bool on) {
    for (Rotating* r : GetComponentsInChildren<Rotating>(true))
        r->SetEnabled(on);
}

void Car::Activate() {
    _isDriving = true;
    for (auto& go : doorDetections)
        if (go)
            go->SetActive(false);
    if (boostEffect)
        boostEffect->Play();
    SetWheelsSpinning(true);
}

void Car::DestroySelf(bool explode) {
    _isDriving = false;
    if (explode) {
        if (explosionEffect)
            explosionEffect->Play();
        if (boostEffect)
            boostEffect->Stop();
        if (smokeEffect)
            smokeEffect->Play();
    } else {
        // Removal waits until the end of the frame, so the wheels can still be reached below.
        engine::Destroy(&gameObject());
    }
    SetWheelsSpinning(false);
}

void Car::Update() {
    // The size test covers the two fixed indices used in the loop.
    if (!_isDriving || wheels.size() < 2)
        return;
    const Character* character = PLAYER ? PLAYER->character.Get() : nullptr;
    float steer = 0.f;
    // Half stick gives 12.5 degrees, and an input of 1.4 would give 35 but is held at 25. Without
    // a touch steer stays 0, so the wheels turn back to straight.
    if (character && character->GetTouching())
        steer = engine::Mathf::Clamp(character->GetRealRotation().x * MAX_STEER, -MAX_STEER, MAX_STEER);
    // At 90 degrees per second a 0.02 s frame turns a wheel by at most 1.8 degrees, so reaching
    // 12.5 takes seven frames.
    const float step = _rotationSpeed * engine::Time::DeltaTime();
    for (size_t i = 0; i < 2; ++i) {
        engine::Transform* wheel = wheels[i].Get();
        if (!wheel)
            continue;
        const engine::Vector3 e = wheel->localEulerAngles();
        // Only the y angle is replaced; x and z are carried over from the wheel's current
        // rotation.
        const engine::Quaternion target = engine::Quaternion::Euler(e.x, steer, e.z);
        wheel->SetLocalRotation(engine::Quaternion::RotateTowards(wheel->localRotation(), target, step));
    }
}

void Car::Register(engine::TypeRegistry& r) {
    r.Component<Car>("Car")
        .Field("wheels", &Car::wheels)
        .Field("smokeEffect", &Car::smokeEffect)
        .Field("boostEffect", &Car::boostEffect)
        .Field("explosionEffect", &Car::explosionEffect)
        .Field("playerSpot", &Car::playerSpot)
        .Field("doorDetections", &Car::doorDetections)
        .Field("_rotationSpeed", &Car::_rotationSpeed);
}

} // namespace Karvex
