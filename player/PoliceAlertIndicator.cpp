/*
 * Puts a marker object under a bot when the component wakes, then decides every frame whether it
 * shows and how it looks. Awake copies the template, gives the renderers their materials and
 * listens for game state changes. Update works out visibility from two flags, the latch and the
 * death flag, and runs Pulse only while the marker shows. State changes, a new round and death
 * write the same two flags and hide the marker at once, so the next Update starts from a matching
 * state. Destruction takes back the listener and the materials.
 */
#include "player/PoliceAlertIndicator.h"

#include "ai/IAPlayer.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Reflection.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/Map.h"
#include "tournament/manager/TournamentManager.h"

#include <cmath>

namespace Karvex {

void PoliceAlertIndicator::Awake() {
    KXBehaviour::Awake();
    // Either may stay null; IsInAttackMode tests both, so such a bot never latches.
    _iaPlayer = GetComponentInParent<IAPlayer>(true);
    _agent = GetComponentInParent<engine::NavMeshAgent>(true);
    // None when the copy removed itself as it woke.
    engine::GameObject* marker = _markerPrefab && _markerPrefab->root()
                                     ? engine::Instantiate(*_markerPrefab->root(), &transform(), false)
                                     : nullptr;
    // Without a marker both lists stay empty and SetVisible, IsVisible and Pulse do nothing.
    if (marker) {
        marker->SetName("ExclamationMark");
        marker->transform().SetLocalPosition(_localPosition);
        marker->transform().SetLocalRotation(engine::Quaternion::Euler(_localEulerAngles));
        marker->transform().SetLocalScale(_localScale);
        _instance = marker;
        _basePosition = _localPosition;
        for (engine::Renderer* r : marker->GetComponentsInChildren<engine::Renderer>(true)) {
            // The alpha only shows on a transparent material.
            std::shared_ptr<engine::Material> copy =
                _pulseMaterial ? std::make_shared<engine::Material>(*_pulseMaterial) : r->material();
            // A renderer with no material at all keeps its look and is not pulsed.
            if (!copy)
                continue;
            copy->renderMode = engine::MaterialRenderMode::Transparent;
            r->SetMaterial(copy);
            _renderers.emplace_back(r);
            _materials.push_back(copy);
        }
        marker->SetActive(false);
    }
    if (GAME) {
        // Kept so that the handler is removed from the same game object it was added to.
        _subscribedTo = GAME.Get();
        _handler = GAME->onStateChanged.Add(this, &PoliceAlertIndicator::OnStateChanged);
        if (GAME->state() == Game::States::Playing)
            _isDead = false;
    }
    _hasEnteredAttackMode = false;
    SetVisible(false);
}

void PoliceAlertIndicator::OnDestroyNotQuitting() {
    if (_subscribedTo)
        _subscribedTo->onStateChanged.Remove(_handler);
    // Takes the copies off the renderers that still exist before the list lets go of them.
    for (const engine::Ref<engine::Renderer>& r : _renderers)
        if (r)
            r->SetSharedMaterial(nullptr);
    _renderers.clear();
    _materials.clear();
}

void PoliceAlertIndicator::OnStateChanged(Game::States state) {
    // Only entering Playing revives the bot; a change to Home clears the latch but leaves it dead.
    if (state == Game::States::Playing)
        _isDead = false;
    _hasEnteredAttackMode = false;
    SetVisible(false);
}

void PoliceAlertIndicator::ResetForNewRound() {
    _hasEnteredAttackMode = false;
    _isDead = false;
    SetVisible(false);
}

void PoliceAlertIndicator::DisableForDeath() {
    _hasEnteredAttackMode = false;
    // Clearing the latch is not enough: a brain still in Chase would latch it again on the next
    // Update.
    _isDead = true;
    SetVisible(false);
}

void PoliceAlertIndicator::SetVisible(bool visible) {
    if (engine::GameObject* marker = _instance.Get())
        marker->SetActive(visible);
}

bool PoliceAlertIndicator::IsVisible() const {
    engine::GameObject* marker = _instance.Get();
    // The marker's own flag, the one SetVisible writes, so Update's comparison holds whatever the
    // parents' state.
    return marker && marker->activeSelf();
}

bool PoliceAlertIndicator::MarkerAllowed() const {
    Game* g = GAME.Get();
    if (!g || g->state() != Game::States::Playing)
        return false;
    Map* map = g->map();
    if (!map || map->IsCop())
        return false;
    TournamentManager* tournament = TournamentManager::Instance.Get();
    return !(tournament && tournament->IsActive());
}

bool PoliceAlertIndicator::IsInAttackMode() const {
    IAPlayer* brain = _iaPlayer.Get();
    engine::NavMeshAgent* agent = _agent.Get();
    // 0.04 is 0.2 squared, which saves a square root; a speed of exactly 0.2 does not count.
    if (!MarkerAllowed() || !brain || !agent || !agent->isOnNavMesh() || agent->isStopped() ||
        agent->velocity().SqrMagnitude() <= 0.04f)
        return false;
    return brain->state() == IAPlayer::States::Chase || brain->state() == IAPlayer::States::Focus;
}

void PoliceAlertIndicator::Update() {
    if (_isDead) {
        if (IsVisible())
            SetVisible(false);
        return;
    }
    bool visible = false;
    // While the marker is not allowed it hides but the latch stays, so it returns if a tournament
    // ends within the same state.
    if (MarkerAllowed()) {
        if (!_hasEnteredAttackMode && IsInAttackMode())
            _hasEnteredAttackMode = true;
        visible = _hasEnteredAttackMode;
    }
    if (visible != IsVisible())
        SetVisible(visible);
    if (visible)
        Pulse(engine::Time::UnscaledTime());
}

void PoliceAlertIndicator::Pulse(float t) {
    engine::GameObject* marker = _instance.Get();
    if (!marker)
        return;
    // Maps the sine from -1..1 to 0..1. At 2.8 pulses per second a cycle takes about 0.36 s;
    // halfway, a = 0.5 gives scale factor 0.99, no bob and alpha 0.61.
    const float a = engine::Mathf::Clamp01((std::sin(2.f * engine::Mathf::PI * _pulseSpeed * t) + 1.f) / 2.f);
    // Starts from the authored scale, not the current one, so nothing builds up over frames: 0.35
    // runs between 0.315 and 0.378.
    marker->transform().SetLocalScale(_localScale * (_minScale + a * (_maxScale - _minScale)));
    marker->transform().SetLocalPosition(_basePosition +
                                         engine::Vector3::Up() * (2.f * a * _bobHeight - _bobHeight));
    const engine::Color c(1.f, 0.f, 0.f, _minAlpha + a * (_maxAlpha - _minAlpha));
    for (const std::shared_ptr<engine::Material>& m : _materials)
        m->SetColor("_Color", c);
}

void PoliceAlertIndicator::Register(engine::TypeRegistry& r) {
    using P = PoliceAlertIndicator;
    // Only authored settings are declared; Awake sets up the references, lists and base position
    // anew.
    r.Component<P>("PoliceAlertIndicator")
        .Field("_markerPrefab", &P::_markerPrefab)
        .Field("_pulseMaterial", &P::_pulseMaterial)
        .Field("_localPosition", &P::_localPosition)
        .Field("_localEulerAngles", &P::_localEulerAngles)
        .Field("_localScale", &P::_localScale)
        .Field("_pulseSpeed", &P::_pulseSpeed)
        .Field("_minAlpha", &P::_minAlpha)
        .Field("_maxAlpha", &P::_maxAlpha)
        .Field("_minScale", &P::_minScale)
        .Field("_maxScale", &P::_maxScale)
        .Field("_bobHeight", &P::_bobHeight);
}

} // namespace Karvex
