/*
 * Checks colour conversions with tables of known values and with round trips: HSV to RGB, float
 * Color to byte Color32, and HTML-style text to colour. Float results are mostly compared within a
 * tolerance, while byte colours must match exactly. Each test builds its own inputs, so they can
 * run in any order.
 */
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/ColorUtility.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// The tolerance is absolute and applies to each channel separately, alpha included.
void ExpectColorNear(Color actual, Color expected, float tol = 1e-3f) {
    EXPECT_NEAR(actual.r, expected.r, tol) << actual << " vs " << expected;
    EXPECT_NEAR(actual.g, expected.g, tol) << actual << " vs " << expected;
    EXPECT_NEAR(actual.b, expected.b, tol) << actual << " vs " << expected;
    EXPECT_NEAR(actual.a, expected.a, tol) << actual << " vs " << expected;
}

TEST(ColorHsv, KnownValues) {
    struct Case {
        Color rgb;
        float h, s, v;
    };
    // Hue is a fraction of the full circle, so orange at 30 degrees is 1/12. Greys and black have
    // no hue and must report 0. For (0.2, 0.4, 0.4), saturation is (0.4 - 0.2) / 0.4 = 0.5.
    const Case cases[] = {
        {{1, 0, 0}, 0.f, 1.f, 1.f},           {{0, 1, 0}, 1.f / 3.f, 1.f, 1.f},
        {{0, 0, 1}, 2.f / 3.f, 1.f, 1.f},     {{1, 0, 1}, 5.f / 6.f, 1.f, 1.f},
        {{0.5f, 0.5f, 0.5f}, 0.f, 0.f, 0.5f}, {{0, 0, 0}, 0.f, 0.f, 0.f},
        {{1, 0.5f, 0}, 1.f / 12.f, 1.f, 1.f}, {{0.2f, 0.4f, 0.4f}, 0.5f, 0.5f, 0.4f},
    };
    for (const auto& c : cases) {
        // Starting at -1, which no row expects, exposes an output that was not written.
        float h = -1, s = -1, v = -1;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f) << c.rgb;
        EXPECT_NEAR(s, c.s, 1e-5f) << c.rgb;
        EXPECT_NEAR(v, c.v, 1e-5f) << c.rgb;
        ExpectColorNear(Color::HSVToRGB(c.h, c.s, c.v), c.rgb);
    }
}

TEST(ColorHsv, RoundTripsAcrossTheWheel) {
    for (int i = 0; i <= 24; ++i) {
        // Saturation and value stay above zero because a grey or black result would lose the hue
        // being compared.
        for (float s : {0.1f, 0.6f, 1.f}) {
            for (float v : {0.25f, 1.f}) {
                float h = i / 24.f;
                Color c = Color::HSVToRGB(h, s, v);
                float h2, s2, v2;
                Color::RGBToHSV(c, h2, s2, v2);
                // Hue 1 is the same red as hue 0, so i = 24 may come back as 0; comparing as
                // angles accepts that.
                EXPECT_NEAR(Mathf::DeltaAngle(h2 * 360.f, h * 360.f), 0.f, 1e-2f)
                    << h << ' ' << s << ' ' << v;
                EXPECT_NEAR(s2, s, 1e-5f);
                EXPECT_NEAR(v2, v, 1e-5f);
            }
        }
    }
    // Hue wraps; out-of-range values clamp only when hdr is off.
    ExpectColorNear(Color::HSVToRGB(1.25f, 1, 1), Color::HSVToRGB(0.25f, 1, 1));
    // With zero saturation, red equals the value passed in, so it shows directly whether 2 was
    // clamped.
    EXPECT_FLOAT_EQ(Color::HSVToRGB(0, 0, 2.f).r, 2.f);
    EXPECT_FLOAT_EQ(Color::HSVToRGB(0, 0, 2.f, false).r, 1.f);
}

