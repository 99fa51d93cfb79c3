/*
 * Leaves a trail of posed ghosts behind a character by reusing copies of its own object. The same
 * class plays two roles, told apart by the pool owner: the owner counts down in Update and spawns,
 * while a copy only shows one baked pose and goes back. A ghost travels from the idle queue
 * through SpawnGhost and EmitGhost to ReturnToPool, which puts it back in the owner's queue. The
 * owner's two lists and its pool root are shared state that the ghosts change too, so any of their
 * references may be dead by the time it is read.
 */
#include "player/DashEffect.h"

#include "engine/assets/Reflection.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/CombineInstance.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/Game.h"

#include <algorithm>

namespace Karvex {

// Fills only the references that are still empty, so it can run again cheaply. False means that
// one of the two components is missing, and EmitGhost then shows nothing.
bool DashEffect::TakeParts() {
    if (!_particleSystem)
        _particleSystem = GetComponent<engine::ParticleSystem>();
    if (!_renderer)
        _renderer = GetComponent<engine::ParticleSystemRenderer>();
    return _particleSystem && _renderer;
}

void DashEffect::Start() {
    TakeParts();
    if (IsPoolInstance())
        return;
    EnsurePoolRoot();
    Prewarm();
}

void DashEffect::EnsurePoolRoot() {
    if (_poolRoot)
        return;
    engine::GameObject* root = engine::GameObject::Create(gameObject().name() + "_Pool");
    if (GAME && GAME->trash())
        root->transform().SetParent(GAME->trash(), false);
    _poolRoot = &root->transform();
}

// Counts what is already queued, so only the shortfall is made: with 8 to prewarm, at most 24 and
// 3 queued, min(8, 24) - 3 gives 5 copies. A negative result makes none.
void DashEffect::Prewarm() {
    const int wanted = std::min(poolPrewarmCount, poolMaxCount) - AvailableEmitters();
    for (int i = 0; i < wanted; ++i)
        if (DashEffect* ghost = CreateInstance())
            _availableEmitters.emplace_back(ghost);
}

DashEffect* DashEffect::CreateInstance() {
    EnsurePoolRoot();
    engine::GameObject* copy = engine::Instantiate(gameObject(), _poolRoot.Get(), false);
    DashEffect* ghost = copy ? copy->GetComponent<DashEffect>() : nullptr;
    if (!ghost) {
        if (copy)
            engine::Destroy(copy);
        return nullptr;
    }
    // The copy woke inside Instantiate; its start has not run, so it knows its owner before it.
    ghost->SetPoolOwner(this);
    // Idle copies stay inactive until SpawnGhost has given them a pose, skin and colour.
    copy->SetActive(false);
    return ghost;
}

// A copy can be taken while the owner is emitting, so its flag is cleared here.
void DashEffect::SetPoolOwner(DashEffect* owner) {
    _poolOwner = owner;
    emit = false;
    _interval = coolDown;
}

// Counts live references only, as a destroyed ghost keeps its entry until the next spawn or return
// sweeps it out.
int DashEffect::ActiveEmitters() const {
    return static_cast<int>(
        std::count_if(_activeEmitters.begin(), _activeEmitters.end(),
                      [](const engine::Ref<DashEffect>& g) { return static_cast<bool>(g); }));
}

void DashEffect::Update() {
    if (IsPoolInstance())
        return;
    // The countdown is kept full while idle, so the first ghost comes a whole coolDown after
    // emitting starts, not at once.
    if (!emit) {
        _interval = coolDown;
        return;
    }
    _interval -= engine::Time::DeltaTime();
    // The overshoot is dropped and a frame spawns one ghost at most. With a coolDown of 0.5 and
    // frames of 0.2 s the interval runs 0.3, 0.1, -0.1, so a ghost appears every 0.6 s.
    if (_interval < 0.f) {
        SpawnGhost();
        _interval = coolDown;
    }
}

void DashEffect::SpawnGhost() {
    DashEffect* ghost = nullptr;
    // Takes the ghost that has been idle longest. Dead references are popped and skipped, and a
    // new copy is made only when the queue runs dry.
    while (!_availableEmitters.empty() && !ghost) {
        ghost = _availableEmitters.front().Get();
        _availableEmitters.pop_front();
    }
    if (!ghost)
        ghost = CreateInstance();
    if (!ghost)
        return;
    // The pose must be set before EmitGhost, because BakeSkin converts the parts into the space of
    // the ghost's transform as it stands then.
    ghost->transform().SetPositionAndRotation(transform().position(), transform().rotation());
    ghost->skin = skin;
    ghost->color = color;
    ghost->gameObject().SetActive(true);
    std::erase_if(_activeEmitters, [](const engine::Ref<DashEffect>& g) { return !g; });
    _activeEmitters.emplace_back(ghost);
    ghost->EmitGhost();
}

void DashEffect::EmitGhost() {
    if (!TakeParts() || !skin)
        return;
    emit = false;
    BakeSkin();
    _renderer->mesh = _baked;
    engine::ParticleSystem& ps = *_particleSystem;
    ps.startColor = color;
    ps.Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    ps.Clear();
    ps.Play();
    if (IsPoolInstance()) {
        // A wait left from an earlier showing would otherwise send the ghost back in the middle of
        // this one.
        if (_releaseRoutine.IsRunning())
            StopRoutine(_releaseRoutine);
        // The lambda captures nothing and takes its values as parameters: a coroutine copies its
        // parameters into its frame, while captures would die with the temporary lambda before the
        // wait ends.
        _releaseRoutine = StartRoutine([](DashEffect* self, float duration) -> engine::Routine {
            co_await engine::WaitForSeconds(duration);
            self->ReturnToPool();
        }(this, ps.duration));
    } else {
        engine::Destroy(&gameObject(), ps.duration);
    }
}

void DashEffect::BakeSkin() {
    if (!_baked)
        _baked = std::make_shared<engine::Mesh>(gameObject().name() + "_Baked");
    // The mesh object is made once per ghost and refilled on each showing.
    _baked->Clear();
    // The ghost draws the mesh at its own pose, so the parts go into its space (scale aside).
    const engine::Matrix4x4 toGhost =
        engine::Matrix4x4::TRS(transform().position(), transform().rotation(), engine::Vector3::One())
            .Inverse();
    std::vector<engine::CombineInstance> pieces;
    auto add = [&](const std::shared_ptr<engine::Mesh>& mesh, const engine::Transform& at) {
        if (!mesh)
            return;
        // Each submesh is its own piece, so parts with several are taken whole. The matrices apply
        // from right to left, part to world to ghost: for an unrotated ghost at (10, 0, 0), a part
        // at (10, 1, 0) lands at (0, 1, 0).
        for (int sub = 0; sub < mesh->subMeshCount(); ++sub)
            pieces.push_back({mesh, sub, toGhost * at.localToWorldMatrix()});
    };
    for (engine::MeshRenderer* part : skin->GetComponentsInChildren<engine::MeshRenderer>())
        if (part->enabled())
            add(part->drawnMesh(), part->transform());
    for (engine::SkinnedMeshRenderer* part : skin->GetComponentsInChildren<engine::SkinnedMeshRenderer>())
        if (part->enabled() && part->sharedMesh) {
            // Every skinned part needs its own mesh, since the pieces hold pointers that are read
            // only in CombineMeshes; one shared mesh would give them all the last pose.
            auto pose = std::make_shared<engine::Mesh>();
            part->BakeMesh(*pose);
            add(pose, part->transform());
        }
    _baked->CombineMeshes(pieces, true);
}

void DashEffect::ReturnToPool() {
    DashEffect* owner = _poolOwner.Get();
    if (!owner) {
        engine::Destroy(&gameObject());
        return;
    }
    // A recall from StopEmitting comes while the timed return is still waiting, and that wait must
    // not return the ghost a second time.
    if (_releaseRoutine.IsRunning())
        StopRoutine(_releaseRoutine);
    _releaseRoutine = {};
    if (engine::ParticleSystem* ps = _particleSystem.Get()) {
        ps->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
        ps->Clear();
    }
    gameObject().SetActive(false);
    owner->EnsurePoolRoot();
    transform().SetParent(owner->_poolRoot.Get(), false);
    std::erase_if(owner->_activeEmitters,
                  [this](const engine::Ref<DashEffect>& g) { return !g || g.Get() == this; });
    // The limit covers idle ghosts, not those on screen: with 24 already queued, the next one to
    // return is destroyed.
    if (owner->AvailableEmitters() < owner->poolMaxCount)
        owner->_availableEmitters.emplace_back(this);
    else
        engine::Destroy(&gameObject());
}

void DashEffect::StopEmitting() {
    emit = false;
    if (engine::ParticleSystem* ps = _particleSystem.Get()) {
        ps->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
        ps->Clear();
    }
    // Walks a copy, because each ReturnToPool erases from _activeEmitters and would invalidate the
    // loop.
    const std::vector<engine::Ref<DashEffect>> onScreen = _activeEmitters;
    for (const engine::Ref<DashEffect>& ghost : onScreen)
        if (DashEffect* g = ghost.Get(); g && g != this)
            g->ReturnToPool();
    _activeEmitters.clear();
}

void DashEffect::OnDestroy() {
    KXBehaviour::OnDestroy();
    if (_releaseRoutine.IsRunning())
        StopRoutine(_releaseRoutine);
    _baked.reset();
    // Destroying the root takes along the ghosts parented under it.
    if (!IsPoolInstance() && _poolRoot)
        engine::Destroy(&_poolRoot->gameObject());
}

void DashEffect::Register(engine::TypeRegistry& r) {
    using D = DashEffect;
    r.Component<D>("DashEffect")
        .Field("emit", &D::emit)
        .Field("color", &D::color)
        .Field("coolDown", &D::coolDown)
        .Field("skin", &D::skin)
        .Field("poolPrewarmCount", &D::poolPrewarmCount)
        .Field("poolMaxCount", &D::poolMaxCount);
}

} // namespace Karvex
