#pragma once

#include "game/KXBehaviour.h"

#include <memory>

namespace engine {
class Prefab;
class Rigidbody;
struct Vector3;
} // namespace engine

namespace Karvex {

class SoundConfigSO;

// The guards' bullet: gunshot on spawn, faces its flight, retires by shrinking or on impact.
//
// Rules:
// - A collision above 2 u/s spawns "HitEffect" and deactivates it; slower ones leave it flying.
// - Shoot gives a physical push of FORCE x mult and retires it after 2 s (0.5 s shrink).
class Bullet : public KXBehaviour {
public:
    static constexpr float ROTATION_SPEED = 10.f;
    static constexpr float FORCE = 80.f;
    // Template names of the bullet and of its impact.
    static constexpr const char* kTemplate = "Bullet";
    static constexpr const char* kHitEffect = "HitEffect";

    // Its `gunshots` list holds the shot sounds.
    std::shared_ptr<SoundConfigSO> soundConfig;
    // One-shot audio template for DisposableAudio.
    std::shared_ptr<engine::Prefab> disposableAudio;

    // A physical launch along `direction`.
    void Shoot(const engine::Vector3& direction, float mult);
    // Shrinks to 0 over `timing` seconds, then parks inactive under the trash.
    void Deactivate(float timing);
    // Deactivate(0.5).
    void Destroy();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    engine::Ref<engine::Rigidbody> _rigidbody;
};

} // namespace Karvex
