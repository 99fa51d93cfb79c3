/*
 * Checks how bodies move under gravity, forces, drag, constraints and direct moves, and how they
 * follow their objects being cloned, deactivated or destroyed. A typical test places objects,
 * attaches bodies, advances the world by a number of fixed steps of 0.02 s, and reads the result
 * back from the transform or the body. Forces wait for the next step, whereas transform writes
 * have to be visible to queries and setters at once. The last test builds its own engine twice and
 * compares the two runs exactly.
 */
#include "PhysicsTestSupport.h"

#include "engine/core/ObjectOps.h"
#include "engine/core/SceneManager.h"

#include <cmath>

namespace engine::testing {
namespace {

using RigidbodyTest = PhysicsTest;

TEST_F(RigidbodyTest, FallingBoxComesToRestOnTheFloor) {
    Floor();
    GameObject* box = Box("Crate", Vector3(0.f, 3.f, 0.f));
    Rigidbody* rb = AddBody(box);

    // 25 steps are half a second, a fall of about 1.3, so the crate is still in the air.
    StepPhysics(25);
    EXPECT_LT(box->transform().position().y, 3.f) << "gravity pulls the body down";
    StepPhysics(200);
    // The floor's top is at y = 0 and the crate is one unit high, so its centre rests at 0.5.
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.03f);
    EXPECT_LT(rb->velocity().Magnitude(), 0.05f);
    // Sleep needs a spell of rest first, so three more seconds pass before it is checked.
    StepPhysics(150);
    EXPECT_TRUE(rb->IsSleeping()) << "a resting body falls asleep";
}

TEST_F(RigidbodyTest, FreeFallMatchesGravityOverOneSecond) {
    GameObject* ball = Ball("Ball", Vector3(0.f, 100.f, 0.f));
    Rigidbody* rb = AddBody(ball);
    // 50 steps make one second, so the speed reaches 9.81. The drop is 9.81 * 0.0004 * 1275 =
    // 5.003, a little more than the 4.905 of the exact formula, because each step moves with the
    // velocity it has just updated.
    StepPhysics(50);
    EXPECT_NEAR(rb->velocity().y, -9.81f, 1e-3f);
    // Semi-implicit Euler: y drops by g * dt^2 * n(n+1)/2.
    EXPECT_NEAR(ball->transform().position().y, 100.f - 9.81f * 0.02f * 0.02f * 50.f * 51.f / 2.f, 1e-2f);
}

// One row per force mode. The same vector acts on the same mass, so the modes differ in nothing
// but whether step length and mass enter the result.
struct ForceCase {
    const char* name;
    ForceMode mode;
    float expectedVx; // after one step, mass 2, vector (10, 0, 0)
};

class ForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, OneStepChangesVelocityByTheModesRule) {
    GameObject* ball = Ball("Ball", Vector3::Zero());
    Rigidbody* rb = AddBody(ball, false, false);
    rb->SetMass(2.f);
    // Each value after a step is compared closely, so the body has neither gravity nor angular
    // drag to disturb it.
    rb->SetAngularDrag(0.f);
    StepPhysics(1);
    rb->AddForce(Vector3(10.f, 0.f, 0.f), GetParam().mode);
    EXPECT_EQ(rb->velocity(), Vector3::Zero()) << "forces act at the next step";
    StepPhysics(1);
    EXPECT_NEAR(rb->velocity().x, GetParam().expectedVx, 1e-4f);
    // No force is added before this step; a force left in place would raise the velocity again.
    StepPhysics(1);
    EXPECT_NEAR(rb->velocity().x, GetParam().expectedVx, 1e-4f) << "a force lasts one step only";
}

