#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// A registered enum: its value names, used by JSON (name or number) and the inspector.
// Flag enums also accept "A|B" or ["A", "B"] and any combination of their bits.
struct EnumInfo {
    // Registered name ("LevelStatus").
    std::string name;
    // True for bit-flag enums.
    bool flags = false;
    // Names and values in declaration order.
    std::vector<std::pair<std::string, int64_t>> values;

    // The value named `name`, if any (exact, case-sensitive).
    std::optional<int64_t> Find(std::string_view valueName) const;
    // True when `value` is a declared value (for flags: a combination of declared bits).
    bool IsValid(int64_t value) const;
    // The name of `value` ("A|B" for flag combinations), or its decimal text when it has none.
    std::string NameOf(int64_t value) const;
};

} // namespace engine
