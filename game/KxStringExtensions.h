#pragma once

#include "engine/math/Color.h"

#include <optional>
#include <string>
#include <string_view>

// The maker's helpers on strings (ASCII letters; other bytes pass through).
struct KxStringExtensions {
    // The colour of an HTML colour text ("#RRGGBB", "#RGBA", "red"...), transparent black when it
    // does not parse.
    static engine::Color ToColor(std::string_view text);
    // The first character upper-cased.
    static std::string ToCapitalize(std::string_view text);
    // A space between each lower-case letter and a following upper-case one ("RedLight" -> "Red Light").
    static std::string AddSpacesToSentence(std::string_view text);
    // "Red light go" -> "redLightGo" (spaces added first, words capitalised and joined).
    static std::string ToCamelCase(std::string_view text);
    // "NoTrap" -> "No trap".
    static std::string EnumToString(std::string_view text);
    // Reads a whole number as the invariant culture does: optional sign and spaces, digits with
    // "," thousands separators; none when the text is not one.
    static std::optional<long long> TryParseInteger(std::string_view text);
};
