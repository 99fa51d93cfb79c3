/*
 * Checks the doll that takes over from a character's animated body: how it is thrown, how it
 * copies the body's pose, and how it switches between simulated, still and hidden. ThrowImpulse is
 * tested alone from a table, while the other tests start from the PlayerTest scene. Bones are
 * looked up by name below either the body or the doll, since both trees use the same names. The
 * last test compares the prefabs' rigs with the one the engine builds, because the pose copy pairs
 * bones by their order.
 */
#include "PlayerFixture.h"

#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "game/KxGameObjectExtensions.h"

#include <gtest/gtest.h>

#include <string>

namespace player_test {
namespace {

using RagdollTest = PlayerTest;

// Gives null when no bone of that name lies below `root`. Callers that use the result at once rely
// on the rig having that bone.
engine::Transform* Bone(engine::GameObject& root, const std::string& name) {
    engine::GameObject* go = KxGameObjectExtensions::GetChildGameObjectByNameRec(root, name);
    return go ? &go->transform() : nullptr;
}

// One case for ThrowImpulse. `force` and `up` are multipliers, not the final impulse, and `target`
// is read only when hasTarget is set.
struct ImpulseRow {
    const char* name;
    bool hasTarget;
    Vector3 target;
    float force, up;
    Vector3 expected;
};

// ThrowImpulse is static and works from a position, a facing and a transform, so the plain engine
// fixture is enough and no game scene is built.
class ImpulseTest : public engine::testing::EngineTest, public ::testing::WithParamInterface<ImpulseRow> {};

// A unit at the origin facing +z.
TEST_P(ImpulseTest, ThrowsAwayFromTheTarget) {
    const ImpulseRow& row = GetParam();
    engine::GameObject* target = nullptr;
    if (row.hasTarget) {
        target = engine::GameObject::Create("Target");
        target->transform().SetPosition(row.target);
    }
    const Vector3 got = RagdollBehaviour::ThrowImpulse(
        Vector3::Zero(), Vector3::Forward(), target ? &target->transform() : nullptr, row.force, row.up);
    EXPECT_NEAR(Vector3::Distance(got, row.expected), 0.f, 1e-3f) << got.x << " " << got.y << " " << got.z;
}

// The rows fix the rule: 100 times force, level and away from the target, plus a lift of 55 times
// force times up. The target's distance and height do not count, so 3 m ahead and 2 m aside both
// give 100. A target straight above leaves no level direction, so the throw goes against the
// facing, as with no target. Force 2 gives 200 back and 110 up; up 1.35 gives 55 * 1.35 = 74.25. A
// negative force or up counts as 0.
INSTANTIATE_TEST_SUITE_P(
    Rows, ImpulseTest,
    ::testing::Values(ImpulseRow{"AheadThrowsBack", true, {0, 1, 3}, 1, 1, {0, 55, -100}},
                      ImpulseRow{"SideThrowsAside", true, {-2, 0, 0}, 1, 1, {100, 55, 0}},
                      ImpulseRow{"CoincidentThrowsBackFromTheFacing", true, {0, 5, 0}, 1, 1, {0, 55, -100}},
                      ImpulseRow{"NoTargetThrowsBack", false, {}, 2, 1, {0, 110, -200}},
                      ImpulseRow{"NegativeUpIsNone", true, {0, 0, 3}, 1, -1, {0, 0, -100}},
                      ImpulseRow{"NegativeForceIsNone", true, {0, 0, 3}, -1, 1, {0, 0, 0}},
                      ImpulseRow{"ArrestLift", true, {0, 0, -3}, 1, 1.35f, {0, 74.25f, 100}}),
    [](const ::testing::TestParamInfo<ImpulseRow>& p) { return std::string(p.param.name); });

TEST_F(RagdollTest, EnableTakesTheBodysPoseHidesTheBodyAndThrowsTheHips) {
    StartOn();
    Play();
    engine::Transform* bodyHips = Bone(*ragdoll->toDeactivate, "mixamorig:Hips");
    engine::Transform* bodyArm = Bone(*ragdoll->toDeactivate, "mixamorig:LeftArm");
    ASSERT_NE(bodyHips, nullptr);
    // The hips are turned before the arm's position is read, so that position depends on the
    // turned parent. A doll left in its built pose would have its arm elsewhere.
    bodyHips->SetLocalRotation(engine::Quaternion::Euler(0, 0, 30));
    const Vector3 armAt = bodyArm->position();
    character->Die();
    // Stands 2 m along +z, so the throw has to go towards -z. It is a trigger, so it cannot push
    // the doll itself.
    engine::GameObject* killer = Thing("Killer", "", Position() + Vector3{0, 1, 2}, {0.2f, 0.2f, 0.2f}, true);
    ragdoll->EnableRagdoll(true, &killer->transform(), true, 1, 1);
    engine::Transform* hips = ragdoll->hips();
    ASSERT_NE(hips, nullptr);
    EXPECT_TRUE(ragdoll->ragdoll->activeSelf());
    EXPECT_FALSE(ragdoll->toDeactivate->activeSelf());
    EXPECT_NEAR(Vector3::Distance(Bone(*ragdoll->ragdoll, "mixamorig:LeftArm")->position(), armAt), 0.f,
                1e-3f)
        << "the pose is copied down the tree";
    for (auto* rb : ragdoll->ragdoll->GetComponentsInChildren<engine::Rigidbody>(true)) {
        EXPECT_FALSE(rb->isKinematic());
        EXPECT_TRUE(rb->useGravity());
    }
    for (auto* c : ragdoll->ragdoll->GetComponentsInChildren<engine::Collider>(true))
        EXPECT_TRUE(c->enabled());
    const Vector3 start = hips->position();
    FixedSteps(10);
    EXPECT_LT(hips->position().z, start.z - 0.3f) << "thrown away from the killer";
}

TEST_F(RagdollTest, DisabledRagdollIsShownButStill) {
    StartOn();
    ragdoll->EnableRagdoll(false, nullptr, true, 1, 1);
    EXPECT_TRUE(ragdoll->ragdoll->activeSelf());
    for (auto* rb : ragdoll->ragdoll->GetComponentsInChildren<engine::Rigidbody>(true)) {
        EXPECT_TRUE(rb->isKinematic());
        EXPECT_FALSE(rb->useGravity());
    }
    for (auto* c : ragdoll->ragdoll->GetComponentsInChildren<engine::Collider>(true))
        EXPECT_FALSE(c->enabled());
}

TEST_F(RagdollTest, FreezeStopsEveryBodyInactiveOnesTooAndResetHides) {
    StartOn();
    Play();
    character->Die(); // as a death does: the body stops and its collider goes
    ragdoll->EnableRagdoll(true, nullptr, true, 1, 1);
    FixedSteps(5);
    // One limb is switched off because a freeze that visits active objects alone would miss its
    // body. The loop below passes true to look at inactive ones too.
    Bone(*ragdoll->ragdoll, "mixamorig:LeftArm")->gameObject().SetActive(false);
    ragdoll->FreezeRagdoll();
    for (auto* rb : ragdoll->ragdoll->GetComponentsInChildren<engine::Rigidbody>(true)) {
        SCOPED_TRACE(rb->gameObject().name());
        EXPECT_TRUE(rb->isKinematic());
        EXPECT_FALSE(rb->useGravity());
    }
    const Vector3 hipsAt = ragdoll->hips()->position();
    FixedSteps(10);
    // Exact equality is right here: gravity and contacts do not move a kinematic body, while one
    // still simulated could drift during the ten steps.
    EXPECT_EQ(ragdoll->hips()->position(), hipsAt);
    ragdoll->Reset();
    EXPECT_FALSE(ragdoll->ragdoll->activeSelf());
}

// The pose pairs children in order, skipping ragdoll children tagged "Finish", up to the shorter list.
TEST_F(RagdollTest, PoseCopySkipsFinishTaggedChildren) {
    StartOn();
    engine::GameObject* unit = engine::GameObject::Create("Unit");
    auto* rd = unit->AddComponent<RagdollBehaviour>();
    auto bone = [](const std::string& name, engine::Transform* parent, const Vector3& at,
                   const char* tag = "") {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform().SetParent(parent, false);
        go->transform().SetLocalPosition(at);
        if (*tag)
            go->SetTag(tag);
        return &go->transform();
    };
    engine::Transform* body = bone("Body", &unit->transform(), {});
    engine::Transform* hips = bone("mixamorig:Hips", body, {0, 1, 0});
    bone("A", hips, {1, 0, 0});
    bone("B", hips, {2, 0, 0});
    engine::Transform* ragRoot = bone("Ragdoll", &unit->transform(), {});
    // The doll's hips start at y = 5 and have to end at the body's 1. The bones below them are
    // named differently from the body's, so matching by name would leave them unposed.
    engine::Transform* rHips = bone("mixamorig:Hips", ragRoot, {0, 5, 0});
    engine::Transform* extra = bone("Extra", rHips, {9, 9, 9}, "Finish");
    engine::Transform* a = bone("A2", rHips, {7, 7, 7});
    engine::Transform* b = bone("B2", rHips, {7, 7, 7});
    engine::Transform* c = bone("C2", rHips, {7, 7, 7});
    rd->ragdoll = &ragRoot->gameObject();
    rd->toDeactivate = &body->gameObject();
    // Local positions are kept for these two, because in the world they still move along with
    // their hips.
    const Vector3 extraAt = extra->localPosition();
    const Vector3 cAt = c->localPosition();
    // A pairs with A2 and B with B2. A lies at (0, 1, 0) + (1, 0, 0) = (1, 1, 0), so A2 must land
    // there, and B2 at (2, 1, 0). Extra is passed over without using up a partner, and C2 finds
    // none left.
    rd->EnableRagdoll(false, nullptr, false, 1, 1);
    EXPECT_NEAR(Vector3::Distance(rHips->position(), hips->position()), 0.f, 1e-4f);
    EXPECT_NEAR(Vector3::Distance(a->position(), Vector3(1, 1, 0) + unit->transform().position()), 0.f,
                1e-4f);
    EXPECT_NEAR(Vector3::Distance(b->position(), Vector3(2, 1, 0) + unit->transform().position()), 0.f,
                1e-4f);
    EXPECT_EQ(extra->localPosition(), extraAt) << "tagged Finish: never posed";
    EXPECT_EQ(c->localPosition(), cAt) << "past the shorter list";
}

} // namespace
} // namespace player_test

