#pragma once

#include <cstdint>

namespace Karvex {

// The state of a customization item button.
enum class CustomizableButtonState : int32_t { locked = 0, unlocked = 1, selected = 2 };

} // namespace Karvex
