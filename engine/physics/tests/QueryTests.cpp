/*
 * Checks the physics queries against small scenes whose answers can be worked out by hand. The
 * scene tests place boxes, balls and meshes, run a ray, sweep, overlap, closest-point or bounds
 * query, and compare the object found, the distance and the normal. The simulation is not stepped
 * in between, so moves, resizes, layer changes and disabling have to reach a query through the
 * engine's own synchronisation. A recurring rule is how a query treats shapes it starts in: rays
 * and single sweeps skip them, while the sweeps that return a list report the ones being moved
 * into, at distance 0.
 */
#include "PhysicsTestSupport.h"

#include "engine/physics/LayerMask.h"

#include <array>
#include <functional>

#include "engine/core/ObjectOps.h"

namespace engine::testing {
namespace {

using QueryTest = PhysicsTest;

TEST_F(QueryTest, RaycastReportsPointNormalDistanceAndCollider) {
    // Two units deep and centred at z = 5, the box has its near face at z = 4. That gives the
    // distance and point below, and a normal facing back towards the ray's origin.
    GameObject* box = Box("Box", Vector3(0.f, 0.f, 5.f), Vector3(2.f, 2.f, 2.f));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::Zero(), Vector3::Forward(), hit, 100.f));
    EXPECT_NEAR(hit.distance, 4.f, 1e-3f);
    EXPECT_TRUE(Vector3::Approximately(hit.point, Vector3(0.f, 0.f, 4.f), 1e-3f));
    EXPECT_TRUE(Vector3::Approximately(hit.normal, Vector3::Back(), 1e-3f));
    EXPECT_EQ(hit.collider->gameObject().name(), "Box");
    // Without a Rigidbody the hit's transform is that of the collider's own object and rigidbody()
    // is null; with one, transform() gives the body's object instead.
    EXPECT_EQ(hit.transform(), &box->transform());
    EXPECT_EQ(hit.rigidbody(), nullptr);

    // A limit of 3.5 ends half a unit before the face at z = 4.
    EXPECT_FALSE(Physics::Raycast(Vector3::Zero(), Vector3::Forward(), 3.5f)) << "too short";
    EXPECT_FALSE(Physics::Raycast(Vector3::Zero(), Vector3::Back(), 100.f));
    EXPECT_FALSE(Physics::Raycast(Vector3::Zero(), Vector3::Zero(), 100.f)) << "no direction, no hit";
    // The direction's length neither scales nor limits the reach: a vector of length 3 still finds
    // the face 4 units away.
    EXPECT_TRUE(Physics::Raycast(Vector3::Zero(), Vector3(0.f, 0.f, 3.f))) << "direction is normalised";
}

TEST_F(QueryTest, TransformChangesAreSeenByTheNextQuery) {
    GameObject* box = Box("Box", Vector3(0.f, 0.f, 5.f));
    // No step runs after this write, so the ray itself has to see the new pose: 10 minus half the
    // unit depth is 9.5.
    box->transform().SetPosition(Vector3(0.f, 0.f, 10.f));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::Zero(), Vector3::Forward(), hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    // Depth 4 puts the near face at 10 - 2 = 8.
    box->GetComponent<BoxCollider>()->SetSize(Vector3(1.f, 1.f, 4.f));
    ASSERT_TRUE(Physics::Raycast(Vector3::Zero(), Vector3::Forward(), hit));
    EXPECT_NEAR(hit.distance, 8.f, 1e-3f);
    // The z scale multiplies the collider's size: 4 * 2 = 8 deep, so the near face is at 10 - 4 =
    // 6.
    box->transform().SetLocalScale(Vector3(1.f, 1.f, 2.f));
    ASSERT_TRUE(Physics::Raycast(Vector3::Zero(), Vector3::Forward(), hit));
    EXPECT_NEAR(hit.distance, 6.f, 1e-3f) << "scale applies to the shape";
    box->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(Vector3::Zero(), Vector3::Forward()));
}

