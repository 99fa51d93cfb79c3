/*
 * Checks that physics components can be described in JSON assets: registered types are loaded from
 * a prefab, instantiated and compared field by field with the document, and bad values must make
 * the load fail with a message naming the field. The fixture writes small material and mesh assets
 * into a scratch folder, which both tests refer to by path without the file extension. Types have
 * to be registered before anything is loaded, so the constructor does it first.
 */
#include "engine/physics/PhysicsTypes.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Reflection.h"
#include "engine/assets/testing/ScratchAssetsTest.h"
#include "engine/core/ObjectOps.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::Resources;

// An engine whose assets root is a temporary folder the test fills.
class PhysicsTypesTest : public engine::testing::ScratchAssetsTest {
protected:
    PhysicsTypesTest() : ScratchAssetsTest("physics-types") {
        engine::RegisterPhysicsTypes(engine::TypeRegistry::Instance());
        // Sets only two fields of the material; the prefab below refers to it by path, in contrast
        // to the material written inline on the box.
        Write("Materials/Ice.asset.json", R"({"dynamicFriction": 0.05, "frictionCombine": "Minimum"})");
        Write(
            "Meshes/Tetra.asset.json",
            R"({"vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1], [0, 1, 0]], "indices": [0, 1, 2, 0, 3, 1, 0, 2, 3, 1, 3, 2]})");
        // Valid JSON but an unusable mesh: with a single vertex, indices 1 and 2 are out of range.
        // The refusal test depends on that.
        Write("Meshes/Broken.asset.json", R"({"vertices": [[0, 0, 0]], "indices": [0, 1, 2]})");
    }

private:
};

// One field of an instance: what it holds against what the document says.
struct FieldCase {
    // Turns numbers, booleans and cast enums into double so that one table can hold them all. A
    // float such as 0.1f differs from 0.1 by roughly 1e-9 after this, far below the tolerance used
    // in the comparison.
    template <class A, class E>
    FieldCase(const char* name, A value, E want)
        : field(name), actual(static_cast<double>(value)), expected(static_cast<double>(want)) {}
    const char* field;
    double actual;
    double expected;
};

// The hinge on Bot names "Bot/Door", an object that appears only later in the document, so the
// reference can't be resolved while reading from top to bottom. Several fields are left out on
// purpose of the defaults check: the box material gives no friction, and the character joint sets
// only one limit.
const char* kBot = R"({"root": {"name": "Bot", "components": [
    {"type": "Rigidbody", "fields": {"mass": 3.5, "drag": 0.25, "angularDrag": 2, "useGravity": false,
                                     "isKinematic": true, "constraints": "FreezeRotationX|FreezeRotationZ"}},
    {"type": "CapsuleCollider", "enabled": false,
     "fields": {"isTrigger": true, "center": [0, 1, 0], "radius": 0.3, "height": 1.8, "direction": 2,
                "material": "Materials/Ice"}},
    {"type": "HingeJoint", "fields": {"connectedBody": "Bot/Door", "anchor": [0, 0.5, 0],
                                      "autoConfigureConnectedAnchor": true, "connectedAnchor": [1, 2, 3],
                                      "useLimits": true, "limits": {"min": -30, "max": 60}}}
  ],
  "children": [{"name": "Door", "components": [
    {"type": "Rigidbody"},
    {"type": "BoxCollider", "fields": {"center": [1, 0, 0], "size": [2, 3, 0.1],
                                       "material": {"bounciness": 0.5, "bounceCombine": "Maximum"}}},
    {"type": "MeshCollider", "fields": {"convex": true, "sharedMesh": "Meshes/Tetra"}},
    {"type": "CharacterJoint", "fields": {"enableCollision": true, "swing1Limit": {"limit": 25}}}
  ]}]
}})";

