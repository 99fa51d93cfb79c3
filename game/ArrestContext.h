#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace Karvex {

class Unit;

// One counted arrest of a cop round, handed to KillCounter::OnArrested's subscribers.
struct ArrestContext {
    // Rioters resolved after and before this arrest.
    int ArrestCountAfter = 0;
    int ArrestCountBefore = 0;
    // The arresting object passed by the caller (may be none).
    engine::Ref<engine::Transform> Attacker;
    // Where the arrest happened.
    engine::Vector3 ImpactPoint;
    // This arrest resolved the last rioter.
    bool IsLastArrest = false;
    // Arrest progress (0..1) after and before it.
    float ProgressAfter = 0.f;
    float ProgressBefore = 0.f;
    // The arrested rioter.
    engine::Ref<Unit> Victim;

    ArrestContext() = default;
    ArrestContext(Unit* victim, engine::Transform* attacker, engine::Vector3 impactPoint, int countBefore,
                  int countAfter, float progressBefore, float progressAfter, bool isLastArrest);
};

} // namespace Karvex