TEST_F(QueryTest, RayStartingInsideAColliderIgnoresItForEveryShape) {
    Box("Far", Vector3(0.f, 0.f, 10.f));
    // The holder stays at the origin, where the rays start, so each of its shapes surrounds the
    // start point.
    GameObject* holder = GameObject::Create("Inside");
    std::vector<Collider*> shapes{holder->AddComponent<BoxCollider>(), holder->AddComponent<SphereCollider>(),
                                  holder->AddComponent<CapsuleCollider>()};
    auto* convex = holder->AddComponent<MeshCollider>();
    auto cube = std::make_shared<CollisionMesh>();
    // Each bit of i picks the sign of one axis: i = 5 (binary 101) gives (0.5, -0.5, 0.5). Eight
    // values give the eight corners.
    for (int i = 0; i < 8; ++i)
        cube->vertices.push_back(Vector3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f));
    // One triangle is enough here because the collider is made convex and its hull spans the
    // vertices.
    cube->indices = {0, 1, 2};
    convex->SetSharedMesh(cube);
    convex->SetConvex(true);
    shapes.push_back(convex);
    for (Collider* only : shapes) {
        // Enabling one shape at a time ties a failure to that shape; otherwise a single faulty
        // shape would spoil the result for the others too.
        for (Collider* c : shapes)
            c->SetEnabled(c == only);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Vector3::Zero(), Vector3::Forward(), hit)) << only->type().name;
        EXPECT_EQ(hit.collider->gameObject().name(), "Far") << only->type().name;
        // The list form must leave the surrounding shape out as well, not merely sort it behind
        // the far box.
        EXPECT_EQ(Physics::RaycastAll(Vector3::Zero(), Vector3::Forward()).size(), 1u) << only->type().name;
    }
}

TEST_F(QueryTest, ConcaveMeshesAreHitOnTheirFrontFacesOnly) {
    GameObject* go = GameObject::Create("Quad");
    auto mesh = std::make_shared<CollisionMesh>();
    // A quad at z = 5 facing -z (clockwise seen from -z).
    mesh->vertices = {{-1.f, -1.f, 5.f}, {-1.f, 1.f, 5.f}, {1.f, 1.f, 5.f}, {1.f, -1.f, 5.f}};
    // Both triangles share the diagonal from corner 0 to corner 2 and wind the same way, so they
    // face the same side.
    mesh->indices = {0, 1, 2, 0, 2, 3};
    go->AddComponent<MeshCollider>()->SetSharedMesh(mesh);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::Zero(), Vector3::Forward(), hit));
    EXPECT_NEAR(hit.distance, 5.f, 1e-3f);
    EXPECT_TRUE(Vector3::Approximately(hit.normal, Vector3::Back(), 1e-3f));
    // The ray passes through (0, 0), which lies on the shared diagonal, so either triangle may be
    // named. The check therefore asks for a valid index, not a particular one.
    EXPECT_GE(hit.triangleIndex, 0);
    EXPECT_FALSE(Physics::Raycast(Vector3(0.f, 0.f, 10.f), Vector3::Back())) << "back face";
}

TEST_F(QueryTest, BadMeshIsRefusedWithAnError) {
    GameObject* go = GameObject::Create("Broken");
    auto* mc = go->AddComponent<MeshCollider>();
    auto mesh = std::make_shared<CollisionMesh>();
    // A single vertex makes 0 the one valid index, so 1 and 2 below are out of range.
    mesh->vertices = {{0.f, 0.f, 0.f}};
    mesh->indices = {0, 1, 2};
    mc->SetSharedMesh(mesh);
    // The refused mesh is not kept, so the collider is left without one, and the error names the
    // object so that the bad asset can be found.
    EXPECT_EQ(mc->sharedMesh(), nullptr);
    EXPECT_TRUE(log().Contains(LogLevel::Error, "triangle index out of range"));
    EXPECT_TRUE(log().Contains(LogLevel::Error, "Broken"));
}

struct TriggerCase {
    const char* name;
    QueryTriggerInteraction interaction;
    // Passed to SetQueriesHitTriggers; it decides the result in the UseGlobal rows alone.
    bool global;
    // Whether the trigger should be found; if not, the query must carry on to the solid wall
    // behind it.
    bool hitsTrigger;
};

class TriggerQueryTest : public PhysicsTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TriggerQueryTest, TriggersFollowTheInteraction) {
    // The trigger stands in front of the wall on the same line, so the name of the first hit shows
    // whether triggers were counted.
    GameObject* zone = Box("Zone", Vector3(0.f, 0.f, 3.f));
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    Box("Wall", Vector3(0.f, 0.f, 6.f));
    Physics::SetQueriesHitTriggers(GetParam().global);
    const char* expected = GetParam().hitsTrigger ? "Zone" : "Wall";
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::Zero(), Vector3::Forward(), hit, 100.f, Physics::kAllLayers,
                                 GetParam().interaction));
    EXPECT_EQ(hit.collider->gameObject().name(), expected);
    // Sweeps and overlaps take the same setting as rays, and each has to honour it.
    ASSERT_TRUE(Physics::SphereCast(Vector3::Zero(), 0.2f, Vector3::Forward(), hit, 100.f,
                                    Physics::kAllLayers, GetParam().interaction));
    EXPECT_EQ(hit.collider->gameObject().name(), expected);
    // The sphere sits at the zone's centre and reaches z = 3.2, far short of the wall's face at z
    // = 5.5, so the count depends on the trigger alone.
    EXPECT_EQ(
        Physics::OverlapSphere(Vector3(0.f, 0.f, 3.f), 0.2f, Physics::kAllLayers, GetParam().interaction)
            .size(),
        GetParam().hitsTrigger ? 1u : 0u);
}

