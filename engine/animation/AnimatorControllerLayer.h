#pragma once

#include "engine/animation/AnimatorState.h"
#include "engine/animation/AnimatorStateTransition.h"

#include <string>
#include <vector>

namespace engine {

// One layer of a controller: its own state machine and a blend weight.
struct AnimatorControllerLayer {
    // Name; full state paths are "<layer name>.<state name>".
    std::string name;
    // Weight at start (the base layer always weighs 1).
    float defaultWeight = 1.f;
    // The states.
    std::vector<AnimatorState> states;
    // State entered at start (empty: the first state).
    std::string defaultState;
    // Transitions tested from whatever state is playing, before the state's own.
    std::vector<AnimatorStateTransition> anyStateTransitions;
};

} // namespace engine
