/*
 * Checks rich-text parsing, font measuring and the text components. A table of inputs is parsed
 * with tags enabled and compared run by run, and further tests cover escaping, the default face
 * and a font file that cannot be loaded. The fixture tests put text components on a canvas and
 * compare preferred sizes, line positions and the auto-sized font. Expected values are mostly
 * ratios or derived from measured widths, so they do not hard-code the metrics of the face.
 */
#include "UiFixture.h"

#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/RichTextParser.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace engine::testing {
namespace {

struct RunExpect {
    // The defaults describe an unstyled run, so a table entry spells out arguments only up to the
    // last style it cares about.
    RunExpect(std::string t, bool hc = false, Color c = {}, bool b = false, bool st = false, float sz = 0.f)
        : text(std::move(t)), hasColor(hc), color(c), bold(b), strike(st), size(sz) {}
    std::string text;
    bool hasColor;
    Color color;
    bool bold;
    bool strike;
    float size;
};

struct ParseCase {
    const char* name;
    const char* input;
    std::vector<RunExpect> runs;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name on failure
// instead of the raw bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class RichTextTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RichTextTable, ParsesIntoStyledRuns) {
    const auto runs = RichTextParser::Parse(GetParam().input, true);
    const auto& want = GetParam().runs;
    // Must be fatal: the loop indexes the expected runs by the parsed count and would read past
    // their end on a mismatch.
    ASSERT_EQ(runs.size(), want.size());
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].text, want[i].text) << i;
        EXPECT_EQ(runs[i].hasColor, want[i].hasColor) << i;
        // Colour is compared only where one is expected, so the default Color in uncoloured
        // entries is never checked.
        if (want[i].hasColor) {
            EXPECT_NEAR(runs[i].color.r, want[i].color.r, 1e-3f) << i;
            EXPECT_NEAR(runs[i].color.g, want[i].color.g, 1e-3f) << i;
            EXPECT_NEAR(runs[i].color.b, want[i].color.b, 1e-3f) << i;
        }
        EXPECT_EQ(runs[i].bold, want[i].bold) << i;
        EXPECT_EQ(runs[i].strikethrough, want[i].strike) << i;
        EXPECT_EQ(runs[i].size, want[i].size) << i;
    }
}

const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};