// The Ignore and Collide rows set the global flag to the opposite of their own rule, which proves
// that an explicit choice overrides it. The lambda makes each row's name the test's suffix.
INSTANTIATE_TEST_SUITE_P(
    Interactions, TriggerQueryTest,
    ::testing::Values(TriggerCase{"GlobalOn", QueryTriggerInteraction::UseGlobal, true, true},
                      TriggerCase{"GlobalOff", QueryTriggerInteraction::UseGlobal, false, false},
                      TriggerCase{"Ignore", QueryTriggerInteraction::Ignore, true, false},
                      TriggerCase{"Collide", QueryTriggerInteraction::Collide, false, true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(QueryTest, LayerMasksAndTheIgnoreRaycastLayer) {
    LayerMask::SetLayerName(8, "Ground");
    // Three boxes stand in line at z = 2, 4 and 6, each on a different layer, so the first one hit
    // tells which layers the mask let through.
    Box("Hidden", Vector3(0.f, 0.f, 2.f), Vector3::One(), LayerMask::NameToLayer("Ignore Raycast"));
    Box("Ground", Vector3(0.f, 0.f, 4.f), Vector3::One(), 8);
    Box("Other", Vector3(0.f, 0.f, 6.f));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::Zero(), Vector3::Forward(), hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Ground") << "the default mask skips Ignore Raycast";
    ASSERT_TRUE(Physics::Raycast(Vector3::Zero(), Vector3::Forward(), hit, 100.f, Physics::kAllLayers));
    EXPECT_EQ(hit.collider->gameObject().name(), "Hidden");
    // With the Default layer alone in the mask the ray passes through both nearer boxes and finds
    // the one at z = 6.
    ASSERT_TRUE(
        Physics::Raycast(Vector3::Zero(), Vector3::Forward(), hit, 100.f, LayerMask::GetMask({"Default"})));
    EXPECT_EQ(hit.collider->gameObject().name(), "Other");
    // An unknown name adds no bits to the mask, so the known layer beside it still works and one
    // box is found.
    EXPECT_EQ(Physics::RaycastAll(Vector3::Zero(), Vector3::Forward(), 100.f,
                                  LayerMask::GetMask({"Ground", "Nope"}))
                  .size(),
              1u);
    // Layers are read live: moving an object to another layer changes what queries find.
    hit.collider->gameObject().SetLayer(8);
    // hit still refers to the box at z = 6 from the Default-only ray. It now shares layer 8 with
    // the box at z = 4, so the count goes from 1 to 2.
    EXPECT_EQ(Physics::RaycastAll(Vector3::Zero(), Vector3::Forward(), 100.f, LayerMask::GetMask({"Ground"}))
                  .size(),
              2u);
}

TEST(LayerMaskNames, DefaultsLookupsAndErrors) {
    // This test runs without the physics fixture, so it captures the log itself to be able to look
    // for the error.
    ScopedLogCapture capture;
    struct Row {
        const char* name;
        int layer;
    };
    for (Row r : {Row{"Default", 0}, Row{"TransparentFX", 1}, Row{"Ignore Raycast", 2}, Row{"Water", 4},
                  Row{"UI", 5}, Row{"NoSuchLayer", -1}, Row{"", -1}}) {
        EXPECT_EQ(LayerMask::NameToLayer(r.name), r.layer) << r.name;
        // Unknown names map to -1, which is not a layer, so the reverse lookup is tried for real
        // layers only.
        if (r.layer >= 0) {
            EXPECT_EQ(LayerMask::LayerToName(r.layer), r.name);
        }
    }
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::LayerToName(32), "");
    // A mask has one bit per layer: layers 0 and 4 give 1 + 16 = 17.
    EXPECT_EQ(LayerMask::GetMask({"Default", "Water"}), (1 << 0) | (1 << 4));
    // A mask has 32 bits, so 40 cannot be a layer; the call must log an error.
    LayerMask::SetLayerName(40, "Bad");
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "outside 0..31"));
    // Bit 2 is the Ignore Raycast layer from the table above, which the default mask leaves out.
    EXPECT_EQ(Physics::kDefaultRaycastLayers & (1 << 2), 0);
}

