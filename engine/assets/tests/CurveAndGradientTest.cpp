/*
 * Checks that animation curves and colour gradients survive the trip between JSON and memory, as
 * component fields in a template and as fields of a data asset. Documents written to the scratch
 * root are loaded through Resources, and the results are evaluated at chosen times and compared
 * with values worked out by hand. One test goes the other way, writing a value to text and reading
 * it back. The last one feeds in faulty documents and expects the load to fail with an error
 * naming the file, the field and the problem.
 */
#include "AssetsFixture.h"

#include "engine/assets/AssetError.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace assets_test;
using engine::AnimationCurve;
using engine::Color;
using engine::Gradient;
using engine::LogLevel;
using engine::Resources;
using ::testing::HasSubstr;

namespace {

// Carries a curve and a gradient through the template loader, where Look does the same through
// LoadData.
class Trail : public engine::Behaviour {
public:
    AnimationCurve width;
    Gradient colour;
};

struct Look : engine::Asset {
    AnimationCurve fade;
    Gradient tint;
};

// Compares channel by channel with a small tolerance, because blended channels are float results
// that need not match exactly.
void ExpectColor(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

class CurveAndGradientTest : public AssetsFixture {
protected:
    CurveAndGradientTest() {
        auto& r = engine::TypeRegistry::Instance();
        r.Component<Trail>("Trail").Field("width", &Trail::width).Field("colour", &Trail::colour);
        r.Record<Look>("Look").Field("fade", &Look::fade).Field("tint", &Look::tint);
    }
};

TEST_F(CurveAndGradientTest, TemplateFieldsReadAndEvaluate) {
    // Both spellings of a key are mixed within one list here, the short [time, value] and the
    // object with named members, and colours come as hex text and as a list of three numbers.
    Write("Trail.prefab.json", R"({"root": {"name": "Trail", "components": [{"type": "Trail", "fields": {
        "width": [[0, 1], {"time": 2, "value": 0}],
        "colour": {"colorKeys": [{"time": 0, "color": "#FF0000"}, [1, [0, 0, 1]]],
                   "alphaKeys": [[0, 1], {"time": 1, "alpha": 0}]}}}]}})");
    auto prefab = Resources::Load<engine::Prefab>("Trail");
    ASSERT_TRUE(prefab) << log().entries().back().message;
    const Trail& trail = *prefab->GetComponent<Trail>();
    // The line from (0, 1) to (2, 0) has fallen by a quarter at time 0.5, which gives 0.75.
    ASSERT_EQ(trail.width.length(), 2);
    // Keys without tangents make straight segments.
    EXPECT_FLOAT_EQ(trail.width.Evaluate(0.5f), 0.75f);
    // Time 3 lies past the last key at 2, so that key's value holds.
    EXPECT_FLOAT_EQ(trail.width.Evaluate(3.f), 0.f);
    EXPECT_EQ(trail.colour.mode(), engine::GradientMode::Blend);
    // Halfway between red and blue each gives 0.5, and alpha is halfway from 1 to 0. Before the
    // first key, at -1, the first colour and alpha hold.
    ExpectColor(trail.colour.Evaluate(0.5f), Color(0.5f, 0.f, 0.5f, 0.5f));
    ExpectColor(trail.colour.Evaluate(-1.f), Color(1.f, 0.f, 0.f, 1.f));
}

TEST_F(CurveAndGradientTest, DataAssetFieldsReadAndEvaluate) {
    // Four numbers in a key are time, value, in tangent and out tangent. With flat tangents, s =
    // 0.25 gives 3 * 0.0625 - 2 * 0.015625 = 0.15625.
    Write("Looks/Fixed.asset.json", R"({
        "fade": [[0, 0, 0, 0], [1, 1, 0, 0]],
        "tint": {"mode": "Fixed", "colorKeys": [[0.25, "#00FF00"], [0.75, "#0000FF"]]}})");
    auto look = Resources::LoadData<Look>("Looks/Fixed");
    ASSERT_TRUE(look) << log().entries().back().message;
    // Flat tangents ease in and out: 3s^2 - 2s^3.
    EXPECT_NEAR(look->fade.Evaluate(0.25f), 0.15625f, 1e-6f);
    EXPECT_EQ(look->tint.mode(), engine::GradientMode::Fixed);
    ExpectColor(look->tint.Evaluate(0.5f), Color(0.f, 0.f, 1.f, 1.f)); // the next key, not a blend
    // Time 0.1 comes before the first key at 0.25, so that key is the next one and its green
    // applies.
    ExpectColor(look->tint.Evaluate(0.1f), Color(0.f, 1.f, 0.f, 1.f));
    EXPECT_EQ(look->tint.alphaKeys().size(), 2u) << "alpha keys left out keep the opaque default";

    // A Look that no document has touched must still evaluate: the gradient gives white and the
    // curve without keys gives 0.
    auto plain = std::make_shared<Look>();
    ExpectColor(plain->tint.Evaluate(0.3f), Color::White());
    EXPECT_FLOAT_EQ(plain->fade.Evaluate(0.3f), 0.f);
}

