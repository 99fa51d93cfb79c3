#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/Game.h"
#include "game/KXBehaviour.h"

#include <array>

namespace engine {
class LookAtConstraint;
class Transform;
} // namespace engine

namespace Karvex {

class Unit;

// A cannon of rioter maps: from `timeToBegin` after the run starts it looks every 2 s for the
// nearest living rioter within range, swings its aim onto it over 2 s and fires a ball every 2 s.
// On cop maps its object is switched off.
//
// Rules:
// - "FindTarget" and "Shoot" are repeating timed calls by name; a new target restarts "Shoot"
//   (first ball 2 s after the change). Without a target in range the old rhythm goes on.
// - A target is kept while alive and at most `minDistanceToReact` away; a new one must be
//   strictly within it. Cops are never targeted; ties keep the map's unit order.
// - The aim is the first LookAtConstraint in the cannon's hierarchy: its two source weights
//   cross-fade linearly over 2 s, the new target's second child taking the source whose weight
//   rises. A target with fewer than two children, or a cannon without constraint, is logged once
//   and the aim is left alone.
class CannonBehaviour : public KXBehaviour {
public:
    // Seconds between two searches, between two balls, and of a cross-fade.
    static constexpr float PERIOD = 2.f;

    // Speed given to a ball, units per second.
    float shootingForce = 30.f;
    // Seconds from the start of the run to the first search.
    float timeToBegin = 3.f;
    // The range.
    float minDistanceToReact = 20.f;
    // The barrel's breech and muzzle.
    engine::Ref<engine::Transform> cannonSpot;
    engine::Ref<engine::Transform> shootingSpot;
    // Aimed at before any target.
    engine::Ref<engine::Transform> initialTarget;

    // The current target.
    Unit* target() const;
    // The aim constraint found at start.
    engine::LookAtConstraint* lookAt() const;

    // Game::onStateChanged: on Playing resets the aim and starts the searches.
    void Launch(Game::States newState);
    // Aims at initialTarget only.
    void ResetLookAt();
    // The target is alive and within range.
    bool HasValidTarget() const;
    // Keeps or replaces the target (the repeating call "FindTarget").
    void FindTarget();
    // Cross-fades the aim onto the target.
    void BlendTarget();
    // Fires a ball (the repeating call "Shoot").
    void Shoot();

    void Start() override;
    void OnDestroy() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    void ReportOnce(bool& reported, const std::string& what) const;

    bool _changeTarget = false;
    engine::Ref<Unit> _target;
    engine::Ref<engine::LookAtConstraint> _lookAt;
    std::array<engine::Tween, 2> _blendTween;
    engine::Ref<Game> _subscribedTo;
    engine::HandlerId _handler = 0;
    bool _reportedNoConstraint = false;
    bool _reportedChildren = false;
};

} // namespace Karvex
