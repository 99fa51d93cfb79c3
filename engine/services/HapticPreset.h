#pragma once

#include <string_view>

namespace engine {

// The preset patterns a phone's haptics library offers.
enum class HapticPreset {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
};

// The preset's name ("LightImpact").
std::string_view ToString(HapticPreset preset);

} // namespace engine
