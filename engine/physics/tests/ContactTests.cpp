/*
 * Exercises contact reporting from the outside: each test builds a small scene, hangs
 * ContactRecorder scripts on the objects, runs whole fixed steps and then counts the events
 * recorded. The matrix suite checks which pairings of static, kinematic and dynamic colliders
 * report at all, while the other tests cover event data, child colliders, flag changes, callbacks
 * that alter the scene, layers, materials and long runs. Exact counts depend on the order of setup
 * and stepping, because a pair gives one Enter on the step it first touches and a Stay on later
 * steps.
 */
#include "PhysicsTestSupport.h"

#include "engine/core/ObjectOps.h"

#include <cmath>

namespace engine::testing {
namespace {

using ContactTest = PhysicsTest;

// Static means a collider without a Rigidbody; the other two kinds get one and differ in the
// kinematic flag.
enum class Kind { Static, Kinematic, Dynamic };

// One row of the matrix. The name becomes the suffix of the generated test, so it must be unique
// and use characters that GoogleTest accepts in test names.
struct PairCase {
    const char* name;
    Kind a;
    bool aTrigger;
    Kind b;
    bool bTrigger;
    const char* expected; // "Collision", "Trigger" or "" (nothing reported)
};

// Runs one scene per PairCase on top of the physics fixture, so every row starts from its own
// engine.
class ContactMatrixTest : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {
protected:
    // Gravity is off for both body kinds, so bodies don't fall out of the overlap while the steps
    // run. The recorder is returned because it also leads back to its object through gameObject().
    ContactRecorder* Make(const char* name, Kind kind, bool trigger, Vector3 pos) {
        GameObject* go = Box(name, pos);
        go->GetComponent<BoxCollider>()->SetIsTrigger(trigger);
        if (kind != Kind::Static)
            AddBody(go, kind == Kind::Kinematic, false);
        return go->AddComponent<ContactRecorder>();
    }
};

TEST_P(ContactMatrixTest, WhichPairsReport) {
    const PairCase& c = GetParam();
    ContactRecorder* a = Make("A", c.a, c.aTrigger, Vector3::Zero());
    // Unit boxes with centres 0.9 apart overlap by 0.1 in y, so the pair already touches on the
    // first step.
    ContactRecorder* b = Make("B", c.b, c.bTrigger, Vector3(0.f, 0.9f, 0.f));
    StepPhysics(3);
    std::string expected = c.expected;
    for (ContactRecorder* r : {a, b}) {
        // Both sides are checked, so a report that reached only one of the two objects would fail.
        // Rows expecting nothing require zero for both kinds of Enter.
        EXPECT_EQ(r->Count("CollisionEnter"), expected == "Collision" ? 1 : 0) << r->gameObject().name();
        EXPECT_EQ(r->Count("TriggerEnter"), expected == "Trigger" ? 1 : 0) << r->gameObject().name();
        if (!expected.empty()) {
            // Three steps split into one Enter and two Stays. The expected word is also the prefix
            // of the event name, giving "CollisionStay" or "TriggerStay".
            EXPECT_EQ(r->Count(expected + "Stay"), 2) << "stay every step after enter";
        }
    }
}

// The rows follow two rules. Two solid colliders report a Collision only if at least one body is
// dynamic; with a trigger on either side, a Trigger is reported if at least one side has a body of
// any kind. Hence a kinematic box against a static one is silent until one of them becomes a
// trigger.
INSTANTIATE_TEST_SUITE_P(
    Matrix, ContactMatrixTest,
    ::testing::Values(
        PairCase{"DynamicStatic", Kind::Dynamic, false, Kind::Static, false, "Collision"},
        PairCase{"DynamicKinematic", Kind::Dynamic, false, Kind::Kinematic, false, "Collision"},
        PairCase{"DynamicDynamic", Kind::Dynamic, false, Kind::Dynamic, false, "Collision"},
        PairCase{"KinematicStatic", Kind::Kinematic, false, Kind::Static, false, ""},
        PairCase{"KinematicKinematic", Kind::Kinematic, false, Kind::Kinematic, false, ""},
        PairCase{"StaticTriggerStatic", Kind::Static, true, Kind::Static, false, ""},
        PairCase{"StaticTriggerStaticTrigger", Kind::Static, true, Kind::Static, true, ""},
        PairCase{"StaticTriggerKinematic", Kind::Static, true, Kind::Kinematic, false, "Trigger"},
        PairCase{"StaticTriggerDynamic", Kind::Static, true, Kind::Dynamic, false, "Trigger"},
        PairCase{"KinematicTriggerStatic", Kind::Kinematic, true, Kind::Static, false, "Trigger"},
        PairCase{"KinematicTriggerStaticTrigger", Kind::Kinematic, true, Kind::Static, true, "Trigger"},
        PairCase{"KinematicTriggerKinematic", Kind::Kinematic, true, Kind::Kinematic, false, "Trigger"},
        PairCase{"DynamicTriggerDynamicTrigger", Kind::Dynamic, true, Kind::Dynamic, true, "Trigger"}),
    [](const auto& p) { return std::string(p.param.name); });

// Follows one contact from first touch through resting to separation, checking the Collision data
// as seen by the falling ball.
TEST_F(ContactTest, CollisionLifecycleAndData) {
    Floor();
    GameObject* ball = Ball("Ball", Vector3(0.f, 1.5f, 0.f));
    Rigidbody* rb = AddBody(ball);
    auto* rec = ball->AddComponent<ContactRecorder>();
    // This recorder sits on an object without a collider, so it must stay empty; it shows that
    // events go to the objects involved and not to every script.
    auto* floorRec = GameObject::Create("Unrelated")->AddComponent<ContactRecorder>();
    int steps = 0;
    // Stops on the very step that reports the Enter, so the data below describes the impact and
    // not the resting contact. The limit of 100 steps turns a missed contact into a failed
    // assertion instead of an endless loop.
    while (rec->Count("CollisionEnter") == 0 && steps++ < 100)
        StepPhysics(1);
    ASSERT_EQ(rec->Count("CollisionEnter"), 1);
    // This reference points into the recorder's vector, which grows with each later Stay and may
    // then reallocate. It must not be used after the next StepPhysics call.
    const Collision& hit = rec->collisions.front();
    EXPECT_EQ(hit.collider()->gameObject().name(), "Floor");
    // The floor has a collider but no body, so the other side is identified by its collider and
    // object alone.
    EXPECT_EQ(hit.rigidbody(), nullptr);
    EXPECT_EQ(hit.gameObject()->name(), "Floor");
    ASSERT_GT(hit.contactCount(), 0);
    EXPECT_TRUE(Vector3::Approximately(hit.GetContact(0).normal, Vector3::Up(), 1e-3f))
        << "points at the receiver";
    EXPECT_NEAR(hit.GetContact(0).point.y, 0.f, 0.05f);
    EXPECT_EQ(hit.GetContact(0).thisCollider.Get(), ball->GetComponent<Collider>());
    // The ball's lowest point starts at y = 1, so it falls 1 m. With gravity near 9.8 that gives
    // about 4.4 m/s, comfortably above the limit of 3.
    EXPECT_GT(hit.relativeVelocity().y, 3.f) << "the floor comes up at the falling ball";
    EXPECT_GT(hit.impulse().y, 0.f);
    EXPECT_EQ(floorRec->events.size(), 0u);

    StepPhysics(5);
    EXPECT_EQ(rec->Count("CollisionEnter"), 1);
    // Each of the five steps after the Enter has to produce a Stay; a ball that briefly lost the
    // floor would fall short here or add a second Enter.
    EXPECT_GE(rec->Count("CollisionStay"), 5);
    // The upward speed is large enough to part the ball from the floor within the next steps,
    // which ends the pair with a single Exit.
    rb->SetVelocity(Vector3(0.f, 20.f, 0.f));
    StepPhysics(5);
    EXPECT_EQ(rec->Count("CollisionExit"), 1);
}

// The sensor has no Rigidbody of its own and so belongs to the character's body. Its events are
// therefore expected on three objects: the sensor, the character and the zone.
TEST_F(ContactTest, BothSidesAndTheBodysObjectReceiveChildColliderEvents) {
    GameObject* zone = Box("Zone", Vector3::Zero(), Vector3(4.f, 4.f, 4.f));
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* zoneRec = zone->AddComponent<ContactRecorder>();

    GameObject* character = GameObject::Create("Character");
    character->transform().SetPosition(Vector3(0.f, 0.f, 10.f));
    Rigidbody* rb = AddBody(character, true);
    auto* bodyRec = character->AddComponent<ContactRecorder>();
    GameObject* sensor = Box("Sensor", Vector3::Zero());
    // The sensor's zero position is meant as a local one, which places it on the character at z =
    // 10, far outside the zone that ends at z = 2.
    sensor->transform().SetParent(&character->transform(), false);
    sensor->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* sensorRec = sensor->AddComponent<ContactRecorder>();
    // A second recorder on the same object, so the only difference from the one that must hear the
    // events is the enabled flag.
    auto* disabledRec = sensor->AddComponent<ContactRecorder>();
    disabledRec->SetEnabled(false);

    // One step with the sensor outside the zone first, so the later Enter comes from the move and
    // not from the starting pose.
    StepPhysics(1);
    rb->MovePosition(Vector3::Zero());
    StepPhysics(2);
    EXPECT_EQ(sensorRec->Count("TriggerEnter"), 1);
    EXPECT_EQ(sensorRec->events.front(), "TriggerEnter:Zone");
    EXPECT_EQ(bodyRec->Count("TriggerEnter"), 1) << "the body's object hears its child's trigger";
    EXPECT_EQ(zoneRec->Count("TriggerEnter"), 1);
    // Each side is told about the other's collider. The zone therefore names the sensor, although
    // it is the character's body that moved.
    EXPECT_EQ(zoneRec->events.front(), "TriggerEnter:Sensor");
    EXPECT_TRUE(disabledRec->events.empty()) << "disabled scripts get no callbacks";

    character->transform().SetPosition(Vector3(0.f, 0.f, 10.f)); // moved by code
    StepPhysics(2);
    EXPECT_EQ(sensorRec->Count("TriggerExit"), 1);
    EXPECT_EQ(zoneRec->Count("TriggerExit"), 1);
}

// A child collider with a body of its own is a separate body: it moves with its parent, and its
// contacts reach only its own object, never the parent body's (a wide sensor on a character).
TEST_F(ContactTest, AChildWithItsOwnBodyKeepsItsContactsFromTheParentsBody) {
    GameObject* zone = Box("Zone", Vector3::Zero(), Vector3(4.f, 4.f, 4.f));
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);