TEST_F(QueryTest, AllQueriesGiveOneHitPerColliderNearestFirstAndNonAllocDropsTheFarthest) {
    // The boxes are created farthest first, B4 at z = 12 down to B1 at z = 3, so creation order
    // cannot pass for nearest-first order.
    for (int i = 4; i >= 1; --i)
        Box("B" + std::to_string(i), Vector3(0.f, 0.f, 3.f * static_cast<float>(i)));
    auto hits = Physics::RaycastAll(Vector3::Zero(), Vector3::Forward());
    ASSERT_EQ(hits.size(), 4u);
    for (size_t i = 0; i < hits.size(); ++i)
        EXPECT_EQ(hits[i].collider->gameObject().name(), "B" + std::to_string(i + 1));
    std::array<RaycastHit, 2> buffer;
    // The return value counts the hits written, not the hits found: four boxes lie on the ray and
    // two slots exist. The nearest two are kept, so the last slot holds B2.
    EXPECT_EQ(Physics::RaycastNonAlloc(Vector3::Zero(), Vector3::Forward(), buffer), 2);
    EXPECT_EQ(buffer[1].collider->gameObject().name(), "B2");
    EXPECT_EQ(Physics::SphereCastAll(Vector3::Zero(), 0.3f, Vector3::Forward()).size(), 4u);
    std::array<RaycastHit, 3> sweepBuffer;
    // The sweep follows the same rule: four boxes in its path, three slots, so 3 comes back.
    EXPECT_EQ(Physics::SphereCastNonAlloc(Vector3::Zero(), 0.3f, Vector3::Forward(), sweepBuffer), 3);
}

TEST_F(QueryTest, SweepsReportDistanceAndSurfaceNormal) {
    Floor();
    RaycastHit hit;
    // A sweep's distance is how far the centre travels until the surface touches. The floor's top
    // is at y = 0, so a sphere of radius 0.5 stops at y = 0.5, having moved 2 - 0.5 = 1.5.
    ASSERT_TRUE(Physics::SphereCast(Vector3(0.f, 2.f, 0.f), 0.5f, Vector3::Down(), hit, 5.f));
    EXPECT_NEAR(hit.distance, 1.5f, 0.02f);
    EXPECT_TRUE(Vector3::Approximately(hit.normal, Vector3::Up(), 1e-2f));
    EXPECT_NEAR(hit.point.y, 0.f, 0.02f);
    // 1.4 is just short of the 1.5 needed for contact.
    EXPECT_FALSE(Physics::SphereCast(Vector3(0.f, 2.f, 0.f), 0.5f, Vector3::Down(), hit, 1.4f));

    // The wall's near face is at x = 5 - 0.5 = 4.5. The capsule and the box below start clear of
    // the floor, so it cannot turn up as an overlap.
    Box("Wall", Vector3(5.f, 1.f, 0.f), Vector3(1.f, 2.f, 4.f));
    ASSERT_TRUE(Physics::CapsuleCast(Vector3(0.f, 0.5f, 0.f), Vector3(0.f, 1.5f, 0.f), 0.4f, Vector3::Right(),
                                     hit, 10.f));
    EXPECT_NEAR(hit.distance, 4.5f - 0.4f, 0.02f);
    EXPECT_TRUE(Vector3::Approximately(hit.normal, Vector3::Left(), 1e-2f));
    ASSERT_TRUE(Physics::BoxCast(Vector3(0.f, 1.f, 0.f), Vector3(0.5f, 0.4f, 0.5f), Vector3::Right(), hit,
                                 Quaternion::Identity(), 10.f));
    // The vector passed to BoxCast holds half extents: the box's leading face starts at x = 0.5,
    // leaving 4.5 - 0.5 = 4 to travel.
    EXPECT_NEAR(hit.distance, 4.f, 0.02f);
    EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
}

