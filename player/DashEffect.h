#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "game/KXBehaviour.h"

#include <deque>
#include <memory>
#include <vector>

namespace engine {
class Mesh;
class ParticleSystem;
class ParticleSystemRenderer;
class Transform;
} // namespace engine

namespace Karvex {

// The ghost trail of a boosted character: while `emit` is set the owner spawns a ghost every
// `coolDown` seconds, a pooled copy of its own object showing the avatar's current pose as one
// tinted particle, which goes back to the pool after the particle system's duration.
//
// Rules:
// - A component is an owner (no pool owner) or a pool instance. Only owners spawn.
// - The pool root "<name>_Pool" sits under the game's "Trash", which the next level build
//   destroys with the idle ghosts; the owner makes a new root whenever it is missing and skips
//   destroyed ghosts left in its queue.
// - The owner keeps its own list of ghosts on screen, so StopEmitting recalls them wherever they
//   are, also after their root went.
// - The pose is baked from every mesh part under `skin` (the avatar is made of rigid parts) at
//   their current transforms, in the ghost's space.
// - A copy's wake runs inside Instantiate and its start before its first frame, so the pool owner
//   is set between the two; the particle system and renderer are also taken on first use, as a
//   ghost is shown before its first frame.
class DashEffect : public KXBehaviour {
public:
    // The owner spawns ghosts while set.
    bool emit = false;
    // Tint of the next ghost.
    engine::Color color = engine::Color::White();
    // Seconds between two ghosts.
    float coolDown = 0.5f;
    // The avatar's model whose mesh parts make the ghost.
    engine::Ref<engine::GameObject> skin;
    // Idle ghosts made before the first frame.
    int poolPrewarmCount = 8;
    // Most idle ghosts kept in the queue.
    int poolMaxCount = 24;

    // True while ghosts are spawned (the `emit` flag).
    bool IsEmitting() const { return emit; }
    // Starts spawning ghosts.
    void StartEmitting() { emit = true; }
    // Stops spawning, clears its own particles and recalls every ghost on screen.
    void StopEmitting();
    // Tints the next ghosts.
    void SetColor(const engine::Color& c) { color = c; }

    // True on a pool instance.
    bool IsPoolInstance() const { return static_cast<bool>(_poolOwner); }
    // Idle ghosts queued (destroyed ones included until skipped).
    int AvailableEmitters() const { return static_cast<int>(_availableEmitters.size()); }
    // Ghosts on screen.
    int ActiveEmitters() const;
    // The pool root, or nullptr.
    engine::Transform* PoolRoot() const { return _poolRoot.Get(); }
    // Makes this a pool instance of `owner`: not emitting, interval = coolDown.
    void SetPoolOwner(DashEffect* owner);
    // Shows the owner's pose as one particle and schedules the return (what a spawn runs on a ghost).
    void EmitGhost();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    bool TakeParts();
    void EnsurePoolRoot();
    void Prewarm();
    DashEffect* CreateInstance();
    void SpawnGhost();
    void ReturnToPool();
    void Recall(DashEffect& ghost);
    void BakeSkin();

    float _interval = 0.5f;
    std::shared_ptr<engine::Mesh> _baked;
    engine::Ref<engine::ParticleSystem> _particleSystem;
    engine::Ref<engine::ParticleSystemRenderer> _renderer;
    engine::Ref<engine::Transform> _poolRoot;
    engine::Ref<DashEffect> _poolOwner;
    std::deque<engine::Ref<DashEffect>> _availableEmitters;
    std::vector<engine::Ref<DashEffect>> _activeEmitters;
    engine::RoutineHandle _releaseRoutine;
};

} // namespace Karvex