// Force uses step and mass, 10 * 0.02 / 2 = 0.1; Acceleration the step, 0.2; Impulse the mass, 10
// / 2 = 5; VelocityChange neither, 10.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, 10.f * 0.02f / 2.f},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, 10.f * 0.02f},
                                           ForceCase{"Impulse", ForceMode::Impulse, 10.f / 2.f},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, 10.f}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(RigidbodyTest, RelativeForceAndForcesOnKinematicBodies) {
    GameObject* ball = Ball("Ball", Vector3::Zero());
    ball->transform().SetRotation(Quaternion::Euler(0.f, 90.f, 0.f)); // local forward = world right
    Rigidbody* rb = AddBody(ball, false, false);
    // The vector is in the body's local space: (0, 0, 3), turned 90 degrees about y, acts along
    // world x.
    rb->AddRelativeForce(Vector3(0.f, 0.f, 3.f), ForceMode::VelocityChange);
    StepPhysics(1);
    EXPECT_NEAR(rb->velocity().x, 3.f, 1e-4f);
    EXPECT_NEAR(rb->velocity().z, 0.f, 1e-4f);

    rb->SetIsKinematic(true);
    EXPECT_EQ(rb->velocity(), Vector3::Zero()) << "becoming kinematic clears the velocity";
    // Neither call may move the kinematic body. The impulse is dropped, while the velocity is
    // stored and can be read back.
    rb->AddForce(Vector3(0.f, 100.f, 0.f), ForceMode::Impulse);
    rb->SetVelocity(Vector3(1.f, 2.f, 3.f));
    Vector3 before = ball->transform().position();
    StepPhysics(3);
    EXPECT_EQ(ball->transform().position(), before) << "kinematic bodies ignore forces and velocity";
    EXPECT_EQ(rb->velocity(), Vector3(1.f, 2.f, 3.f)) << "reads the last value written";
}

TEST_F(RigidbodyTest, TorqueSpinsAndAngularSpeedIsCapped) {
    GameObject* ball = Ball("Ball", Vector3::Zero());
    Rigidbody* rb = AddBody(ball, false, false);
    rb->SetAngularDrag(0.f);
    rb->AddTorque(Vector3(0.f, 2.f, 0.f), ForceMode::VelocityChange);
    StepPhysics(1);
    EXPECT_NEAR(rb->angularVelocity().y, 2.f, 1e-4f);
    // Added to the 2 already there this would make 52, but the angular speed is held to 7 by
    // default.
    rb->AddTorque(Vector3(0.f, 50.f, 0.f), ForceMode::VelocityChange);
    StepPhysics(1);
    EXPECT_NEAR(rb->angularVelocity().Magnitude(), 7.f, 1e-3f);
}

TEST_F(RigidbodyTest, DragSlowsByDragTimesStepEachStep) {
    GameObject* ball = Ball("Ball", Vector3::Zero());
    Rigidbody* rb = AddBody(ball, false, false);
    rb->SetDrag(1.f);
    rb->SetVelocity(Vector3(10.f, 0.f, 0.f));
    StepPhysics(1);
    // Each step multiplies the velocity by 1 - drag * step = 0.98, so one step leaves 9.8 and ten
    // leave 10 * 0.98^10, about 8.17.
    EXPECT_NEAR(rb->velocity().x, 10.f * (1.f - 0.02f), 1e-3f);
    StepPhysics(9);
    EXPECT_NEAR(rb->velocity().x, 10.f * std::pow(0.98f, 10.f), 1e-2f);
}

TEST_F(RigidbodyTest, ConstraintsFreezeWorldAxes) {
    GameObject* ball = Ball("Ball", Vector3(0.f, 5.f, 0.f));
    Rigidbody* rb = AddBody(ball);
    rb->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    // The y part fights the constraint together with gravity, and neither may show. The free x
    // axis still moves 1 * 0.2 s = 0.2.
    rb->SetVelocity(Vector3(1.f, 4.f, 0.f));
    rb->AddTorque(Vector3(5.f, 5.f, 5.f), ForceMode::VelocityChange);
    StepPhysics(10);
    EXPECT_FLOAT_EQ(ball->transform().position().y, 5.f);
    EXPECT_NEAR(ball->transform().position().x, 0.2f, 1e-3f);
    EXPECT_TRUE(Quaternion::Approximately(ball->transform().rotation(), Quaternion::Identity()));
    // Gravity must act again as soon as the axis is freed, without the body being recreated.
    rb->SetConstraints(RigidbodyConstraints::None);
    StepPhysics(5);
    EXPECT_LT(ball->transform().position().y, 5.f) << "clearing the constraints lets it fall";
}