namespace player_test {
namespace {

// The bones below `t` in child order, skipping children tagged "Finish", as "name(children)".
std::string Tree(engine::Transform& t) {
    std::string inner;
    for (engine::Transform* c : t.children())
        if (!c->gameObject().CompareTag("Finish"))
            inner += (inner.empty() ? "" : ",") + Tree(*c);
    return inner.empty() ? t.gameObject().name() : t.gameObject().name() + "(" + inner + ")";
}

// The generated templates carry the rig the engine builds: same bones, same order, bodies, joints.
TEST_F(RagdollTest, GeneratedBotTemplatesCarryTheEnginesRig) {
    StartOn();
    engine::GameObject* built = engine::AvatarBuilder::BuildRagdoll(engine::AvatarDesc{});
    const std::string rig = Tree(*Bone(*built, "mixamorig:Hips"));
    for (const char* name : {"Prefabs/Civilian", "Prefabs/Racer"}) {
        SCOPED_TRACE(name);
        auto prefab = engine::Resources::Load<engine::Prefab>(name);
        ASSERT_TRUE(prefab);
        engine::GameObject* unit = engine::Instantiate(*prefab->root());
        auto* rd = unit->GetComponent<RagdollBehaviour>();
        ASSERT_NE(rd, nullptr);
        ASSERT_TRUE(rd->ragdoll);
        ASSERT_TRUE(rd->toDeactivate);
        ASSERT_NE(rd->hips(), nullptr);
        EXPECT_EQ(Tree(*rd->hips()), rig);
        // Joining seven bodies into one tree takes six joints. Each joint must lead to the body on
        // its direct parent, so no link may skip a bone.
        EXPECT_EQ(rd->ragdoll->GetComponentsInChildren<engine::Rigidbody>(true).size(), 7u);
        EXPECT_EQ(rd->ragdoll->GetComponentsInChildren<engine::CharacterJoint>(true).size(), 6u);
        for (auto* joint : rd->ragdoll->GetComponentsInChildren<engine::CharacterJoint>(true))
            EXPECT_EQ(joint->connectedBody(), joint->transform().parent()->GetComponent<engine::Rigidbody>());
        // The unit carries the bone names twice, so the search starts at its "Rig" child to find
        // the body's hips and not the doll's.
        EXPECT_NE(KxGameObjectExtensions::GetChildGameObjectByNameRec(
                      unit->transform().Find("Rig")->gameObject(), "mixamorig:Hips"),
                  nullptr)
            << "the body's bones";
    }
}

} // namespace
} // namespace player_test
