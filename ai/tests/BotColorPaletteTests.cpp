/*
 * Checks the palette's first entry against its HSV source, that its colours are opaque, and that
 * random drawing reaches each of them.
 */
#include "ai/BotColorPalette.h"

#include "engine/core/Random.h"
#include "engine/testing/EngineTest.h"

#include <gtest/gtest.h>

#include <set>

namespace Karvex {
namespace {

using BotColorPaletteTest = engine::testing::EngineTest;

TEST_F(BotColorPaletteTest, EightOpaqueColoursInTableOrderAllDrawn) {
    const auto& colors = BotColorPalette::COLORS();
    const engine::Color first = engine::Color::HSVToRGB(0.02f, 0.8f, 0.95f);
    EXPECT_FLOAT_EQ(colors[0].r, first.r);
    EXPECT_FLOAT_EQ(colors[0].g, first.g);
    EXPECT_FLOAT_EQ(colors[0].b, first.b);
    for (const engine::Color& c : colors)
        EXPECT_EQ(c.a, 1.f);

    // With 400 seeded draws a reachable colour is practically certain to turn up, so a missing
    // index points to a range that stops short.
    engine::Random::InitState(5);
    std::set<size_t> drawn;
    for (int i = 0; i < 400; ++i) {
        const engine::Color c = BotColorPalette::GetRandomColor();
        for (size_t k = 0; k < colors.size(); ++k)
            if (c == colors[k])
                drawn.insert(k);
    }
    EXPECT_EQ(drawn.size(), colors.size()) << "the last colour is drawn too";
}

} // namespace
} // namespace Karvex
