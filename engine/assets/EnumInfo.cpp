/*
 * Translates between enum values and their names by linear search in declaration order, so the
 * first match wins when values repeat.
 */
#include "engine/assets/EnumInfo.h"

namespace engine {

std::optional<int64_t> EnumInfo::Find(std::string_view valueName) const {
    for (const auto& [n, v] : values)
        if (n == valueName)
            return v;
    return std::nullopt;
}

bool EnumInfo::IsValid(int64_t value) const {
    if (!flags) {
        for (const auto& entry : values)
            if (entry.second == value)
                return true;
        return false;
    }
    // With bits 1 and 2 declared, 3 passes and 4 fails; 0 passes even when undeclared.
    int64_t all = 0;
    for (const auto& entry : values)
        all |= entry.second;
    return (value & ~all) == 0;
}

std::string EnumInfo::NameOf(int64_t value) const {
    for (const auto& [n, v] : values)
        if (v == value)
            return n;
    // Exact names were tried first. Overlapping entries are all listed: A=1, B=2, AB=3, C=4 turns
    // 7 into "A|B|AB|C".
    if (flags && value != 0 && IsValid(value)) {
        std::string out;
        for (const auto& [n, v] : values)
            if (v != 0 && (value & v) == v) {
                if (!out.empty())
                    out += '|';
                out += n;
            }
        return out;
    }
    return std::to_string(value);
}

} // namespace engine