TEST_F(QueryTest, SweepsThatStartOverlapping) {
    Floor();
    // The wall fills x from 0 to 1. The sphere's centre at x = 0.2 is inside it, and its lowest
    // point, 0.3 - 0.4 = -0.1, is below the floor's top.
    GameObject* wall = Box("Wall", Vector3(0.5f, 1.f, 0.f), Vector3(1.f, 2.f, 4.f));
    // The sphere overlaps the wall and sinks into the floor.
    Vector3 origin(0.2f, 0.3f, 0.f);
    RaycastHit hit;
    EXPECT_FALSE(Physics::SphereCast(origin, 0.4f, Vector3::Right(), hit, 0.5f))
        << "single sweeps do not report what they start in";

    // The list form reports a shape it starts in if the motion goes deeper into it. Moving right
    // does so for the wall, whose nearest face is on the left, but runs parallel to the floor.
    auto into = Physics::SphereCastAll(origin, 0.4f, Vector3::Right(), 0.5f);
    ASSERT_EQ(into.size(), 1u) << "the floor is slid along, not hit";
    EXPECT_EQ(into[0].collider.Get(), wall->GetComponent<Collider>());
    EXPECT_EQ(into[0].distance, 0.f);
    // For a hit at the start the normal is the sweep direction itself, not its reverse, so callers
    // cannot read it as a surface facing them.
    EXPECT_EQ(into[0].normal, Vector3::Right()) << "the sweep's direction";

    EXPECT_TRUE(Physics::SphereCastAll(origin, 0.4f, Vector3::Left(), 0.5f).empty()) << "leaving both";
    // Downwards the roles swap: the motion goes into the floor and runs along the wall.
    auto down = Physics::SphereCastAll(origin, 0.4f, Vector3::Down(), 0.5f);
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].collider->gameObject().name(), "Floor");
    EXPECT_EQ(down[0].distance, 0.f);
}

// Bullet's contact test misjudges a sphere sunk into the side of a long wall as apart from it; a
// sweep along the wall from there must still treat the wall as started in.
TEST_F(QueryTest, SweepAlongALongWallItStartsInDoesNotHitIt) {
    // The wall's near face is at x = 10 and the sphere reaches 9.707 + 0.4 = 10.107. The wall runs
    // from z = -100 to 100, so the sweep stays far from its ends.
    Box("Wall", Vector3(10.25f, 1.f, 0.f), Vector3(0.5f, 2.f, 200.f));
    const Vector3 origin(9.707f, 0.9f, -44.48f); // 0.107 into the wall
    RaycastHit hit;
    EXPECT_FALSE(Physics::SphereCast(origin, 0.4f, Vector3::Forward(), hit, 2.f));
    EXPECT_TRUE(Physics::SphereCastAll(origin, 0.4f, Vector3::Forward(), 2.f).empty()) << "sliding along";
    // From the same start, turning the sweep into the wall must report it at distance 0, so the
    // wall is recognised as overlapped and not simply lost.
    auto into = Physics::SphereCastAll(origin, 0.4f, Vector3::Right(), 2.f);
    ASSERT_EQ(into.size(), 1u) << "going into it";
    EXPECT_EQ(into[0].distance, 0.f);
}

// The obstacle probe of a bot: a capsule whose lower cap rests on the floor, swept forwards.
TEST_F(QueryTest, CapsuleRestingOnTheFloorFindsTheObstacleAndNoSidewaysFloorHit) {
    Floor();
    Box("Crate", Vector3(0.f, 0.5f, 3.f));
    // Exactly touching, sunk in by 0.02 and hovering by 0.001: small height errors must not change
    // what the probe sees.
    for (float bottom : {0.f, -0.02f, 0.001f}) {
        const float r = 0.3f, half = 0.6f;
        Vector3 centre(0.f, bottom + half, 0.f);
        // The cast takes the centres of the two caps, half - r = 0.3 either side of the middle.
        // With bottom = 0 they are at y = 0.3 and 0.9, so the lower cap just touches y = 0.
        Vector3 offset = Vector3::Up() * (half - r);
        auto hits = Physics::CapsuleCastAll(centre - offset, centre + offset, r, Vector3::Forward(), 3.f);
        bool crate = false;
        for (const RaycastHit& h : hits) {
            if (h.collider->gameObject().name() == "Crate") {
                crate = true;
                // The crate's near face is at z = 2.5, so the capsule travels 2.5 - 0.3 = 2.2.
                EXPECT_NEAR(h.distance, 2.5f - r, 0.02f) << bottom;
                EXPECT_TRUE(Vector3::Approximately(h.normal, Vector3::Back(), 1e-2f)) << bottom;
            } else {
                // Floor hits are allowed, but their normals must point mostly up. A sideways one
                // would make the floor look like an obstacle ahead.
                EXPECT_GE(h.normal.y, 0.65f) << "a floor hit must look like a floor; bottom " << bottom;
            }
        }
        EXPECT_TRUE(crate) << bottom;
    }
}

