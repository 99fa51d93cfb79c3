/*
 * Checks how keyed curves are evaluated, how clips are read from JSON and how a component plays
 * those clips onto a child object's transform. The curve and clip tests need no scene and call
 * that code directly. The playback tests share a fixture with a parent, a child named Button and
 * two clips with the same curves, one that ends and one that loops. They start a clip, move time
 * on with Step or Advance, then read the pose back from the child.
 */
#include "engine/animation/Animation.h"

#include "engine/animation/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/EngineTest.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace engine {
namespace {

TEST(AnimationCurveTest, EvaluatesHermiteKeysAndHoldsOutside) {
    const AnimationCurve linear = AnimationCurve::Linear(0.f, 0.f, 2.f, 10.f);
    // Flat tangents at both ends: at 0.25 the curve gives 3 * 0.0625 - 2 * 0.015625 = 0.15625, and
    // at the midpoint exactly 0.5.
    const AnimationCurve ease = AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);
    // Tangent 3 at both ends of a 0..1 ramp overshoots the straight line early on.
    const AnimationCurve steep({{0.f, 0.f, 3.f, 3.f}, {1.f, 1.f, 3.f, 3.f}});
    const float inf = std::numeric_limits<float>::infinity();
    // An infinite outgoing tangent turns the segment into a step: the value is still 0 at 0.99 and
    // becomes 5 exactly at the second key.
    const AnimationCurve step({{0.f, 0.f, 0.f, inf}, {1.f, 5.f, 0.f, 0.f}});
    struct Case {
        const AnimationCurve* curve;
        float time, value;
    };
    // For steep at 0.25, the key values contribute 0.15625 and the tangents 3 * 0.140625 - 3 *
    // 0.046875, which makes 0.4375. Times -1 and 3 lie outside the linear curve's keys and take
    // the value of the nearer end.
    const Case cases[] = {
        {&linear, 1.f, 5.f},      {&linear, -1.f, 0.f},     {&linear, 3.f, 10.f}, {&ease, 0.5f, 0.5f},
        {&ease, 0.25f, 0.15625f}, {&steep, 0.25f, 0.4375f}, {&step, 0.99f, 0.f},  {&step, 1.f, 5.f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.curve->Evaluate(c.time), c.value, 1e-5f) << c.time;
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(1.f), 0.f);

    AnimationCurve built;
    built.AddKey({1.f, 2.f, 0.f, 0.f});
    // Added last but earliest in time, so this key has to end up in front.
    built.AddKey({0.f, 4.f, 0.f, 0.f});
    EXPECT_FLOAT_EQ(built.keys().front().time, 0.f);
}

TEST(AnimationClipTest, ReadsChannelsAndReportsBadOnes) {
    const auto doc = nlohmann::json::parse(R"({
      "name": "SkipIn", "length": 0.5, "wrapMode": "once",
      "curves": [
        {"path": "Button", "property": "localPosition.x", "keys": [[0, -300], [0.5, 0]]},
        {"path": "Button", "property": "localColor.r", "keys": [[0, 1]]},
        {"property": "localScale.y", "keys": [[0, 1], "x"]},
        {"property": "localScale.x", "keys": [[0, 1e300]]},
        {"property": "localScale.z", "keys": [[1e39, 1]]},
        {"property": "localPosition.y", "keys": [[0, 0, 1e300, 0], [1, 1]]}
      ]})");
    std::vector<std::string> errors;
    const auto clip = AnimationClip::FromJson(doc, errors);
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length, 0.5f);
    ASSERT_EQ(clip->curves.size(), 2u) << "an infinite tangent is a step, still a curve";
    EXPECT_NEAR(clip->curves[0].curve.Evaluate(0.25f), -150.f, 1e-3f) << "keys without tangents are linear";
    // One error per rejected channel, in document order: errors[0] to errors[3] belong to
    // curves[1] to curves[4].
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[0].find("unknown property 'localColor.r'"), std::string::npos);
    EXPECT_NE(errors[1].find("curves[2]"), std::string::npos);
    // Values past a float's range would animate to infinity.
    EXPECT_NE(errors[2].find("curves[3]: \"keys\" must be"), std::string::npos);
    EXPECT_NE(errors[3].find("curves[4]: \"keys\" must be"), std::string::npos);
    EXPECT_NE(errors[3].find("finite times and values"), std::string::npos);

    std::vector<std::string> lengthErrors;
    // 1e300 is a valid JSON number but overflows a float. The clip still loads, with length 1 in
    // its place and a single error.
    const auto endless =
        AnimationClip::FromJson(nlohmann::json::parse(R"({"name": "E", "length": 1e300})"), lengthErrors);
    EXPECT_FLOAT_EQ(endless->length, 1.f);
    ASSERT_EQ(lengthErrors.size(), 1u);
    EXPECT_NE(lengthErrors[0].find("finite number above 0"), std::string::npos);
}

