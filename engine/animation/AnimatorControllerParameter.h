#pragma once

#include "engine/animation/AnimatorControllerParameterType.h"

#include <string>

namespace engine {

// A parameter declared by a controller, with its default value.
struct AnimatorControllerParameter {
    // Name the game addresses it by.
    std::string name;
    // Float, Int, Bool or Trigger.
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    // Default of a Float.
    float defaultFloat = 0.f;
    // Default of an Int.
    int defaultInt = 0;
    // Default of a Bool (triggers always start unset).
    bool defaultBool = false;
    // Animator::StringToHash(name), filled in by the animator.
    int nameHash = 0;
};

} // namespace engine