// A bot's probes start inside its own colliders: single sweeps skip whatever they start in, on
// bodies of one collider or several, whatever the shape, and still find what lies ahead.
TEST_F(QueryTest, ProbesFromInsideTheCastersOwnBody) {
    struct Row {
        const char* name;
        std::function<void(GameObject&)> build; // the caster's own colliders around (0, 1, 0)
        float radius;
        Vector3 direction;
        const char* expected; // the object hit, nullptr for none
        float distance;
    };
    // Height includes the caps, so this capsule stands from y = 0 to 1.8 and holds the sweep's
    // start at y = 1.
    auto capsule = [](GameObject& go) {
        auto* c = go.AddComponent<CapsuleCollider>();
        c->SetRadius(0.4f);
        c->SetHeight(1.8f);
        c->SetCenter(Vector3(0.f, 0.9f, 0.f));
    };
    // Distances are measured from (0, 1, 0). The floor is 1 below, so radius 0.3 gives 0.7. The
    // crate's near face is at z = 1.5, so radius 0.4 gives 1.1 and radius 0.2 gives 1.3.
    const std::vector<Row> rows = {
        {"ground from the capsule's centre", capsule, 0.3f, Vector3::Down(), "Floor", 0.7f},
        {"ahead with the capsule's own radius", capsule, 0.4f, Vector3::Forward(), "Crate", 1.1f},
        {"ahead past a sphere and a box of the same body",
         [&](GameObject& go) {
             capsule(go);
             // Sphere, box and capsule all contain the start, so skipping just the first one found
             // would not be enough to reach the crate.
             go.AddComponent<SphereCollider>()->SetCenter(Vector3(0.f, 1.f, 0.2f));
             auto* box = go.AddComponent<BoxCollider>();
             box->SetCenter(Vector3(0.f, 1.f, 0.f));
             box->SetSize(Vector3(0.6f, 0.6f, 0.6f));
         },
         0.2f, Vector3::Forward(), "Crate", 1.3f},
        {"ahead into a child collider that does not hold the start",
         [&](GameObject& go) {
             capsule(go);
             GameObject* bumper = GameObject::Create("Bumper");
             bumper->transform().SetParent(&go.transform(), false);
             // The bumper's near face is at z = 0.8 - 0.1 = 0.7, outside the starting sphere, so
             // it is hit after 0.7 - 0.1 = 0.6. Belonging to the caster's body does not hide it;
             // what matters is whether the sweep starts in it.
             bumper->transform().SetLocalPosition(Vector3(0.f, 0.9f, 0.8f));
             bumper->AddComponent<BoxCollider>()->SetSize(Vector3(0.4f, 0.4f, 0.2f));
         },
         0.1f, Vector3::Forward(), "Bumper", 0.6f},
        {"ahead from inside a turned box",
         [](GameObject& go) {
             // A default box is centred on its object, so the object itself is moved to the start
             // point. The turn checks that the start is judged against the rotated shape.
             go.transform().SetPositionAndRotation(Vector3(0.f, 1.f, 0.f),
                                                   Quaternion::Euler(0.f, 30.f, 20.f));
             go.AddComponent<BoxCollider>();
         },
         0.2f, Vector3::Forward(), "Crate", 1.3f},
        {"behind: nothing there", capsule, 0.4f, Vector3::Back(), nullptr, 0.f},
    };
    Floor();
    Box("Crate", Vector3(0.f, 1.f, 2.f));
    for (const Row& row : rows) {
        GameObject* bot = GameObject::Create("Bot");
        row.build(*bot);
        AddBody(bot)->SetConstraints(RigidbodyConstraints::FreezeAll);
        RaycastHit hit;
        const bool found = Physics::SphereCast(Vector3(0.f, 1.f, 0.f), row.radius, row.direction, hit, 3.f);
        // This stops the test on a mismatch, so hit is read only after a sweep that found
        // something.
        ASSERT_EQ(found, row.expected != nullptr) << row.name;
        if (found) {
            EXPECT_EQ(hit.collider->gameObject().name(), row.expected) << row.name;
            EXPECT_NEAR(hit.distance, row.distance, 0.02f) << row.name;
        }
        // The next bot is built in the same place, so this one has to be gone before the next
        // sweep.
        DestroyImmediate(bot);
    }
}

