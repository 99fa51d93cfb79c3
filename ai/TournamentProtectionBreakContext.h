#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace Karvex {

class AIController;
class Unit;

// A tournament protection that absorbed a police hit: who was protected, who hit, and where.
struct TournamentProtectionBreakContext {
    engine::Ref<AIController> Rioter;
    engine::Ref<Unit> Victim;
    engine::Ref<Unit> Attacker;
    engine::Vector3 ImpactPoint;
};

} // namespace Karvex
