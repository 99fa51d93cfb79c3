#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace Karvex {

class AIController;
class Unit;

// A racer's tournament protection that absorbed a police hit: who, hit by what, and where.
struct TournamentProtectionBreakContext {
    // The protected racer.
    engine::Ref<AIController> Rioter;
    // The racer's unit.
    engine::Ref<Unit> Victim;
    // What hit it.
    engine::Ref<engine::Transform> Attacker;
    // Where the shield broke.
    engine::Vector3 ImpactPoint = engine::Vector3::Zero();
};

} // namespace Karvex