TEST_F(QueryTest, OverlapsAndCheckSphere) {
    Floor();
    Box("Near", Vector3(1.f, 0.5f, 0.f), Vector3::One(), 8);
    Ball("Far", Vector3(6.f, 0.5f, 0.f));
    // The sphere reaches 0.6, while the box's face and the floor's top are each 0.5 away, so both
    // are found. The mask below keeps the box alone.
    auto found = Physics::OverlapSphere(Vector3(0.f, 0.5f, 0.f), 0.6f);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(Physics::OverlapSphere(Vector3(0.f, 0.5f, 0.f), 0.6f, 1 << 8).size(), 1u);
    // The box reaches down to 2 - 1.2 = 0.8, below the ball's top at y = 1 but above the floor.
    EXPECT_EQ(Physics::OverlapBox(Vector3(6.f, 2.f, 0.f), Vector3(0.5f, 1.2f, 0.5f)).size(), 1u)
        << "the ball only";
    // This box sits in the gap between the two objects, x from 3 to 4, with its underside at y =
    // 0.1, clear of the floor.
    EXPECT_EQ(Physics::OverlapBox(Vector3(3.5f, 0.5f, 0.f), Vector3(0.5f, 0.4f, 0.5f), Quaternion::Identity(),
                                  Physics::kAllLayers)
                  .size(),
              0u);
    // The capsule's lower side is at 2 - 1.1 = 0.9. Both objects rise to y = 1 and are touched;
    // the floor at y = 0 is not.
    EXPECT_EQ(Physics::OverlapCapsule(Vector3(1.f, 2.f, 0.f), Vector3(6.f, 2.f, 0.f), 1.1f).size(), 2u);
    EXPECT_TRUE(Physics::CheckSphere(Vector3(6.f, 1.f, 0.f), 0.1f));
    EXPECT_FALSE(Physics::CheckSphere(Vector3(3.5f, 1.f, 0.f), 0.5f));
    std::array<Collider*, 1> one{};
    // Two colliders overlap, but the buffer has one slot, so the count is cut to 1.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3(0.f, 0.5f, 0.f), 0.6f, one), 1);
}

// One row of the closest-point table. Query and expected point are given for an object at the
// origin, so the test can carry both along when it moves the object.
struct ClosestCase {
    const char* name;
    std::function<Collider*(GameObject*)> make;
    Vector3 query;
    Vector3 expected;
};

// Gives the convex and concave rows the same mesh: the hull uses all eight corners, while the
// triangles cover one face.
std::shared_ptr<CollisionMesh> UnitCube() {
    auto cube = std::make_shared<CollisionMesh>();
    for (int i = 0; i < 8; ++i)
        cube->vertices.push_back(Vector3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f));
    // Only the -x face as triangles: the hull still covers the whole cube.
    cube->indices = {0, 2, 6, 0, 6, 4};
    return cube;
}

