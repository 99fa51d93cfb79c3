#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace engine {

// One stored preference: a 32-bit int, a 32-bit float or UTF-8 text. The alternative is the type
// the key was last written with; reads of another type give the caller's default.
using PrefValue = std::variant<int32_t, float, std::string>;

} // namespace engine