    GameObject* character = GameObject::Create("Character");
    character->transform().SetPosition(Vector3(0.f, 0.f, 10.f));
    Rigidbody* rb = AddBody(character, true);
    auto* bodyRec = character->AddComponent<ContactRecorder>();
    GameObject* sensor = Box("Sensor", Vector3::Zero());
    sensor->transform().SetParent(&character->transform(), false);
    sensor->GetComponent<BoxCollider>()->SetIsTrigger(true);
    // This extra body is what sets the scene apart from the previous test: the sensor's collider
    // now belongs to it and no longer to the character's body.
    AddBody(sensor, true);
    auto* sensorRec = sensor->AddComponent<ContactRecorder>();

    StepPhysics(1);
    rb->MovePosition(Vector3::Zero());
    StepPhysics(2);
    EXPECT_EQ(sensorRec->Count("TriggerEnter"), 1) << "the child's body followed its parent";
    EXPECT_EQ(bodyRec->Count("TriggerEnter"), 0) << "the parent's body hears nothing of it";
}

TEST_F(ContactTest, TriggerFlagToggledAtRunTime) {
    Floor();
    // Centred at 0.49 with a half height of 0.5, the box reaches 0.01 into the floor, so it
    // touches at once. With gravity off, nothing but the contact moves it.
    GameObject* runner = Box("Runner", Vector3(0.f, 0.49f, 0.f));
    AddBody(runner, false, false);
    auto* rec = runner->AddComponent<ContactRecorder>();
    StepPhysics(2);
    ASSERT_EQ(rec->Count("CollisionEnter"), 1);

    runner->GetComponent<BoxCollider>()->SetIsTrigger(true);
    // Clears any speed the solid contact gave the box, so that a change in y below could come only
    // from a trigger still being pushed.
    runner->GetComponent<Rigidbody>()->SetVelocity(Vector3::Zero());
    float y = runner->transform().position().y;
    StepPhysics(2);
    EXPECT_EQ(rec->Count("CollisionExit"), 0) << "changing the flag drops the old pair silently";
    EXPECT_EQ(rec->Count("TriggerEnter"), 1);
    // Two steps as a trigger give one Enter and one Stay, which shows that the pair starts afresh
    // under its new kind.
    EXPECT_EQ(rec->Count("TriggerStay"), 1);
    EXPECT_NEAR(runner->transform().position().y, y, 1e-5f) << "triggers feel no contact";

    runner->GetComponent<BoxCollider>()->SetIsTrigger(false);
    StepPhysics(1);
    EXPECT_EQ(rec->Count("TriggerExit"), 0);
    // The count covers the whole test: one Enter from the start and one from becoming solid again.
    EXPECT_EQ(rec->Count("CollisionEnter"), 2);
}

// Changes the scene from within a contact callback, while other contacts of the same step may
// still be waiting for delivery.
TEST_F(ContactTest, DisablingOrDestroyingInsideACallbackIsSafeAndRaisesNoExit) {
    GameObject* hazard = Box("Hazard", Vector3::Zero());
    hazard->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* hazardRec = hazard->AddComponent<ContactRecorder>();
    GameObject* runner = Box("Runner", Vector3(0.f, 0.5f, 0.f));
    AddBody(runner, true);
    auto* runnerRec = runner->AddComponent<ContactRecorder>();
    GameObject* victim = Box("Victim", Vector3(0.f, -0.5f, 0.f));
    victim->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* victimRec = victim->AddComponent<ContactRecorder>();
    int victimEvents = 0;
    // Counts into a local variable because the victim is destroyed during the step, and its
    // recorder can't be read afterwards.
    victimRec->onEvent = [&](const std::string&, Collider&) { ++victimEvents; };

    // The runner dies on its first touch: it disables its own collider and destroys the victim.
    bool died = false;
    // The died flag limits this to the first touch. The runner enters the hazard again at the end
    // of the test, and by then the victim pointer no longer refers to a live object.
    runnerRec->onEvent = [&](const std::string& kind, Collider&) {
        if (kind == "TriggerEnter" && !died) {
            died = true;
            runner->GetComponent<BoxCollider>()->SetEnabled(false);
            DestroyImmediate(victim);
        }
    };
    StepPhysics(1);
    // The runner touches two triggers; whichever pair comes first, the rest is skipped.
    EXPECT_EQ(runnerRec->events.size(), 1u) << "nothing more for a collider disabled in its callback";
    EXPECT_LE(hazardRec->Count("TriggerEnter") + victimEvents, 1) << "pending callbacks with it are skipped";
    // Either 0 or 1, depending on which pair and which side was served first, so the final check
    // compares against this value and not a fixed number.
    int hazardEnters = hazardRec->Count("TriggerEnter");
    StepPhysics(3);
    EXPECT_EQ(runnerRec->Count("TriggerExit"), 0);
    EXPECT_EQ(hazardRec->Count("TriggerExit"), 0);
    EXPECT_EQ(hazardRec->Count("TriggerStay"), 0);

    runner->GetComponent<BoxCollider>()->SetEnabled(true);
    StepPhysics(1);
    EXPECT_EQ(hazardRec->Count("TriggerEnter"), hazardEnters + 1) << "enabled again, it enters again";
}

TEST_F(ContactTest, IgnoredLayersNeitherCollideNorReport) {
    Floor();
    // The pair is set as (0, 9) and read back as (9, 0), so the setting has to hold in either
    // order. The floor is on layer 0, the default of Box.
    Physics::IgnoreLayerCollision(0, 9);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 0));
    GameObject* ghost = Box("Ghost", Vector3(0.f, 1.f, 0.f), Vector3::One(), 9);
    AddBody(ghost);
    auto* rec = ghost->AddComponent<ContactRecorder>();
    StepPhysics(60);
    EXPECT_LT(ghost->transform().position().y, -1.f) << "falls through the floor";
    EXPECT_TRUE(rec->events.empty());

    Physics::IgnoreLayerCollision(0, 9, false);
    ghost->transform().SetPosition(Vector3(0.f, 1.f, 0.f));
    StepPhysics(60);
    // A unit box at rest on a floor whose top is y = 0 has its centre at 0.5.
    EXPECT_NEAR(ghost->transform().position().y, 0.5f, 0.05f);
    EXPECT_EQ(rec->Count("CollisionEnter"), 1);
}

