#pragma once

#include <string>

// The maker's helpers on floats.
struct KxFloatExtensions {
    // Whole seconds as "mm:ss" (truncated: 125.7 gives "02:05"); minutes grow past two digits.
    static std::string ToStringTime(float seconds);
};
