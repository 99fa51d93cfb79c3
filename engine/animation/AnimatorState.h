#pragma once

#include "engine/animation/AnimationEvent.h"
#include "engine/animation/AnimatorStateTransition.h"

#include <string>
#include <vector>

namespace engine {

// A state of a layer: a stand-in clip (its length and loop flag), a speed and its transitions.
struct AnimatorState {
    // Name, unique in its layer.
    std::string name;
    // Optional tag (AnimatorStateInfo::IsTag).
    std::string tag;
    // Length of the clip in seconds (> 0).
    float length = 1.f;
    // Playback speed multiplier.
    float speed = 1.f;
    // Name of a Float parameter multiplying the speed (empty for none).
    std::string speedParameter;
    // Whether the clip loops (its normalised time keeps growing either way).
    bool loop = true;
    // Transitions out of this state, tested in order.
    std::vector<AnimatorStateTransition> transitions;
    // Events raised as the clip passes their times.
    std::vector<AnimationEvent> events;
};

} // namespace engine
