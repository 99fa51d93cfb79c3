#pragma once

#include <string>
#include <string_view>

namespace engine {

// What a layer plays: a snapshot taken by Animator::GetCurrentAnimatorStateInfo / GetNext...
struct AnimatorStateInfo {
    // Animator::StringToHash of "<layer>.<state>".
    int fullPathHash = 0;
    // Animator::StringToHash of the state's name.
    int shortNameHash = 0;
    // Animator::StringToHash of the state's tag.
    int tagHash = 0;
    // Time in clip lengths since the state began; the integer part counts loops.
    float normalizedTime = 0.f;
    // Clip length in seconds.
    float length = 0.f;
    // The state's speed (before the animator's speed and the speed parameter).
    float speed = 1.f;
    // The state's speed multiplied by its speed parameter.
    float speedMultiplier = 1.f;
    // Whether the clip loops.
    bool loop = false;
    // False when the layer plays nothing (no such layer, no states, or no next state).
    bool valid = false;
    // The state's name and layer name, for messages and IsName.
    std::string name;
    std::string layerName;
    std::string tagName;

    // True for the state's own name or its full path ("Base Layer.Idle").
    bool IsName(std::string_view stateName) const;
    // True when the state's tag is `tag`.
    bool IsTag(std::string_view tag) const;
};

} // namespace engine