// Where the two colliders ask for different modes, one mode outranks the other whatever the
// argument order suggests: Maximum beats Minimum and gives 0.6, and Multiply beats Minimum and
// gives 0.2 * 0.6 = 0.12.
TEST_F(ContactTest, BouncinessAndFrictionCombine) {
    EXPECT_FLOAT_EQ(
        PhysicMaterial::Combine(0.2f, PhysicMaterialCombine::Average, 0.6f, PhysicMaterialCombine::Average),
        0.4f);
    EXPECT_FLOAT_EQ(
        PhysicMaterial::Combine(0.2f, PhysicMaterialCombine::Maximum, 0.6f, PhysicMaterialCombine::Minimum),
        0.6f);
    EXPECT_FLOAT_EQ(
        PhysicMaterial::Combine(0.2f, PhysicMaterialCombine::Multiply, 0.6f, PhysicMaterialCombine::Minimum),
        0.12f);

    GameObject* floor = Floor();
    PhysicMaterial bouncy;
    bouncy.bounciness = 1.f;
    bouncy.bounceCombine = PhysicMaterialCombine::Maximum;
    floor->GetComponent<Collider>()->SetMaterial(bouncy);
    GameObject* ball = Ball("Ball", Vector3(0.f, 2.f, 0.f));
    Rigidbody* rb = AddBody(ball);
    float maxUp = 0.f;
    for (int i = 0; i < 60; ++i) {
        StepPhysics(1);
        // The highest upward speed is kept over all steps, since gravity slows the ball again
        // straight after the bounce. A 1.5 m drop gives about 5.4 m/s with gravity near 9.8, so 4
        // leaves room for losses.
        maxUp = std::max(maxUp, rb->velocity().y);
    }
    EXPECT_GT(maxUp, 4.f) << "the ball bounces back up";
}