class AnimationTest : public testing::EngineTest {
protected:
    void SetUp() override {
        go = GameObject::Create("Menu");
        button = GameObject::Create("Button");
        button->transform().SetParent(&go->transform());
        animation = go->AddComponent<Animation>();
        auto clip = std::make_shared<AnimationClip>();
        clip->name = "SkipIn";
        clip->length = 0.5f;
        clip->curves.push_back({"Button", "localPosition.x", AnimationCurve::Linear(0.f, -300.f, 0.5f, 0.f)});
        clip->curves.push_back(
            {"Button", "localEulerAngles.z", AnimationCurve::Linear(0.f, 0.f, 0.5f, 90.f)});
        animation->AddClip(clip);
        // A separate copy of the clip, so the new name and wrap mode leave SkipIn as it was.
        auto loop = std::make_shared<AnimationClip>(*clip);
        loop->name = "Wobble";
        loop->wrapMode = WrapMode::Loop;
        animation->AddClip(loop);
    }
    float X() const { return button->transform().localPosition().x; }
    GameObject* go = nullptr;
    GameObject* button = nullptr;
    Animation* animation = nullptr;
};

TEST_F(AnimationTest, OnceClipEndsOnItsLastPoseAndStops) {
    ASSERT_TRUE(animation->Play("SkipIn"));
    EXPECT_FLOAT_EQ(X(), -300.f) << "playing writes the first pose at once";
    Step(15); // a quarter second
    // x covers 300 units in half a second, which is 10 per step, so a tolerance of 1 still catches
    // a clip that runs one step early or late.
    EXPECT_NEAR(X(), -150.f, 1.f);
    EXPECT_TRUE(animation->IsPlaying("SkipIn"));
    // 45 steps add up to 0.75 seconds, past the clip's 0.5, so the pose must be that of the last
    // key and not an extrapolation.
    Step(30);
    EXPECT_FLOAT_EQ(X(), 0.f);
    EXPECT_NEAR(button->transform().localEulerAngles().z, 90.f, 1e-3f);
    EXPECT_FALSE(animation->isPlaying());
}

TEST_F(AnimationTest, PlayingAnotherClipStopsTheFirstAndLoopsWrap) {
    animation->Play("SkipIn");
    animation->Play("Wobble");
    EXPECT_FALSE(animation->IsPlaying("SkipIn"));
    // 0.75 seconds into a 0.5 second loop wraps to 0.25, halfway from -300 to 0.
    animation->Advance(0.75f);
    EXPECT_NEAR(X(), -150.f, 1e-2f);
    EXPECT_TRUE(animation->IsPlaying("Wobble"));
    animation->Stop();
    EXPECT_FALSE(animation->isPlaying());

    EXPECT_FALSE(animation->Play("Missing"));
    EXPECT_TRUE(log().Contains(LogLevel::Warning, "no clip named 'Missing'"));
    // Neither playing Wobble nor the failed request changes the default clip, so Play without a
    // name still has one to start.
    EXPECT_EQ(animation->clip(), "SkipIn");
    EXPECT_TRUE(animation->Play());
}

} // namespace
} // namespace engine
