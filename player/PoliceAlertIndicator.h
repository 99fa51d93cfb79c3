#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/Game.h"
#include "game/KXBehaviour.h"

#include <memory>
#include <vector>

namespace engine {
class Material;
class NavMeshAgent;
class Prefab;
class Renderer;
} // namespace engine

namespace Karvex {

class IAPlayer;

// A pulsing red exclamation mark over a police bot that chases on a rioter map.
//
// Rules:
// - The marker latches visible the first frame the bot is in attack mode: Playing on a rioter map
//   outside a tournament, the agent on the navigation mesh, not stopped and faster than 0.2, the
//   brain in Chase or Focus. It stays until the next state change, ResetForNewRound or death.
// - Each renderer of the marker draws its own transparent copy of `_pulseMaterial`; the copies
//   belong to this component and go with it.
// - The pulse (scale, bob, alpha of "_Color") runs on unscaled time, so it goes on in slow motion
//   and under a pause.
class PoliceAlertIndicator : public KXBehaviour {
public:
    // The marker's object template.
    std::shared_ptr<engine::Prefab> _markerPrefab;
    // Copied once per renderer of the marker; "_Color" is pulsed.
    std::shared_ptr<engine::Material> _pulseMaterial;
    // The marker's pose under the bot.
    engine::Vector3 _localPosition{0.f, 2.25f, 0.f};
    engine::Vector3 _localEulerAngles{0.f, 0.f, 0.f};
    engine::Vector3 _localScale{0.35f, 0.35f, 0.35f};
    // Pulses per second.
    float _pulseSpeed = 2.8f;
    float _minAlpha = 0.32f;
    float _maxAlpha = 0.9f;
    float _minScale = 0.9f;
    float _maxScale = 1.08f;
    // Metres the marker bobs around its base position.
    float _bobHeight = 0.035f;

    // Re-arms the marker: not latched, not dead, hidden.
    void ResetForNewRound();
    // Silences the marker until the next round: not latched, dead, hidden.
    void DisableForDeath();
    // Shows or hides the marker when it exists.
    void SetVisible(bool visible);
    // The marker shows.
    bool IsVisible() const;
    // The marker object, or nullptr.
    engine::GameObject* Marker() const { return _instance.Get(); }
    // The material copies the marker draws.
    const std::vector<std::shared_ptr<engine::Material>>& PulseMaterials() const { return _materials; }
    // The bot is in attack mode now (see the rules).
    bool IsInAttackMode() const;

    void Awake() override;
    void Update() override;
    void OnDestroyNotQuitting() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    void OnStateChanged(Game::States state);
    bool MarkerAllowed() const;
    void Pulse(float t);

    engine::Ref<engine::GameObject> _instance;
    engine::Ref<IAPlayer> _iaPlayer;
    engine::Ref<engine::NavMeshAgent> _agent;
    std::vector<engine::Ref<engine::Renderer>> _renderers;
    std::vector<std::shared_ptr<engine::Material>> _materials;
    engine::Vector3 _basePosition;
    bool _hasEnteredAttackMode = false;
    bool _isDead = false;
    engine::Ref<Game> _subscribedTo;
    engine::HandlerId _handler = 0;
};

} // namespace Karvex