TEST_F(RigidbodyTest, KinematicMovePositionPushesDynamicBodies) {
    Floor();
    GameObject* pusher = Box("Pusher", Vector3(-2.f, 0.5f, 0.f));
    Rigidbody* kinematic = AddBody(pusher, true);
    GameObject* crate = Box("Crate", Vector3(0.f, 0.5f, 0.f));
    AddBody(crate);
    // Lets the crate settle on the floor before the push begins.
    StepPhysics(5);
    for (int i = 0; i < 60; ++i) {
        // The target is worked out from the transform, so each move builds on the previous one
        // having been written back: 60 * 0.05 = 3 in all.
        kinematic->MovePosition(pusher->transform().position() + Vector3(0.05f, 0.f, 0.f));
        StepPhysics(1);
    }
    EXPECT_NEAR(pusher->transform().position().x, -2.f + 3.f, 1e-3f) << "the move is written back";
    EXPECT_GT(crate->transform().position().x, 0.8f) << "the crate was pushed";
    // Two unit boxes that touch have centres 1 apart. The 0.1 of slack allows slight overlap, but
    // not the pusher sliding into the crate.
    EXPECT_GT(crate->transform().position().x, pusher->transform().position().x + 0.9f);
}

TEST_F(RigidbodyTest, DynamicMovePositionStopsAtWallsAndKeepsItsVelocity) {
    Floor();
    Box("Wall", Vector3(2.f, 1.f, 0.f), Vector3(0.2f, 2.f, 4.f));
    GameObject* runner = Box("Runner", Vector3(0.f, 0.5f, 0.f), Vector3(0.5f, 1.f, 0.5f));
    Rigidbody* rb = AddBody(runner);
    // Without this the runner could tip over against the wall, and its width along x would no
    // longer be 0.5.
    rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
    StepPhysics(5);
    for (int i = 0; i < 60; ++i) {
        // Unhindered, 60 moves of 0.1 would carry the runner 6 units, well beyond the wall at x =
        // 2.
        rb->MovePosition(runner->transform().position() + Vector3(0.1f, 0.f, 0.f));
        StepPhysics(1);
    }
    float x = runner->transform().position().x;
    // The wall's face is at 2 - 0.1 = 1.9 and the runner is 0.25 from centre to side, so its
    // centre stops near 1.65; 0.05 is allowed for overlap.
    EXPECT_LT(x, 2.f - 0.1f - 0.25f + 0.05f) << "the wall stops the move";
    EXPECT_GT(x, 1.4f);
    EXPECT_LT(std::fabs(rb->velocity().x), 0.5f) << "the move is not left behind as velocity";
    // With no further moves the runner must stay where it is. Velocity left over from the moves
    // would push it on or make it bounce back.
    StepPhysics(10);
    EXPECT_NEAR(runner->transform().position().x, x, 0.05f);
    EXPECT_NEAR(runner->transform().position().y, 0.5f, 0.05f);
}

TEST_F(RigidbodyTest, WritingTheTransformTeleportsTheBody) {
    GameObject* ball = Ball("Ball", Vector3::Zero());
    Rigidbody* rb = AddBody(ball, false, false);
    rb->SetVelocity(Vector3(1.f, 0.f, 0.f));
    StepPhysics(1);
    // The body takes over the written position and keeps its velocity, so the next step adds 1 *
    // 0.02 and ends at 10.02.
    ball->transform().SetPosition(Vector3(10.f, 0.f, 0.f));
    StepPhysics(1);
    EXPECT_NEAR(ball->transform().position().x, 10.02f, 1e-4f) << "moved from the new place, velocity kept";
    // Setting the position through the body updates the transform at once, with no step in
    // between.
    rb->SetPosition(Vector3(-5.f, 1.f, 0.f));
    EXPECT_EQ(ball->transform().position(), Vector3(-5.f, 1.f, 0.f));
    StepPhysics(1);
    EXPECT_NEAR(ball->transform().position().x, -4.98f, 1e-4f);
}