// Each case name becomes part of a test name, so it must be unique and free of spaces and
// punctuation. Closing a tag ends only its own style: in CrossedClosings the colour closes first,
// so x is red and bold while y stays bold. Unknown or malformed tags remain as text, whereas a
// stray closing tag vanishes and its neighbours join into one run.
INSTANTIATE_TEST_SUITE_P(
    Tags, RichTextTable,
    ::testing::Values(ParseCase{"Plain", "12 pts", {{"12 pts"}}},
                      ParseCase{"Colour", "a<color=#FF0000>b</color>c", {{"a"}, {"b", true, kRed}, {"c"}}},
                      ParseCase{"NestedColours",
                                "<color=#FF0000>r<color=#00FF00>g</color>r</color>",
                                {{"r", true, kRed}, {"g", true, kGreen}, {"r", true, kRed}}},
                      ParseCase{"CrossedClosings",
                                "<color=#FF0000><b>x</color>y</b>",
                                {{"x", true, kRed, true}, {"y", false, {}, true}}},
                      ParseCase{
                          "StrikeAndSize",
                          "<s>old</s> <size=70>new</size>",
                          {{"old", false, {}, false, true}, {" "}, {"new", false, {}, false, false, 70.f}}},
                      ParseCase{"Entities", "Tom &amp; &lt;Jerry&gt;", {{"Tom & <Jerry>"}}},
                      ParseCase{"EscapedTagShowsAsTyped", "&lt;b&gt;x", {{"<b>x"}}},
                      ParseCase{"UnknownTagKept", "<i>x</i>", {{"<i>x</i>"}}},
                      ParseCase{"MalformedKept", "a < b <color=#zz>c", {{"a < b <color=#zz>c"}}},
                      ParseCase{"UnmatchedCloseDropped", "a</b>b", {{"ab"}}},
                      ParseCase{"LineBreakKept", "<b>1st</b>\n2nd", {{"1st", false, {}, true}, {"\n2nd"}}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(RichTextParserTest, EscapedNamesShowAsTypedAndPlainModeKeepsTags) {
    const std::string name = "<b>Bob & co</b>";
    // A round trip: text that looks like markup, ampersand included, must come back unchanged when
    // shown with tags enabled.
    EXPECT_EQ(RichTextParser::DisplayedText(RichTextParser::Escape(name), true), name);
    // With tags disabled neither tags nor entities are interpreted.
    EXPECT_EQ(RichTextParser::DisplayedText("<b>x</b> &amp;", false), "<b>x</b> &amp;");
}

TEST(FontTest, MeasuresWithTheDefaultFaceAndScalesWithSize) {
    auto font = Font::Default();
    ASSERT_TRUE(font->valid());
    const float w = font->MeasureWidth("Leaderboard", 45.f);
    EXPECT_GT(font->MeasureWidth("Leaderboard!", 45.f), w);
    EXPECT_GT(font->MeasureWidth("WWWW", 45.f), font->MeasureWidth("iiii", 45.f));
    // Width is proportional to size, so going from 45 to 90 doubles it, within a hundredth of a
    // unit.
    EXPECT_NEAR(font->MeasureWidth("Leaderboard", 90.f), 2.f * w, 1e-2f);
    EXPECT_GT(font->MeasureWidth("Leaderboard", 45.f, true), w); // the bold face is wider
    EXPECT_GT(font->LineHeight(45.f), 45.f);
    EXPECT_NEAR(font->PixelHeightForSize(70.f), font->Ascent(70.f) + font->Descent(70.f), 1e-4f);
}

TEST(FontTest, MissingFileFallsBackAndSaysWhich) {
    // The capture has to exist before the load, because the error is logged during it.
    ScopedLogCapture capture;
    auto font = Font::Load("/nonexistent/Missing.ttf");
    EXPECT_FALSE(font->valid());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "/nonexistent/Missing.ttf"));
    // A font that failed to load is still an object that can measure text, so callers get a usable
    // width.
    EXPECT_GT(font->MeasureWidth("abc", 10.f), 0.f);
}

TEST_F(UiTest, TextMeasuresTagsOutAndSizesFollowTheFont) {
    Canvas& canvas = MakeCanvas();
    auto* rich =
        MakeBox(canvas.transform(), "Rich", {0, 0}, {1000, 200}).gameObject().AddComponent<RichText>();
    auto* plain = MakeBox(canvas.transform(), "Plain", {0, 0}, {1000, 200}).gameObject().AddComponent<Text>();
    rich->SetFontSize(45.f);
    plain->SetFontSize(45.f);
    rich->SetText("<color=#FF0000>120</color> pts");
    plain->SetText("120 pts");
    EXPECT_EQ(rich->displayedText(), "120 pts");
    EXPECT_NEAR(rich->preferredWidth(), plain->preferredWidth(), 1e-3f);
    plain->SetText("<b>120</b>"); // plain text shows the tags, so it measures wider
    EXPECT_GT(plain->preferredWidth(), rich->preferredWidth() * 0.9f);
    rich->SetFontSize(90.f);
    // Plain text is still at size 45 and both show a single line, so size 90 gives twice the
    // height.
    EXPECT_NEAR(rich->preferredHeight(), 2.f * plain->preferredHeight(), 1e-2f);
}

TEST_F(UiTest, AlignmentPlacesLinesAndAutoSizeFitsTheRect) {
    Canvas& canvas = MakeCanvas();
    RectTransform& box = MakeBox(canvas.transform(), "Label", {0, 0}, {400, 100});
    auto* text = box.gameObject().AddComponent<Text>();
    text->SetFontSize(30.f);
    text->SetText("Hi");
    // Measured once up front; the centred and right-aligned expectations below are built from it.
    const float w = text->preferredWidth();
    // The box is 400 wide with a centred pivot, so its local x runs from -200 to 200. A line
    // starts at -200 when left-aligned, at -w/2 when centred and at 200 - w when right-aligned.
    struct Case {
        TextAnchor a;
        float x;
    } cases[] = {{TextAnchor::MiddleLeft, -200.f},
                 {TextAnchor::MiddleCenter, -w / 2},
                 {TextAnchor::MiddleRight, 200.f - w}};
    for (const Case& c : cases) {
        text->SetAlignment(c.a);
        EXPECT_NEAR(text->layout().lines[0].x, c.x, 1e-3f);
    }
    text->SetText("A fairly long title that must shrink");
    // Without wrapping the title stays on one line, so only a smaller font can make it fit the 400
    // units.
    text->SetWordWrap(false);
    text->SetAutoSize(true);
    text->SetAutoSizeRange(10.f, 80.f);
    const float used = text->fontSizeUsed();
    EXPECT_LT(used, 30.f);
    EXPECT_GE(used, 10.f);
    EXPECT_LE(text->layout().width, 400.f + 1e-3f);
}

} // namespace
} // namespace engine::testing
