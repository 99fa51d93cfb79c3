/*
 * Checks what engine::Instantiate carries from an original to its copy: registered fields and the
 * enabled flag travel, while other members start from their defaults. The Turret template holds a
 * Gunner that refers to a Muzzle on its child, so a retargeted reference can be told from one
 * still pointing into the original. Step runs frames, and the shot and flash counters then show
 * whose routine ran and through which muzzle. Types have to be registered before a template that
 * names them is loaded.
 */
#include "AssetsFixture.h"

#include "engine/core/ObjectOps.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

using namespace assets_test;
using engine::GameObject;
using engine::Resources;

namespace {

// Registered without fields, so a copy gets a Muzzle whose flashes is back at 0.
class Muzzle : public engine::Behaviour {
public:
    int flashes = 0;
};

// Never registered: nothing of it is serialised.
class Unlisted : public engine::Behaviour {
public:
    int value = 0;
};

// The shape of a game script: serialised settings and a reference from the template, and runtime
// state (a counter, a cached component, a routine handle) that only this instance may own.
class Gunner : public engine::Script {
public:
    engine::Ref<Muzzle> barrel; // serialised
    float rate = 1.f;           // serialised
    int shots = 0;
    // If this were copied, the guard in Start would keep the original's muzzle and the clone would
    // flash that one.
    engine::Ref<Muzzle> cached;
    engine::RoutineHandle firing;

    void Start() override {
        if (!cached)
            cached = GetComponentInChildren<Muzzle>();
        // A copied handle that is still running would stop the clone from starting a routine of
        // its own.
        if (!firing.IsRunning())
            firing = StartRoutine(Fire());
    }
    // Shoots before it waits, so the Step that starts the routine already counts one shot: c has 1
    // after a single Step, b has 2 after Step(2).
    engine::Routine Fire() {
        while (true) {
            ++shots;
            if (cached)
                ++cached->flashes;
            co_await engine::NextFrame();
        }
    }
};

const char* kTurret = R"({"root": {"name": "Turret",
    "components": [{"type": "Gunner", "fields": {"barrel": "Turret/Barrel", "rate": 2}}],
    "children": [{"name": "Barrel", "components": [{"type": "Muzzle"}]}]}})";

class CloneTest : public AssetsFixture {
protected:
    CloneTest() {
        engine::TypeRegistry& r = engine::TypeRegistry::Instance();
        r.Component<Muzzle>("Muzzle");
        // Leaving shots, cached and firing out of this list is what makes them runtime state to
        // the cloner.
        r.Component<Gunner>("Gunner").Field("barrel", &Gunner::barrel).Field("rate", &Gunner::rate);
        Write("Turret.prefab.json", kTurret);
    }
    static Muzzle* MuzzleOf(GameObject* turret) {
        return turret->transform().Find("Barrel")->gameObject().GetComponent<Muzzle>();
    }
};

TEST_F(CloneTest, EachInstanceStartsFreshRunsItsOwnRoutineAndPointsIntoItsOwnHierarchy) {
    auto prefab = Resources::Load<engine::Prefab>("Turret");
    ASSERT_TRUE(prefab);
    GameObject* first = engine::Instantiate(*prefab->root());
    Step(3);
    Gunner* a = first->GetComponent<Gunner>();
    ASSERT_TRUE(a->firing.IsRunning());
    ASSERT_GT(a->shots, 0);
    // Differs from the template's 2, so b's 3 must come from the live object, and c's 2 shows that
    // the template was not changed.
    a->rate = 3.f;

    // The second instance is cloned from the live first one, routine and all.
    GameObject* second = engine::Instantiate(*first);
    Gunner* b = second->GetComponent<Gunner>();
    EXPECT_EQ(b->shots, 0) << "runtime counters start from their defaults";
    EXPECT_FALSE(b->cached) << "runtime caches are not copied";
    EXPECT_FALSE(b->firing) << "routine handles are not copied";
    EXPECT_FLOAT_EQ(b->rate, 3.f) << "serialised fields come from the original";
    EXPECT_EQ(b->barrel.Get(), MuzzleOf(second)) << "serialised references are retargeted";

    // Taken before both instances run on. Had the clone fired through the original, these flashes
    // would rise by 4 in two frames, not 2.
    const int aShots = a->shots;
    const int aFlashes = MuzzleOf(first)->flashes;
    Step(2);
    ASSERT_TRUE(b->firing.IsRunning()) << "the clone started its own routine";
    EXPECT_NE(b->firing, a->firing);
    EXPECT_EQ(b->cached.Get(), MuzzleOf(second));
    EXPECT_EQ(b->shots, 2);
    EXPECT_EQ(MuzzleOf(second)->flashes, 2);
    EXPECT_EQ(a->shots, aShots + 2);
    EXPECT_EQ(MuzzleOf(first)->flashes, aFlashes + 2) << "the clone never fires through the original";

    a->StopRoutine(a->firing);
    EXPECT_FALSE(a->firing.IsRunning());
    EXPECT_TRUE(b->firing.IsRunning());

    GameObject* third = engine::Instantiate(*prefab->root());
    Gunner* c = third->GetComponent<Gunner>();
    EXPECT_FLOAT_EQ(c->rate, 2.f);
    EXPECT_EQ(c->barrel.Get(), MuzzleOf(third));
    Step();
    EXPECT_TRUE(c->firing.IsRunning());
    EXPECT_EQ(c->cached.Get(), MuzzleOf(third));
    EXPECT_EQ(c->shots, 1);
}

TEST_F(CloneTest, UnregisteredComponentsAreClonedAsFreshDefaultsWithTheirEnabledFlag) {
    GameObject* original = GameObject::Create("Original");
    original->AddComponent<Unlisted>()->value = 5;
    auto* muzzle = original->AddComponent<Muzzle>();
    muzzle->flashes = 4;
    muzzle->SetEnabled(false);
    original->AddComponent<Probe>()->speed = 6.f;

    GameObject* copy = engine::Instantiate(*original);
    ASSERT_NE(copy->GetComponent<Unlisted>(), nullptr);
    EXPECT_EQ(copy->GetComponent<Unlisted>()->value, 0);
    ASSERT_NE(copy->GetComponent<Muzzle>(), nullptr);
    EXPECT_EQ(copy->GetComponent<Muzzle>()->flashes, 0);
    EXPECT_FALSE(copy->GetComponent<Muzzle>()->enabled()) << "the enabled flag is part of the component";
    EXPECT_FLOAT_EQ(copy->GetComponent<Probe>()->speed, 6.f);
}

} // namespace
