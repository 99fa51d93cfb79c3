#pragma once

#include "engine/animation/AnimatorCondition.h"

#include <string>
#include <vector>

namespace engine {

// A way out of a state (or out of any state) into a destination state.
struct AnimatorStateTransition {
    // Name of the destination state in the same layer.
    std::string destinationState;
    // All must hold for the transition to start; triggers tested here are consumed when it starts.
    std::vector<AnimatorCondition> conditions;
    // When set, the transition waits until the source state reaches exitTime.
    bool hasExitTime = false;
    // Normalised time of the source state; below 1 on a looping state it opens on every loop.
    float exitTime = 1.f;
    // Cross-fade length: seconds when hasFixedDuration, else a fraction of the source state's length.
    float duration = 0.f;
    bool hasFixedDuration = true;
    // Normalised time the destination starts at.
    float offset = 0.f;
    // Any-state transitions only: whether it may restart the state it leads to.
    bool canTransitionToSelf = true;
};

} // namespace engine