TEST_F(QueryTest, ClosestPointPerShape) {
    auto box = [](GameObject* g) -> Collider* { return g->AddComponent<BoxCollider>(); };
    auto sphere = [](GameObject* g) -> Collider* { return g->AddComponent<SphereCollider>(); };
    auto capsule = [](GameObject* g) -> Collider* {
        return g->AddComponent<CapsuleCollider>();
    }; // r 0.5, h 2
    auto convex = [](GameObject* g) -> Collider* {
        auto* m = g->AddComponent<MeshCollider>();
        m->SetSharedMesh(UnitCube());
        m->SetConvex(true);
        return m;
    };
    // Left concave, the collider consists of the -x face alone and has no inside.
    auto concave = [](GameObject* g) -> Collider* {
        auto* m = g->AddComponent<MeshCollider>();
        m->SetSharedMesh(UnitCube());
        return m;
    };
    // A point inside a solid shape comes back unchanged. The concave row differs: its query is
    // within the cube, yet the answer lies on the single face at x = -0.5.
    std::vector<ClosestCase> cases{
        {"box outside", box, {3.f, 0.2f, 0.f}, {0.5f, 0.2f, 0.f}},
        {"box corner", box, {2.f, 2.f, 2.f}, {0.5f, 0.5f, 0.5f}},
        {"box inside", box, {0.1f, 0.2f, 0.3f}, {0.1f, 0.2f, 0.3f}},
        {"sphere outside", sphere, {0.f, 3.f, 0.f}, {0.f, 0.5f, 0.f}},
        {"sphere inside", sphere, {0.1f, 0.f, 0.f}, {0.1f, 0.f, 0.f}},
        {"capsule side", capsule, {2.f, 0.3f, 0.f}, {0.5f, 0.3f, 0.f}},
        {"capsule top", capsule, {0.f, 4.f, 0.f}, {0.f, 1.f, 0.f}},
        {"convex outside", convex, {3.f, 0.f, 0.f}, {0.5f, 0.f, 0.f}},
        {"convex inside", convex, {0.2f, 0.1f, 0.f}, {0.2f, 0.1f, 0.f}},
        {"concave nearest surface", concave, {0.f, 0.1f, 0.2f}, {-0.5f, 0.1f, 0.2f}},
    };
    for (const ClosestCase& c : cases) {
        GameObject* go = GameObject::Create(c.name);
        Collider* col = c.make(go);
        EXPECT_TRUE(Vector3::Approximately(col->ClosestPoint(c.query), c.expected, 1e-4f))
            << c.name << ": " << col->ClosestPoint(c.query);
        // Moved and turned the collider follows its transform; the static form takes any pose.
        Vector3 pos(10.f, 0.f, 0.f);
        Quaternion rot = Quaternion::Euler(0.f, 90.f, 0.f);
        go->transform().SetPositionAndRotation(pos, rot);
        // Turning and shifting the query like the object must turn and shift the answer in the
        // same way.
        Vector3 moved = col->ClosestPoint(pos + rot * c.query);
        EXPECT_TRUE(Vector3::Approximately(moved, pos + rot * c.expected, 1e-4f))
            << c.name << " moved: " << moved;
        // The collider still stands at x = 10, turned by 90 degrees. The pose passed in replaces
        // that one, so the unmoved answer is expected.
        EXPECT_TRUE(Vector3::Approximately(
            Physics::ClosestPoint(c.query, *col, Vector3::Zero(), Quaternion::Identity()), c.expected, 1e-4f))
            << c.name;
        DestroyImmediate(go);
    }
}

TEST_F(QueryTest, BoundsFollowScaleRotationAndEnabledState) {
    GameObject* go = GameObject::Create("Scaled");
    go->transform().SetPosition(Vector3(1.f, 2.f, 3.f));
    go->transform().SetLocalScale(Vector3(2.f, 1.f, 1.f));
    auto* box = go->AddComponent<BoxCollider>();
    // The centre is in local space and is scaled too: 0.5 * 2 = 1, added to the object's x of 1,
    // gives 2.
    box->SetCenter(Vector3(0.5f, 0.f, 0.f));
    Bounds b = box->bounds();
    EXPECT_TRUE(Vector3::Approximately(b.center, Vector3(2.f, 2.f, 3.f)));
    EXPECT_TRUE(Vector3::Approximately(b.size(), Vector3(2.f, 1.f, 1.f)));
    // A quarter turn about y swaps the x and z sizes, so (2, 1, 1) becomes (1, 1, 2).
    go->transform().SetRotation(Quaternion::Euler(0.f, 90.f, 0.f));
    b = box->bounds();
    EXPECT_TRUE(Vector3::Approximately(b.size(), Vector3(1.f, 1.f, 2.f), 1e-4f));

    auto* capsule = GameObject::Create("Capsule")->AddComponent<CapsuleCollider>();
    // Direction 0 lays the capsule along x. Its height of 3 includes the caps, and the other two
    // sizes are the diameter, 0.5.
    capsule->SetDirection(0);
    capsule->SetRadius(0.25f);
    capsule->SetHeight(3.f);
    EXPECT_TRUE(Vector3::Approximately(capsule->bounds().size(), Vector3(3.f, 0.5f, 0.5f), 1e-4f));
    // A direction out of range is refused with an error and the old one stays.
    capsule->SetDirection(7);
    EXPECT_EQ(capsule->direction(), 0);
    EXPECT_TRUE(log().Contains(LogLevel::Error, "direction must be 0"));

    auto* sphere = GameObject::Create("Sphere")->AddComponent<SphereCollider>();
    // A sphere cannot become an ellipsoid, so the largest scale counts on every axis: 0.5 * 3 =
    // 1.5.
    sphere->transform().SetLocalScale(Vector3(1.f, 3.f, 2.f));
    EXPECT_TRUE(Vector3::Approximately(sphere->bounds().extents, Vector3(1.5f, 1.5f, 1.5f), 1e-4f))
        << "largest axis";
    sphere->SetEnabled(false);
    EXPECT_EQ(sphere->bounds(), Bounds()) << "disabled colliders have empty bounds";
}

} // namespace
} // namespace engine::testing
