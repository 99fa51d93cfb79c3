/*
 * Measures how closely threats pass the player and reports each finished pass. Trigger enter opens
 * or extends a track per threat, stay lowers its minimum distance, and the exit of its last
 * collider closes it and calls Publish, which fills the combo meter and may raise OnDodged.
 * _trackedThreats, _colliderThreats and dodgeObjects describe the same threats and must be changed
 * together. Game state changes clear all three and switch the sensor on or off.
 */
#include "player/ComboCollider.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/Map.h"
#include "game/MenuGame.h"
#include "game/Unit.h"
#include "player/Character.h"

#include <algorithm>
#include <cmath>

namespace Karvex {

void ComboCollider::Awake() {
    KXBehaviour::Awake();
    if (GAME) {
        // Remembers the game that was subscribed to, so that the handler is later removed from
        // that same object even if GAME has changed by then.
        _subscribedGame = GAME;
        _launchHandler = GAME->onStateChanged.Add(this, &ComboCollider::Launch);
    }
}

void ComboCollider::OnDestroyNotQuitting() {
    Clear();
    if (_subscribedGame)
        _subscribedGame->onStateChanged.Remove(_launchHandler);
    _subscribedGame = nullptr;
}

void ComboCollider::OnDisable() {
    Clear();
}

void ComboCollider::Clear() {
    dodgeObjects.clear();
    _trackedThreats.clear();
    _colliderThreats.clear();
}

// The subscription outlives deactivation, which lets a later Playing state switch the sensor on
// again. States other than Playing and Home clear the tracks but leave the active state as it is.
void ComboCollider::Launch(Game::States state) {
    Clear();
    if (state == Game::States::Playing) {
        Map* map = GAME ? GAME->map() : nullptr;
        gameObject().SetActive(map == nullptr || !map->IsCop());
    } else if (state == Game::States::Home) {
        gameObject().SetActive(false);
    }
}

bool ComboCollider::IsThreat(const engine::Collider& collider, DodgeThreatType& type) {
    if (collider.gameObject().CompareTag("Cop")) {
        type = DodgeThreatType::Cop;
        return true;
    }
    if (collider.gameObject().CompareTag("Obstacle")) {
        type = DodgeThreatType::Obstacle;
        return true;
    }
    return false;
}

// Groups colliders so that one threat makes one pass: an officer with several colliders under one
// Unit shares a single key and counts once.
engine::GameObject* ComboCollider::KeyOf(const engine::Collider& collider) {
    if (Unit* unit = collider.gameObject().GetComponentInParent<Unit>(true))
        return &unit->gameObject();
    if (engine::Rigidbody* body = collider.attachedRigidbody())
        return &body->gameObject();
    return &collider.gameObject();
}

void ComboCollider::UpdateDistance(DodgeTrack& track, const engine::Collider& collider) {
    if (!character)
        return;
    const engine::Vector3 from = character->transform().position();
    const engine::Vector3 p = collider.ClosestPoint(from);
    const float d = (from - p).Magnitude();
    // Only a new minimum is stored, so FeedbackPoint stays the point of closest approach and
    // dodgeObjects mirrors MinimumDistance. The initial infinity lets the first measurement
    // through.
    if (d < track.MinimumDistance) {
        track.MinimumDistance = d;
        track.FeedbackPoint = p;
        if (track.Threat)
            dodgeObjects[track.Threat->GetInstanceID()] = d;
    }
}

void ComboCollider::OnTriggerEnter(engine::Collider& other) {
    DodgeThreatType type{};
    if (!IsThreat(other, type))
        return;
    engine::GameObject* key = KeyOf(other);
    // Finds the existing track or makes an empty one; threat and type are set by the first
    // collider, and later ones just join.
    auto [it, created] = _trackedThreats.try_emplace(key->GetInstanceID());
    DodgeTrack& track = it->second;
    if (created) {
        track.Threat = key;
        track.ThreatType = type;
    }
    track.Colliders[other.GetInstanceID()] = &other;
    _colliderThreats[other.GetInstanceID()] = key;
    UpdateDistance(track, other);
}

// Never opens a track: a collider still inside after Clear is ignored until it enters again.
void ComboCollider::OnTriggerStay(engine::Collider& other) {
    auto mapped = _colliderThreats.find(other.GetInstanceID());
    if (mapped == _colliderThreats.end() || !mapped->second)
        return;
    auto it = _trackedThreats.find(mapped->second->GetInstanceID());
    if (it != _trackedThreats.end())
        UpdateDistance(it->second, other);
}

void ComboCollider::OnTriggerExit(engine::Collider& other) {
    engine::GameObject* key = nullptr;
    auto mapped = _colliderThreats.find(other.GetInstanceID());
    // The mapping made on entry comes first, so the exit reaches the same track even if the
    // object's tag or parent has changed since.
    if (mapped != _colliderThreats.end()) {
        key = mapped->second.Get();
    } else {
        DodgeThreatType type{};
        if (!IsThreat(other, type))
            return;
        key = KeyOf(other);
    }
    if (key == nullptr)
        return;
    auto it = _trackedThreats.find(key->GetInstanceID());
    if (it == _trackedThreats.end())
        return;
    DodgeTrack& track = it->second;
    track.Colliders.erase(other.GetInstanceID());
    _colliderThreats.erase(other.GetInstanceID());
    // Other parts of the threat are still inside, so the pass is not over.
    if (!track.Colliders.empty())
        return;
    // Copied because track refers into the map entry erased next. Erasing before Publish means
    // that OnDodged handlers no longer find this threat among the tracked ones.
    const DodgeTrack done = track;
    _trackedThreats.erase(it);
    dodgeObjects.erase(key->GetInstanceID());
    Publish(done);
}

void ComboCollider::FixedUpdate() {
    PruneDeadColliders();
}

void ComboCollider::PruneDeadColliders() {
    // Physics drops the pairs of a collider disabled or destroyed inside the sphere without an
    // exit; such a threat did not pass the player, so it is forgotten without counting.
    for (auto it = _trackedThreats.begin(); it != _trackedThreats.end();) {
        DodgeTrack& track = it->second;
        // Takes the dead colliders out of both maps, so that a track is not kept open by a
        // collider that will never report an exit.
        std::erase_if(track.Colliders, [this](const auto& entry) {
            const bool dead = !entry.second || !entry.second->isActiveAndEnabled();
            if (dead)
                _colliderThreats.erase(entry.first);
            return dead;
        });
        // A destroyed threat can no longer give its id, but the track's key is that same id.
        if (track.Colliders.empty() || !track.Threat) {
            if (track.Threat)
                dodgeObjects.erase(track.Threat->GetInstanceID());
            else
                dodgeObjects.erase(it->first);
            it = _trackedThreats.erase(it);
        } else {
            ++it;
        }
    }
    // Sweeps up mappings whose threat was destroyed or has lost its track while some of its
    // colliders were still alive.
    std::erase_if(_colliderThreats, [this](const auto& entry) {
        return !entry.second || _trackedThreats.count(entry.second->GetInstanceID()) == 0;
    });
}

float ComboCollider::WorldRadius() const {
    const engine::SphereCollider* sphere = GetComponent<engine::SphereCollider>();
    const float radius = sphere != nullptr ? sphere->radius() : 0.f;
    const engine::Vector3 scale = transform().lossyScale();
    // Uses the larger horizontal scale and ignores height: radius 2 with scale (1.5, 4, -0.5)
    // gives 3. The lower bound keeps the division by the radius in Publish defined.
    return std::max(radius * std::max(std::fabs(scale.x), std::fabs(scale.z)), 0.001f);
}

void ComboCollider::Publish(const DodgeTrack& track) {
    if (!GAME || GAME->state() != Game::States::Playing || !character || !character->isAlive())
        return;
    const float R = WorldRadius();
    const float d = track.MinimumDistance;
    const ComboMeter::Causes cause =
        track.ThreatType == DodgeThreatType::Cop ? ComboMeter::Causes::Cop : ComboMeter::Causes::Obstacle;
    if (GAME->menuGame && GAME->menuGame->comboMeter)
        GAME->menuGame->comboMeter->FillMeter(cause, std::clamp((R - d) * 0.5f + 0.5f, 0.5f, 1.5f));
    // 0 is a touch and 1 the edge of the sensor. With the default thresholds and R at 2, a
    // distance of 0.6 gives 0.3, a perfect dodge; 1.2 gives 0.6, a near miss; 1.8 gives 0.9 and
    // raises nothing.
    const float n = std::clamp(d / R, 0.f, 1.f);
    if (n > _nearMissDistanceThreshold || !OnDodged.HasSubscribers())
        return;
    const engine::Vector3 toPlayer = character->transform().position() - track.FeedbackPoint;
    // True when the player is to the left of the closest point, so the threat went by on the
    // right.
    const bool left = engine::Vector3::Dot(character->transform().right(), toPlayer) < 0.f;
    const DodgeContext context(track.Threat.Get(), track.ThreatType, cause,
                               n <= _perfectDistanceThreshold ? DodgeQuality::Perfect
                                                              : DodgeQuality::NearMiss,
                               n, track.FeedbackPoint, left);
    OnDodged.Raise(context);
}

void ComboCollider::Register(engine::TypeRegistry& r) {
    r.Component<ComboCollider>("ComboCollider")
        .Field("_nearMissDistanceThreshold", &ComboCollider::_nearMissDistanceThreshold)
        .Field("_perfectDistanceThreshold", &ComboCollider::_perfectDistanceThreshold)
        .Field("character", &ComboCollider::character);
}

} // namespace Karvex
