#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/Game.h"
#include "game/KXBehaviour.h"
#include "player/DodgeContext.h"

#include <limits>
#include <map>
#include <vector>

namespace engine {
class Collider;
class GameObject;
class SphereCollider;
} // namespace engine

namespace Karvex {

class Character;

// The combo sensor: a sphere trigger on a child of the player's character. Each police officer or
// obstacle ("Cop" or "Obstacle" colliders, grouped by their Unit, else their rigid body, else
// their object) is tracked while inside; when its last collider leaves, the pass fills the combo
// meter and, when it came close enough, raises OnDodged.
//
// Rules:
// - Passes count only while Playing with the player alive.
// - A collider disabled or destroyed inside the sphere never reports its exit: such colliders are
//   dropped each physics step, and a threat left without colliders is forgotten without a pass.
class ComboCollider : public KXBehaviour {
public:
    // A threat inside the sphere.
    struct DodgeTrack {
        engine::Ref<engine::GameObject> Threat;
        DodgeThreatType ThreatType = DodgeThreatType::Obstacle;
        // By the colliders' instance ids.
        std::map<int32_t, engine::Ref<engine::Collider>> Colliders;
        float MinimumDistance = std::numeric_limits<float>::infinity();
        engine::Vector3 FeedbackPoint;
    };

    float _nearMissDistanceThreshold = 0.8f;
    float _perfectDistanceThreshold = 0.4f;
    // Raised for close passes.
    engine::Event<const DodgeContext&> OnDodged;
    // The player.
    engine::Ref<Character> character;
    // Each tracked threat's closest distance so far, by the threat's instance id.
    std::map<int32_t, float> dodgeObjects;

    // Game::onStateChanged's handler: forgets every track; active on rioter maps while playing.
    void Launch(Game::States state);
    // Forgets every track.
    void Clear();
    // The sensor's world radius (at least 0.001).
    float WorldRadius() const;
    // Threats now tracked.
    size_t trackedCount() const { return _trackedThreats.size(); }

    void Awake() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnDestroyNotQuitting() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    static bool IsThreat(const engine::Collider& collider, DodgeThreatType& type);
    static engine::GameObject* KeyOf(const engine::Collider& collider);
    void UpdateDistance(DodgeTrack& track, const engine::Collider& collider);
    void Publish(const DodgeTrack& track);
    void PruneDeadColliders();

    std::map<int32_t, DodgeTrack> _trackedThreats;
    std::map<int32_t, engine::Ref<engine::GameObject>> _colliderThreats;
    engine::Ref<Game> _subscribedGame;
    engine::HandlerId _launchHandler{};
};

} // namespace Karvex