// Values are read from the instantiated copy and not from the template, so they have to survive
// both the parsing and the cloning.
TEST_F(PhysicsTypesTest, InstancedTemplateCarriesTheFields) {
    Write("Bot.prefab.json", kBot);
    auto prefab = Resources::Load<engine::Prefab>("Bot");
    // Stops here because the prefab is dereferenced next; the last log entry is printed, as it is
    // the likeliest to say why the load failed.
    ASSERT_TRUE(prefab) << (log().entries().empty() ? "" : log().entries().back().message);
    GameObject* bot = engine::Instantiate(*prefab->root());
    GameObject& door = bot->transform().Find("Door")->gameObject();

    auto* body = bot->GetComponent<engine::Rigidbody>();
    auto* capsule = bot->GetComponent<engine::CapsuleCollider>();
    auto* hinge = bot->GetComponent<engine::HingeJoint>();
    auto* box = door.GetComponent<engine::BoxCollider>();
    auto* mesh = door.GetComponent<engine::MeshCollider>();
    auto* character = door.GetComponent<engine::CharacterJoint>();
    // The table below reads through all of these pointers while it is being built, so one missing
    // component must end the test first.
    ASSERT_TRUE(body && capsule && hinge && box && mesh && character);

    // Each row gives a label, the value found and the value wanted, with booleans as 0 or 1. The
    // friction of 0.6 and the twist limit of -20 aren't in the document and show that omitted
    // fields keep their defaults. The row for connectedBody compares pointers, so a hinge still
    // tied to the template's door would fail. The mesh row falls back to 0 triangles if no mesh
    // was loaded, against the 12 indices / 3 = 4 expected.
    const FieldCase cases[] = {
        {"Rigidbody.mass", body->mass(), 3.5},
        {"Rigidbody.drag", body->drag(), 0.25},
        {"Rigidbody.angularDrag", body->angularDrag(), 2},
        {"Rigidbody.useGravity", body->useGravity(), 0},
        {"Rigidbody.isKinematic", body->isKinematic(), 1},
        {"Rigidbody.constraints", static_cast<uint32_t>(body->constraints()),
         static_cast<uint32_t>(engine::RigidbodyConstraints::FreezeRotationX |
                               engine::RigidbodyConstraints::FreezeRotationZ)},
        {"CapsuleCollider.enabled", capsule->enabled(), 0},
        {"CapsuleCollider.isTrigger", capsule->isTrigger(), 1},
        {"CapsuleCollider.center.y", capsule->center().y, 1},
        {"CapsuleCollider.radius", capsule->radius(), 0.3},
        {"CapsuleCollider.height", capsule->height(), 1.8},
        {"CapsuleCollider.direction", capsule->direction(), 2},
        {"CapsuleCollider.material asset friction", capsule->material().dynamicFriction, 0.05},
        {"CapsuleCollider.material asset combine", static_cast<int>(capsule->material().frictionCombine),
         static_cast<int>(engine::PhysicMaterialCombine::Minimum)},
        {"BoxCollider.size.z", box->size().z, 0.1},
        {"BoxCollider.center.x", box->center().x, 1},
        {"BoxCollider.material inline bounciness", box->material().bounciness, 0.5},
        {"BoxCollider.material inline keeps friction", box->material().dynamicFriction, 0.6},
        {"MeshCollider.convex", mesh->convex(), 1},
        {"MeshCollider.sharedMesh triangles", mesh->sharedMesh() ? mesh->sharedMesh()->triangleCount() : 0u,
         4},
        {"HingeJoint.connectedBody is the clone's door",
         hinge->connectedBody() == door.GetComponent<engine::Rigidbody>(), 1},
        {"HingeJoint.anchor.y", hinge->anchor().y, 0.5},
        {"HingeJoint.connectedAnchor.z", hinge->connectedAnchor().z, 3},
        {"HingeJoint.autoConfigureConnectedAnchor kept", hinge->autoConfigureConnectedAnchor(), 1},
        {"HingeJoint.useLimits", hinge->useLimits(), 1},
        {"HingeJoint.limits.min", hinge->limits().min, -30},
        {"HingeJoint.limits.max", hinge->limits().max, 60},
        {"CharacterJoint.enableCollision", character->enableCollision(), 1},
        {"CharacterJoint.swing1Limit", character->swing1Limit().limit, 25},
        {"CharacterJoint.lowTwistLimit default", character->lowTwistLimit().limit, -20},
    };
    for (const auto& c : cases) {
        // Adds the row's label to a failure, since the comparison itself would show only two
        // numbers.
        SCOPED_TRACE(c.field);
        EXPECT_NEAR(c.actual, c.expected, 1e-5);
    }

    // The mesh is written back as the path it came from, not lost as null.
    const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find("MeshCollider");
    engine::JsonWriter writer(engine::TypeRegistry::Instance());
    EXPECT_EQ(info->FindField("sharedMesh")->write(mesh, writer), "Meshes/Tetra");
}

// Each row puts one bad value into a single component and gives the error expected for it. The
// cases range from a number out of range and an unknown enum name to a wrong JSON type inside a
// nested material, assets that can't be loaded and a reference to an object without the needed
// body.
TEST_F(PhysicsTypesTest, BadValuesFailTheLoadNamingTheField) {
    const struct {
        const char* component;
        // The JSON object for the component's fields; the path in the message starts at
        // components[0] and continues into nested objects, as in material.bounciness.
        const char* fields;
        const char* message;
        const char* alsoLogged = nullptr; // an error of the asset the field names
    } cases[] = {
        {"Rigidbody", R"({"mass": -1})",
         "field 'components[0].Rigidbody.mass': mass must be above 0, got -1"},
        {"Rigidbody", R"({"constraints": "FreezeSideways"})", "field 'components[0].Rigidbody.constraints'"},
        {"CapsuleCollider", R"({"direction": 3})",
         "field 'components[0].CapsuleCollider.direction': direction must be 0 (X), 1 (Y) or 2 (Z), got 3"},
        {"BoxCollider", R"({"material": "Materials/None"})",
         "field 'components[0].BoxCollider.material': cannot load PhysicMaterial 'Materials/None'"},
        {"SphereCollider", R"({"material": {"bounciness": "high"}})",
         "field 'components[0].SphereCollider.material.bounciness': expected a number"},
        {"MeshCollider", R"({"sharedMesh": "Meshes/Broken"})",
         "field 'components[0].MeshCollider.sharedMesh': cannot load CollisionMesh 'Meshes/Broken'",
         "Meshes/Broken.asset.json: not a usable collision mesh (triangle index out of range)"},
        {"HingeJoint", R"({"connectedBody": "A"})",
         "field 'components[0].HingeJoint.connectedBody': the object has no Rigidbody"},
    };
    // Only the broken mesh row sets alsoLogged, because there the asset reports its own error in
    // addition to the field that refers to it; the other rows pass null.
    for (const auto& c : cases)
        ExpectComponentRefused(c.component, c.fields, c.message, c.alsoLogged);
}

} // namespace
