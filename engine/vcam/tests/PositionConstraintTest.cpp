/*
 * Checks that PositionConstraint places its object at the weighted mean of its sources plus an
 * offset, and only while enabled.
 */
#include "engine/vcam/PositionConstraint.h"
#include "VcamTestSupport.h"
#include "engine/core/ObjectOps.h"
#include "engine/testing/EngineTest.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using namespace vcamtest;

class PositionConstraintTest : public testing::EngineTest {};

TEST_F(PositionConstraintTest, PinsWhileEnabled) {
    Transform& a = MakeTarget({2, 0, 0}, "A");
    Transform& b = MakeTarget({0, 0, 4}, "B");
    GameObject* rig = GameObject::Create("Rig");
    auto* pin = rig->AddComponent<PositionConstraint>();
    // Weights 1 and 3 give x = 2 * 1 / 4 = 0.5 and z = 4 * 3 / 4 = 3; the offset then adds 1 to y.
    pin->sources = {{&a, 1.f}, {&b, 3.f}};
    pin->translationOffset = {0, 1, 0};
    Step();
    EXPECT_TRUE(Vector3::Approximately(rig->transform().position(), Vector3(0.5f, 1, 3), 1e-5f));

    pin->SetEnabled(false);
    rig->transform().SetPosition({9, 9, 9});
    Step();
    EXPECT_EQ(rig->transform().position(), Vector3(9, 9, 9));

    pin->SetEnabled(true);
    // With b gone the mean is a's own position, so the result is (2, 0, 0) plus the offset.
    DestroyImmediate(&b.gameObject());
    Step();
    EXPECT_TRUE(Vector3::Approximately(rig->transform().position(), Vector3(2, 1, 0), 1e-5f))
        << "a destroyed source drops out";
}

} // namespace
} // namespace engine
