/*
 * Turns colour text into a Color and back, going through Color32 both ways so that channels are
 * whole bytes. Parsing treats text without a leading '#' as a colour name, and otherwise checks
 * every digit before it builds the channels. The output colour is written only on success.
 */
#include "engine/math/ColorUtility.h"

#include "engine/math/Color32.h"

#include <array>
#include <cctype>
#include <cstdint>

namespace engine {
namespace {

// The rgb value is packed as 0xRRGGBB, and the parser shifts it apart and adds full alpha.
struct NamedColor {
    std::string_view name;
    uint32_t rgb;
};

constexpr std::array<NamedColor, 22> kNamedColors{{
    {"red", 0xFF0000},       {"cyan", 0x00FFFF},    {"blue", 0x0000FF},   {"darkblue", 0x0000A0},
    {"lightblue", 0xADD8E6}, {"purple", 0x800080},  {"yellow", 0xFFFF00}, {"lime", 0x00FF00},
    {"fuchsia", 0xFF00FF},   {"white", 0xFFFFFF},   {"silver", 0xC0C0C0}, {"grey", 0x808080},
    {"black", 0x000000},     {"orange", 0xFFA500},  {"brown", 0xA52A2A},  {"maroon", 0x800000},
    {"green", 0x008000},     {"olive", 0x808000},   {"navy", 0x000080},   {"teal", 0x008080},
    {"aqua", 0x00FFFF},      {"magenta", 0xFF00FF},
}};

// Returns -1 for a character that is not a hex digit, which the parser uses to reject the text.
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    // The casts matter because std::tolower is undefined for negative values, which a plain char
    // can hold for non-ASCII text.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string Hex(uint8_t v) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return {kDigits[v >> 4], kDigits[v & 0xF]};
}

} // namespace

bool ColorUtility::TryParseHtmlString(std::string_view text, Color& color) {
    if (text.empty())
        return false;
    if (text[0] != '#') {
        for (const NamedColor& n : kNamedColors) {
            if (EqualsIgnoreCase(text, n.name)) {
                color = Color32(uint8_t(n.rgb >> 16), uint8_t(n.rgb >> 8), uint8_t(n.rgb), 255);
                return true;
            }
        }
        return false;
    }
    std::string_view hex = text.substr(1);
    std::array<int, 8> digits{};
    // This length check must come before the loop, which would otherwise write past the end of
    // digits.
    if (hex.size() > digits.size())
        return false;
    for (size_t i = 0; i < hex.size(); ++i) {
        digits[i] = HexValue(hex[i]);
        if (digits[i] < 0)
            return false;
    }
    // Alpha starts at 255, so the forms without an alpha digit come out opaque.
    uint8_t ch[4] = {0, 0, 0, 255};
    switch (hex.size()) {
    case 3:
    case 4: // one digit per channel, doubled: #F80 == #FF8800
        // Multiplying by 17 repeats the digit: 8 * 17 = 136 = 0x88, and F becomes 255.
        for (size_t i = 0; i < hex.size(); ++i)
            ch[i] = static_cast<uint8_t>(digits[i] * 17);
        break;
    case 6:
    case 8:
        for (size_t i = 0; i < hex.size() / 2; ++i)
            ch[i] = static_cast<uint8_t>(digits[2 * i] * 16 + digits[2 * i + 1]);
        break;
    // Lengths 0, 1, 2, 5 and 7 end up here even when all their digits are valid.
    default:
        return false;
    }
    color = Color32(ch[0], ch[1], ch[2], ch[3]);
    return true;
}

std::string ColorUtility::ToHtmlStringRGB(Color color) {
    // The conversion clamps each channel to 0..1 and rounds it to a byte, so values above 1 come
    // out as FF.
    Color32 c = color;
    return Hex(c.r) + Hex(c.g) + Hex(c.b);
}

std::string ColorUtility::ToHtmlStringRGBA(Color color) {
    Color32 c = color;
    return Hex(c.r) + Hex(c.g) + Hex(c.b) + Hex(c.a);
}

} // namespace engine
