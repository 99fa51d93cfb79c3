/*
 * Checks how LookAtConstraint turns its object towards the weighted mean position of its sources.
 * Each test sets sources or weights, runs one engine step and compares the resulting forward
 * vector, so the constraint's effect is seen only after Step.
 */
#include "engine/vcam/LookAtConstraint.h"
#include "VcamTestSupport.h"
#include "engine/core/ObjectOps.h"
#include "engine/testing/EngineTest.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using namespace vcamtest;

class LookAtConstraintTest : public testing::EngineTest {
protected:
    // An aimer at the origin facing +z, with sources at +x and +z.
    void SetUp() override {
        right = &MakeTarget({10, 0, 0}, "Right");
        ahead = &MakeTarget({0, 0, 10}, "Ahead");
        aim = GameObject::Create("Barrel")->AddComponent<LookAtConstraint>();
    }
    Vector3 Forward() const { return aim->transform().forward(); }

    Transform* right = nullptr;
    Transform* ahead = nullptr;
    LookAtConstraint* aim = nullptr;
};

TEST_F(LookAtConstraintTest, AimsAtTheWeightedBlendOfTwoSources) {
    struct Case {
        const char* name;
        float rightWeight, aheadWeight;
        Vector3 expected;
    };
    // With weights 3 and 1 the point aimed at is (10 * 3 / 4, 0, 10 * 1 / 4) = (7.5, 0, 2.5).
    // Weights are relative, so they need not add up to 1.
    const Case cases[] = {
        {"only right", 1.f, 0.f, {1, 0, 0}},
        {"only ahead", 0.f, 1.f, {0, 0, 1}},
        {"even blend", 1.f, 1.f, Vector3(1, 0, 1).Normalized()},
        {"three to one", 3.f, 1.f, Vector3(7.5f, 0, 2.5f).Normalized()},
    };
    // The sources are set once with no weight; the loop then changes weights alone, which also
    // shows that a new weight takes effect on the next step.
    aim->SetSource(0, {right, 0.f});
    aim->SetSource(1, {ahead, 0.f});
    for (const Case& c : cases) {
        aim->SetSourceWeight(0, c.rightWeight);
        aim->SetSourceWeight(1, c.aheadWeight);
        Step();
        EXPECT_TRUE(Vector3::Approximately(Forward(), c.expected, 1e-4f)) << c.name;
    }
}

TEST_F(LookAtConstraintTest, WeightsChangedOverTimeSwingTheAimSmoothly) {
    aim->SetSource(0, {right, 1.f});
    aim->SetSource(1, {ahead, 0.f});
    // Starts below any possible angle, so the first comparison passes.
    float lastAngle = -1.f;
    for (int i = 0; i <= 10; ++i) {
        // Halfway, at t = 0.5, the aim point is (5, 0, 5), which is 45 degrees from +x; at t = 1
        // only the source ahead counts and the angle is 90.
        const float t = static_cast<float>(i) / 10.f;
        aim->SetSourceWeight(0, 1.f - t);
        aim->SetSourceWeight(1, t);
        Step();
        const float angle = Vector3::Angle(Vector3(1, 0, 0), Forward());
        EXPECT_GE(angle, lastAngle - 1e-3f) << "the aim moves one way only, step " << i;
        lastAngle = angle;
    }
    EXPECT_NEAR(lastAngle, 90.f, 1e-2f);
}

TEST_F(LookAtConstraintTest, ASourceWithoutTransformIsLeftOut) {
    aim->SetSource(0, {ahead, 1.f});
    aim->SetSource(1, {{}, 1.f});
    Step();
    EXPECT_TRUE(Vector3::Approximately(Forward(), Vector3(0, 0, 1), 1e-4f)) << "an empty source adds nothing";

    aim->SetSource(1, {right, 1.f});
    // If the destroyed source still counted, the equal weights would pull the aim to 45 degrees.
    DestroyImmediate(&right->gameObject());
    Step();
    EXPECT_TRUE(Vector3::Approximately(Forward(), Vector3(0, 0, 1), 1e-4f)) << "a destroyed source drops out";

    // Turned to -x first, so that keeping the rotation can be told apart from a reset to +z or a
    // turn towards the remaining source.
    aim->transform().SetRotation(Quaternion::Euler(0, -90, 0));
    aim->SetSourceWeight(0, 0.f);
    Step();
    EXPECT_TRUE(Vector3::Approximately(Forward(), Vector3(-1, 0, 0), 1e-4f)) << "no source: rotation kept";
}

TEST_F(LookAtConstraintTest, InactiveOrDisabledLeavesTheRotation) {
    aim->SetSource(0, {right, 1.f});
    aim->constraintActive = false;
    Step();
    EXPECT_TRUE(Vector3::Approximately(Forward(), Vector3(0, 0, 1), 1e-4f));
    // Switched back on so that the second half tests the disabled component alone.
    aim->constraintActive = true;
    aim->SetEnabled(false);
    Step();
    EXPECT_TRUE(Vector3::Approximately(Forward(), Vector3(0, 0, 1), 1e-4f));
}

} // namespace
} // namespace engine