// Drives its body forward with a sideways sway, leaving vertical motion to physics.
class FloorRunner : public Script {
public:
    // Has to be set before the first fixed step, because FixedUpdate dereferences it without a
    // check.
    Rigidbody* body = nullptr;
    int steps = 0;
    void FixedUpdate() override {
        // Time is counted in the runner's own steps of 0.02, so the sway is the same on every run.
        const float t = 0.02f * static_cast<float>(steps++);
        // The current y velocity is passed back unchanged; writing 0 there would hide the small
        // hops that the test looks for.
        body->SetVelocity(Vector3(2.f * std::sin(1.5f * t), body->velocity().y, 6.f));
    }
};

// Both shapes start exactly touching the floor: the capsule's centre is at half its height of 1.8,
// the sphere's at its radius. They are driven with the same velocity from 6 m apart, so they don't
// meet and their contacts come from the floor alone.
TEST_F(ContactTest, BodiesDrivenAlongAFlatFloorNeverLoseIt) {
    GameObject* floor = Box("Floor", Vector3(0.f, -0.5f, 0.f), Vector3(40.f, 1.f, 60.f));
    GameObject* capsule = GameObject::Create("Capsule");
    capsule->transform().SetPosition(Vector3(-3.f, 0.9f, -25.f));
    auto* shape = capsule->AddComponent<CapsuleCollider>();
    shape->SetRadius(0.4f);
    shape->SetHeight(1.8f);
    GameObject* sphere = Ball("Sphere", Vector3(3.f, 0.5f, -25.f));
    for (GameObject* go : {capsule, sphere}) {
        Rigidbody* rb = AddBody(go);
        // Without this the capsule could tip over and the sphere would roll, and the contact would
        // no longer be that of an upright shape sliding along.
        rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
        go->AddComponent<FloorRunner>()->body = rb;
    }
    auto* floorRec = floor->AddComponent<ContactRecorder>();
    auto* capsuleRec = capsule->AddComponent<ContactRecorder>();
    auto* sphereRec = sphere->AddComponent<ContactRecorder>();

    StepPhysics(300);
    for (ContactRecorder* rec : {capsuleRec, sphereRec}) {
        SCOPED_TRACE(rec->gameObject().name());
        EXPECT_EQ(rec->Count("CollisionEnter"), 1);
        EXPECT_EQ(rec->Count("CollisionExit"), 0);
        // Of 300 steps one is the Enter, which leaves at most 299 Stays; 298 allows the first
        // contact to be reported one step late.
        EXPECT_GE(rec->Count("CollisionStay"), 298);
    }
    EXPECT_EQ(floorRec->Count("CollisionEnter"), 2);
    EXPECT_EQ(floorRec->Count("CollisionExit"), 0);
    // At 6 m/s and 0.02 s a step, 300 steps cover 36 m, from z = -25 to about 11, still short of
    // the floor's edge at 30.
    EXPECT_GT(capsule->transform().position().z, 5.f) << "sanity: it ran";
}

} // namespace
} // namespace engine::testing
