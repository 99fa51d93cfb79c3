/*
 * Converts text between display forms and parses colours and whole numbers. The case helpers build
 * on each other: AddSpacesToSentence finds the word borders, then ToCamelCase and EnumToString
 * recase the result. Failed parsing is reported by the return value.
 */
#include "game/KxStringExtensions.h"

#include "engine/math/ColorUtility.h"

#include <cctype>
#include <limits>
#include <regex>
#include <sstream>

namespace {
// The cast to unsigned char is needed because toupper and tolower are undefined for negative char
// values.
char Upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}
char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}
} // namespace

engine::Color KxStringExtensions::ToColor(std::string_view text) {
    engine::Color c;
    if (engine::ColorUtility::TryParseHtmlString(text, c))
        return c;
    return {0.f, 0.f, 0.f, 0.f};
}

std::string KxStringExtensions::ToCapitalize(std::string_view text) {
    std::string s(text);
    if (!s.empty())
        s[0] = Upper(s[0]);
    return s;
}

std::string KxStringExtensions::AddSpacesToSentence(std::string_view text) {
    // Only a lower-case letter followed by an upper-case one is a border, so a run of capitals
    // stays whole: "HTMLText" is unchanged.
    static const std::regex pattern("([a-z])([A-Z])");
    return std::regex_replace(std::string(text), pattern, "$1 $2");
}

std::string KxStringExtensions::ToCamelCase(std::string_view text) {
    std::istringstream words(AddSpacesToSentence(text));
    std::string word, out;
    // Splitting at single spaces keeps empty words, which add nothing once joined.
    while (std::getline(words, word, ' '))
        out += ToCapitalize(word);
    // Only the first letter is lowered; the others keep their case, so "RED light" gives
    // "rEDLight".
    if (!out.empty())
        out[0] = Lower(out[0]);
    return out;
}

std::string KxStringExtensions::EnumToString(std::string_view text) {
    // Splitting must come before lower-casing, since the capitals are what mark the borders.
    std::string s = AddSpacesToSentence(text);
    for (char& c : s)
        c = Lower(c);
    return ToCapitalize(s);
}

std::optional<long long> KxStringExtensions::TryParseInteger(std::string_view text) {
    size_t i = 0;
    const auto skipSpaces = [&] {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
    };
    skipSpaces();
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    // A separator may not lead.
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i])))
        return std::nullopt;
    unsigned long long value = 0;
    // This is the magnitude of the smallest long long, one more than the largest positive value;
    // the final check refuses it without a minus sign.
    const unsigned long long limit =
        static_cast<unsigned long long>(std::numeric_limits<long long>::max()) + 1;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        // Once a digit has been read, commas are skipped wherever they stand: "1,2,,3" reads as
        // 123.
        if (c == ',')
            continue;
        if (!std::isdigit(static_cast<unsigned char>(c)))
            break;
        value = value * 10 + static_cast<unsigned long long>(c - '0');
        if (value > limit)
            return std::nullopt;
    }
    // Only spaces may follow the digits, so "12 3" stops at the 3 and gives none.
    skipSpaces();
    if (i != text.size() || (!negative && value == limit))
        return std::nullopt;
    return negative ? static_cast<long long>(0ull - value) : static_cast<long long>(value);
}
