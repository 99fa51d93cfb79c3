/*
 * Turns a fixed hue, saturation and value table into eight opaque colours on first use, then hands
 * out the shared table or a random entry from it.
 */
#include "ai/BotColorPalette.h"

#include "engine/core/Random.h"

namespace Karvex {

const std::array<engine::Color, 8>& BotColorPalette::COLORS() {
    // Built once, on the first call, and kept for the whole run, so the returned reference stays
    // valid.
    static const std::array<engine::Color, 8> colors = [] {
        const float hsv[8][3] = {{0.02f, 0.8f, 0.95f},  {0.08f, 0.82f, 0.96f}, {0.15f, 0.78f, 0.96f},
                                 {0.32f, 0.72f, 0.92f}, {0.48f, 0.72f, 0.92f}, {0.61f, 0.78f, 0.96f},
                                 {0.73f, 0.7f, 0.95f},  {0.88f, 0.72f, 0.96f}};
        std::array<engine::Color, 8> out{};
        for (size_t i = 0; i < out.size(); ++i) {
            out[i] = engine::Color::HSVToRGB(hsv[i][0], hsv[i][1], hsv[i][2]);
            out[i].a = 1.f;
        }
        return out;
    }();
    return colors;
}

engine::Color BotColorPalette::GetRandomColor() {
    const auto& colors = COLORS();
    return colors[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(colors.size())))];
}

} // namespace Karvex