TEST_F(RigidbodyTest, MovesByCodeInTheFrameAreSeenBySettersStepsAndQueries) {
    GameObject* a = Ball("A", Vector3::Zero());
    Rigidbody* ra = AddBody(a, false, false);
    GameObject* b = Ball("B", Vector3(0.f, 0.f, 5.f));
    AddBody(b, false, false);
    // The root has no collider of its own; its child's box gives the body its shape, so moving the
    // child changes the body's mass layout.
    GameObject* root = GameObject::Create("Root");
    root->transform().SetPosition(Vector3(0.f, 0.f, -20.f));
    Rigidbody* rc = AddBody(root, false, false);
    GameObject* child = Box("Child", Vector3::Zero());
    child->transform().SetParent(&root->transform(), false);
    StepPhysics(1);

    a->transform().SetPosition(Vector3(10.f, 0.f, 0.f));
    // A setter straight after a transform write must not bring back the position the body had
    // before that write.
    ra->SetVelocity(Vector3(1.f, 0.f, 0.f));
    b->transform().SetPosition(Vector3(0.f, 0.f, -5.f)); // no setter follows
    RaycastHit hit;
    // The ball now stands at z = -5 with radius 0.5, so the ray from z = -10 meets it after 4.5.
    // At its old place the distance would have been 14.5.
    ASSERT_TRUE(Physics::Raycast(Vector3(0.f, 0.f, -10.f), Vector3::Forward(), hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "B");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    child->transform().SetLocalPosition(Vector3(0.f, 2.f, 0.f));
    EXPECT_TRUE(Vector3::Approximately(rc->centerOfMass(), Vector3(0.f, 2.f, 0.f)))
        << "a child collider moved in the frame shifts the centre at once";
    StepPhysics(1);
    EXPECT_NEAR(a->transform().position().x, 10.02f, 1e-4f) << "moves from where it was put";
    EXPECT_TRUE(Vector3::Approximately(ra->velocity(), Vector3(1.f, 0.f, 0.f)));
    EXPECT_TRUE(Vector3::Approximately(b->transform().position(), Vector3(0.f, 0.f, -5.f)));

    // Putting the body to sleep right after moving it: the move must not wake it at the step.
    a->transform().SetPosition(Vector3(20.f, 0.f, 0.f));
    ra->Sleep();
    StepPhysics(3);
    EXPECT_TRUE(ra->IsSleeping());
    EXPECT_TRUE(Vector3::Approximately(a->transform().position(), Vector3(20.f, 0.f, 0.f)));
}

TEST_F(RigidbodyTest, ChildCollidersFormOneBodyWithItsCentreOfMass) {
    GameObject* root = GameObject::Create("Root");
    root->transform().SetPosition(Vector3(0.f, 5.f, 0.f));
    // The body exists before it has any collider, so the box added to the child later has to find
    // it and join it.
    Rigidbody* rb = AddBody(root, false, false);
    GameObject* child = GameObject::Create("Child");
    child->transform().SetParent(&root->transform(), false);
    child->transform().SetLocalPosition(Vector3(0.f, 1.f, 0.f));
    auto* box = child->AddComponent<BoxCollider>();
    EXPECT_EQ(box->attachedRigidbody(), rb);
    // The centre of mass is given in the root's local space: y = 1, not the world height of 6.
    EXPECT_TRUE(Vector3::Approximately(rb->centerOfMass(), Vector3(0.f, 1.f, 0.f)));

    rb->SetVelocity(Vector3(1.f, 0.f, 0.f));
    StepPhysics(10);
    EXPECT_NEAR(child->transform().position().x, 0.2f, 1e-3f);
    EXPECT_NEAR(child->transform().position().y, 6.f, 1e-3f);
    RaycastHit hit;
    // The ray runs down at x = 0.2, where the child has moved with the body, so the hit shows that
    // the collision shape followed too.
    ASSERT_TRUE(Physics::Raycast(Vector3(0.2f, 10.f, 0.f), Vector3::Down(), hit));
    EXPECT_EQ(hit.collider.Get(), box);
    EXPECT_EQ(hit.rigidbody(), rb);
    // The hit names the child's collider, but its transform is that of the object holding the
    // body.
    EXPECT_EQ(hit.transform(), &root->transform());
}

TEST_F(RigidbodyTest, SleepAndWakeUp) {
    GameObject* ball = Ball("Ball", Vector3(0.f, 5.f, 0.f));
    Rigidbody* rb = AddBody(ball);
    // Two steps of falling give the body some speed, so standing still afterwards is due to sleep.
    StepPhysics(2);
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    float y = ball->transform().position().y;
    StepPhysics(5);
    EXPECT_EQ(ball->transform().position().y, y) << "a sleeping body does not move";
    rb->WakeUp();
    EXPECT_FALSE(rb->IsSleeping());
    StepPhysics(5);
    EXPECT_LT(ball->transform().position().y, y);
}

TEST_F(RigidbodyTest, DeactivatingTheObjectRemovesAndRestoresTheBody) {
    Floor();
    GameObject* ball = Ball("Ball", Vector3(0.f, 5.f, 0.f));
    AddBody(ball);
    StepPhysics(5);
    // The height is read after deactivation, so the steps that follow must leave it exactly as it
    // is.
    ball->SetActive(false);
    float y = ball->transform().position().y;
    StepPhysics(5);
    EXPECT_EQ(ball->transform().position().y, y);
    // Nothing here is on layer 3, so this ray has to miss even the floor.
    EXPECT_FALSE(Physics::Raycast(Vector3(0.f, 10.f, 0.f), Vector3::Down(), 20.f, 1 << 3))
        << "sanity: empty mask";
    RaycastHit hit;
    // The ball still stands right under the ray and above the floor, so reaching the floor shows
    // that its collider has left the world.
    ASSERT_TRUE(Physics::Raycast(Vector3(0.f, 10.f, 0.f), Vector3::Down(), hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Floor") << "inactive colliders are not found";
    ball->SetActive(true);
    StepPhysics(5);
    EXPECT_LT(ball->transform().position().y, y);
}

TEST_F(RigidbodyTest, GravityAndTheGravityFlag) {
    GameObject* a = Ball("A", Vector3::Zero());
    Rigidbody* ra = AddBody(a);
    GameObject* b = Ball("B", Vector3(5.f, 0.f, 0.f));
    Rigidbody* rbB = AddBody(b, false, false);
    EXPECT_EQ(Physics::gravity(), Vector3(0.f, -9.81f, 0.f));
    // Gravity is a vector and this replaces it whole. Ten steps give 2 * 0.2 = 0.4 along x, and
    // nothing may remain along y.
    Physics::SetGravity(Vector3(2.f, 0.f, 0.f));
    StepPhysics(10);
    EXPECT_NEAR(ra->velocity().x, 2.f * 0.2f, 1e-4f);
    EXPECT_NEAR(ra->velocity().y, 0.f, 1e-6f);
    EXPECT_EQ(rbB->velocity(), Vector3::Zero());
    // The flag can change on a live body, and the next step already applies it: 2 * 0.02 = 0.04.
    rbB->SetUseGravity(true);
    StepPhysics(1);
    EXPECT_NEAR(rbB->velocity().x, 2.f * 0.02f, 1e-4f);
}

TEST_F(RigidbodyTest, ClonesSimulateAndRemovingTheBodyLeavesAStaticCollider) {
    Floor();
    GameObject* original = Box("Crate", Vector3(0.f, 5.f, 0.f));
    AddBody(original);
    // The clone starts 3 units to the side so that the two crates do not collide, and it has to
    // fall with a body of its own.
    GameObject* clone = Instantiate(*original, Vector3(3.f, 5.f, 0.f), Quaternion::Identity());
    StepPhysics(100);
    EXPECT_NEAR(clone->transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(clone->transform().position().x, 3.f, 0.01f);

    // Removing the body alone keeps the collider, which from now on stays still and can be moved
    // only through its transform.
    DestroyImmediate(clone->GetComponent<Rigidbody>());
    clone->transform().SetPosition(Vector3(3.f, 2.f, 0.f));
    StepPhysics(20);
    EXPECT_EQ(clone->transform().position().y, 2.f) << "a collider without a body stays put";
    EXPECT_EQ(clone->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(3.f, 10.f, 0.f), Vector3::Down(), hit));
    // The ray must find the box at its new place: centre at y = 2 plus half a unit gives 2.5.
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
}

TEST_F(RigidbodyTest, TemplatesTakeNoPartUntilInstanced) {
    // Objects under the template holder stay out of the world: the ray below passes straight
    // through where the prefab's box would be.
    GameObject* prefab = GameObject::CreateIn(SceneManager::TemplateHolder(), "Prefab");
    prefab->AddComponent<BoxCollider>();
    prefab->AddComponent<Rigidbody>()->SetUseGravity(false);
    EXPECT_FALSE(Physics::Raycast(Vector3(0.f, 10.f, 0.f), Vector3::Down()));
    GameObject* instance = Instantiate(*prefab, Vector3(0.f, 2.f, 0.f), Quaternion::Identity());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0.f, 10.f, 0.f), Vector3::Down(), hit));
    // Comparing instance IDs makes sure the hit is the new object and not the prefab it was made
    // from.
    EXPECT_EQ(hit.collider->gameObject().GetInstanceID(), instance->GetInstanceID());
    EXPECT_EQ(hit.rigidbody(), instance->GetComponent<Rigidbody>());
}

