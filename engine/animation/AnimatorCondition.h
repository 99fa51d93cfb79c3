#pragma once

#include <string>

namespace engine {

// Test a condition applies to its parameter.
enum class AnimatorConditionMode {
    If,       // bool true or trigger set
    IfNot,    // bool false
    Greater,  // float or int above threshold
    Less,     // float or int below threshold
    Equals,   // int equal to threshold
    NotEqual, // int different from threshold
};

// One condition of a transition; all conditions of a transition must hold.
struct AnimatorCondition {
    // What is tested.
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    // Name of the parameter tested.
    std::string parameter;
    // Value compared against (numeric modes).
    float threshold = 0.f;
};

} // namespace engine
