/*
 * Converts between RGB and HSV and prints colours. Both conversions split the hue circle into six
 * sectors, with hue scaled to 0..1.
 */
#include "engine/math/Color.h"

#include <ostream>

namespace engine {

void Color::RGBToHSV(Color rgb, float& h, float& s, float& v) {
    float mx = Mathf::Max(Mathf::Max(rgb.r, rgb.g), rgb.b);
    float mn = Mathf::Min(Mathf::Min(rgb.r, rgb.g), rgb.b);
    float delta = mx - mn;
    v = mx;
    s = mx > 0.f ? delta / mx : 0.f;
    // Greys have no hue, and returning here also avoids dividing by zero below.
    if (delta <= 0.f) {
        h = 0.f;
        return;
    }
    float hue;
    if (mx == rgb.r)
        hue = (rgb.g - rgb.b) / delta;
    else if (mx == rgb.g)
        hue = 2.f + (rgb.b - rgb.r) / delta;
    else
        hue = 4.f + (rgb.r - rgb.g) / delta;
    // The red branch can go negative: (1, 0, 0.5) gives -0.5 / 6 = -0.083, which wraps to about
    // 0.917.
    hue /= 6.f;
    if (hue < 0.f)
        hue += 1.f;
    h = hue;
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
    Color c{v, v, v, 1.f};
    if (s > 0.f) {
        float h6 = Mathf::Repeat(h, 1.f) * 6.f;
        // The clamp keeps the sector within the switch even if h6 comes out as exactly 6.
        int sector = Mathf::Clamp(Mathf::FloorToInt(h6), 0, 5);
        float f = h6 - static_cast<float>(sector);
        // For hue 1/12 at full saturation and value, h6 is 0.5, so sector 0 has p = 0 and t = 0.5,
        // giving (1, 0.5, 0).
        float p = v * (1.f - s);
        float q = v * (1.f - s * f);
        float t = v * (1.f - s * (1.f - f));
        switch (sector) {
        case 0:
            c = {v, t, p, 1.f};
            break;
        case 1:
            c = {q, v, p, 1.f};
            break;
        case 2:
            c = {p, v, t, 1.f};
            break;
        case 3:
            c = {p, q, v, 1.f};
            break;
        case 4:
            c = {t, p, v, 1.f};
            break;
        default:
            c = {v, p, q, 1.f};
            break;
        }
    }
    if (!hdr) {
        c.r = Mathf::Clamp01(c.r);
        c.g = Mathf::Clamp01(c.g);
        c.b = Mathf::Clamp01(c.b);
    }
    return c;
}

std::ostream& operator<<(std::ostream& os, const Color& c) {
    return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}

} // namespace engine
