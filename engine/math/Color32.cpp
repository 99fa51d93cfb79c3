/*
 * Blends and prints byte colours.
 */
#include "engine/math/Color32.h"

#include <ostream>

namespace engine {

Color32 Color32::Lerp(Color32 x, Color32 y, float t) {
    t = Mathf::Clamp01(t);
    // The subtraction is done in int, so falling channels work too. The cast truncates: 0 to 255
    // at 0.5 is 127.5 and becomes 127.
    auto mix = [t](uint8_t p, uint8_t q) {
        return static_cast<uint8_t>(static_cast<float>(p) + static_cast<float>(q - p) * t);
    };
    return {mix(x.r, y.r), mix(x.g, y.g), mix(x.b, y.b), mix(x.a, y.a)};
}

std::ostream& operator<<(std::ostream& os, const Color32& c) {
    // Without the int casts the bytes would print as characters.
    return os << "RGBA(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ')';
}

} // namespace engine