TEST_F(RigidbodyTest, BadMassIsClampedWithAWarning) {
    GameObject* ball = Ball("Ball", Vector3::Zero());
    Rigidbody* rb = AddBody(ball);
    // Zero or negative mass would break the step's division by mass, so the setter puts a positive
    // value in its place and warns.
    rb->SetMass(-3.f);
    EXPECT_GT(rb->mass(), 0.f);
    EXPECT_TRUE(log().Contains(LogLevel::Warning, "mass must be greater than zero"));
}

// The same scene twice in two engines gives bit-identical trajectories.
std::vector<Vector3> RunPileScene() {
    ScopedLogCapture capture;
    // Each call has its own engine, gone when the function returns, so no state from the first run
    // reaches the second. The log capture is declared earlier and therefore outlives it.
    Engine engine;
    engine.AddSystem(std::make_unique<PhysicsWorld>());
    GameObject* floor = GameObject::Create("Floor");
    floor->transform().SetPosition(Vector3(0.f, -0.5f, 0.f));
    floor->AddComponent<BoxCollider>()->SetSize(Vector3(40.f, 1.f, 40.f));
    std::vector<GameObject*> bodies;
    for (int i = 0; i < 12; ++i) {
        GameObject* go = GameObject::Create("Body");
        // Three x offsets and two z offsets make the bodies strike each other off centre. Body 5,
        // for example, starts at (0.6, 6.5, 0.2).
        go->transform().SetPosition(Vector3(0.3f * static_cast<float>(i % 3),
                                            1.f + 1.1f * static_cast<float>(i),
                                            0.2f * static_cast<float>(i % 2)));
        go->transform().SetRotation(
            Quaternion::Euler(10.f * static_cast<float>(i), 7.f * static_cast<float>(i), 0.f));
        // Even bodies are boxes and odd ones spheres, so the pile mixes different kinds of
        // contact.
        if (i % 2 == 0)
            go->AddComponent<BoxCollider>();
        else
            go->AddComponent<SphereCollider>();
        go->AddComponent<Rigidbody>();
        bodies.push_back(go);
    }
    engine.RunFrames(180);
    std::vector<Vector3> out;
    // The positions are copied out while the engine still exists, and the body pointers are not
    // used after that.
    for (GameObject* go : bodies)
        out.push_back(go->transform().position());
    return out;
}

TEST(PhysicsDeterminism, SameInputsGiveTheSameTrajectories) {
    // Exact equality below is intended: a tolerance would hide small differences that grow as a
    // pile of contacts is simulated further.
    std::vector<Vector3> first = RunPileScene();
    std::vector<Vector3> second = RunPileScene();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i], second[i]) << "body " << i;
}

} // namespace
} // namespace engine::testing