TEST_F(CurveAndGradientTest, WrittenFormReadsBack) {
    Look look;
    // The infinite tangent is the hard part, since JSON has no number for infinity and nlohmann
    // dumps one as null. The writer and reader need a form of their own for it.
    look.fade =
        AnimationCurve({{0.f, 1.f, 0.f, 2.f}, {0.5f, 2.f, std::numeric_limits<float>::infinity(), 0.f}});
    look.tint.SetKeys({{Color(1.f, 0.5f, 0.f), 0.2f}, {Color(0.f, 0.f, 1.f), 0.9f}},
                      {{0.5f, 0.f}, {1.f, 1.f}});
    look.tint.SetMode(engine::GradientMode::Fixed);
    engine::JsonWriter writer(engine::TypeRegistry::Instance());
    // Going through dumped text, not just the json value in memory, also checks that the numbers
    // survive being printed and parsed.
    const auto text = engine::WriteValue(look, writer).dump();
    Look back;
    engine::JsonReader reader(engine::TypeRegistry::Instance(), "Look.asset.json");
    engine::ReadValue(back, nlohmann::json::parse(text), reader);
    EXPECT_TRUE(back.tint == look.tint) << text;
    ASSERT_EQ(back.fade.length(), 2);
    EXPECT_TRUE(std::isinf(back.fade.keys()[1].inTangent));
    EXPECT_FLOAT_EQ(back.fade.keys()[0].outTangent, 2.f);
}

TEST_F(CurveAndGradientTest, BadCurvesAndGradientsNameTheFieldAndTheProblem) {
    struct Case {
        const char* json;
        const char* message;
    };
    // A fault in the short form is reported under the member's name, so the first entry of ["NaN",
    // 1] becomes 'fade[0].time'. For keys out of order the later one is blamed: times 1 then 0
    // give 'fade[1]'.
    const Case cases[] = {
        {R"({"fade": {"keys": []}})", "field 'fade': expected a curve as a list of keys"},
        {R"({"fade": [[0]]})", "field 'fade[0]': expected a key as [time, value]"},
        {R"({"fade": [[1, 0], [0, 1]]})", "field 'fade[1]': curve keys must be in time order"},
        {R"({"fade": [{"time": 0, "value": 1, "inTangent": 0}]})",
         "field 'fade[0]': a curve key gives both tangents or neither"},
        {R"({"fade": [["NaN", 1]]})", "field 'fade[0].time': a key's time must be a finite number"},
        {R"({"tint": {"mode": "Smooth"}})", "field 'tint.mode': expected \"Blend\" or \"Fixed\""},
        {R"({"tint": {"colourKeys": []}})", "field 'tint': unknown member 'colourKeys' of a gradient"},
        {R"({"tint": {"alphaKeys": [[0, 1], [0.1, 1], [0.2, 1], [0.3, 1], [0.4, 1], [0.5, 1], [0.6, 1], [0.7, 1], [0.8, 1]]}})",
         "field 'tint.alphaKeys': a gradient takes at most 8 keys of each kind, got 9"},
        {R"({"tint": {"colorKeys": [[1.5, "#FFFFFF"]]}})",
         "field 'tint.colorKeys[0].time': time must lie in 0..1"},
        {R"({"tint": {"alphaKeys": [{"time": 0, "alpha": 2}]}})",
         "field 'tint.alphaKeys[0].alpha': alpha must lie in 0..1"},
        {R"({"tint": {"colorKeys": [{"time": 0}]}})",
         "field 'tint.colorKeys[0]': expected a key as {\"time\", \"color\"}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Write("Broken.asset.json", c.json);
        // Each case reuses the same file name, so an error left from the case before must not
        // satisfy this one.
        log().Clear();
        EXPECT_FALSE(Resources::LoadData<Look>("Broken"));
        EXPECT_TRUE(log().Contains(LogLevel::Error, std::string("Broken.asset.json: ") + c.message))
            << (log().entries().empty() ? "no log" : log().entries().back().message);
    }
}

} // namespace