TEST(ColorConversion, Color32RoundsAndClamps) {
    Color32 c = Color(1.f, 0.f, 0.5f, 2.f);
    EXPECT_EQ(c, Color32(255, 0, 128, 255)); // 127.5 rounds to even 128
    Color32 low = Color(-1.f, 0.2f, 1.f / 255.f * 3.f, 0.f);
    EXPECT_EQ(low, Color32(0, 51, 3, 0));
    Color back = Color32(255, 51, 0, 102);
    ExpectColorNear(back, {1.f, 0.2f, 0.f, 0.4f}, 1e-6f);
    // Lerp drops the fraction, unlike the conversion above: alpha 127.5 becomes 127, not 128.
    EXPECT_EQ(Color32::Lerp({0, 0, 0, 0}, {200, 100, 50, 255}, 0.5f), Color32(100, 50, 25, 127));
}

TEST(ColorParse, AcceptsHexAndNames) {
    struct Case {
        const char* text;
        Color32 expected;
    };
    // Short forms double each digit, so F80 reads as FF8800 and 8 becomes 0x88 = 136. Names match
    // in any letter case.
    const Case cases[] = {
        {"#FF0000", {255, 0, 0, 255}},  {"#00ff80", {0, 255, 128, 255}}, {"#11223344", {17, 34, 51, 68}},
        {"#F80", {255, 136, 0, 255}},   {"#F808", {255, 136, 0, 136}},   {"red", {255, 0, 0, 255}},
        {"Orange", {255, 165, 0, 255}}, {"darkblue", {0, 0, 160, 255}},  {"lightblue", {173, 216, 230, 255}},
        {"grey", {128, 128, 128, 255}}, {"teal", {0, 128, 128, 255}},    {"MAGENTA", {255, 0, 255, 255}},
        {"brown", {165, 42, 42, 255}},  {"olive", {128, 128, 0, 255}},   {"silver", {192, 192, 192, 255}},
    };
    for (const auto& c : cases) {
        Color out;
        ASSERT_TRUE(ColorUtility::TryParseHtmlString(c.text, out)) << c.text;
        EXPECT_EQ(Color32(out), c.expected) << c.text;
    }
}

TEST(ColorParse, RejectsBadTextAndLeavesColourAlone) {
    // "#ff 000" and "#-10000" have six characters after the hash, so a length check alone would
    // let them through. "gray" fails although "grey" is accepted.
    const char* bad[] = {"",       "#",    "#12",  "#12345", "#1234567", "#123456789", "#GG0000",
                         "FF0000", "reds", "gray", " red",   "#ff 000",  "#-10000"};
    for (const char* text : bad) {
        // Four different non-default values reveal a failed parse that overwrites or resets the
        // output.
        Color out{0.1f, 0.2f, 0.3f, 0.4f};
        EXPECT_FALSE(ColorUtility::TryParseHtmlString(text, out)) << '"' << text << '"';
        EXPECT_EQ(out, Color(0.1f, 0.2f, 0.3f, 0.4f)) << '"' << text << '"';
    }
}

TEST(ColorParse, HtmlStringsRoundTrip) {
    Color c = Color32(18, 171, 255, 64);
    EXPECT_EQ(ColorUtility::ToHtmlStringRGB(c), "12ABFF");
    EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(c), "12ABFF40");
    Color parsed;
    // The formatter leaves out the leading hash that the parser requires for hex.
    ASSERT_TRUE(ColorUtility::TryParseHtmlString("#" + ColorUtility::ToHtmlStringRGBA(c), parsed));
    EXPECT_EQ(Color32(parsed), Color32(c));
}

TEST(ColorBasics, DefaultsAndLerp) {
    EXPECT_EQ(Color(0.2f, 0.3f, 0.4f).a, 1.f);
    // A factor of 2 must clamp to 1; extrapolating would give channels of 2.
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 2.f), Color::White());
    ExpectColorNear(Color::Lerp(Color::Clear(), Color::White(), 0.5f), {0.5f, 0.5f, 0.5f, 0.5f});
    // Multiplication works per channel, so red's zero green and blue stay zero.
    ExpectColorNear(Color::Red() * Color::Gray(), {0.5f, 0, 0, 1});
}

} // namespace
} // namespace engine
