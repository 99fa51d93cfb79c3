/*
 * Checks the level's decorative and scenery components: what they show, where they move and what
 * they leave behind. Each component is configured while its object is inactive and then woken, so
 * its start-up code sees the test's values. The tests then run frames and read transforms,
 * materials or text. Several depend on the player standing near the origin, since distance to him
 * drives the effect.
 */
#include "LevelFixture.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/WorldText.h"
#include "level/ArrowSettup.h"
#include "level/Balancing.h"
#include "level/GenerateElement.h"
#include "level/HideWall.h"
#include "level/RandomNumber.h"
#include "level/Translating.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace level_test {
namespace {

class PropsTest : public LevelTest {
protected:
    void SetUp() override { StartOn(); }

    // A component of type T on a new object at `at`, set up by `fill` before it wakes.
    template <class T, class Fill> T* Prop(const Vector3& at, Fill fill) {
        engine::GameObject* go = Make("Prop", at);
        go->SetActive(false);
        T* c = go->AddComponent<T>();
        fill(*c);
        go->SetActive(true);
        return c;
    }
};

TEST_F(PropsTest, ArrowsShowNearThePlayerAndGrowInOnceWhenHeComes) {
    auto* near = Prop<ArrowSettup>({0, 0, 50}, [](ArrowSettup&) {});
    // The far arrow has a scale of 2 so that growing back to its own size can be told from growing
    // to 1.
    engine::Transform& far = Prop<ArrowSettup>({0, 0, 100}, [](ArrowSettup& a) {
                                 a.transform().SetLocalScale({2, 2, 2});
                             })->transform();
    EXPECT_EQ(near->transform().localScale(), Vector3(1, 1, 1)) << "within 75: full size";
    EXPECT_EQ(far.localScale(), Vector3::Zero());
    Advance(0.5);
    EXPECT_EQ(far.localScale(), Vector3::Zero());
    // This leaves 70 units to the far arrow, inside the limit of 75. The transform and the body
    // are moved together so that they agree on where the player is.
    character->transform().SetPosition({0, 0, 30});
    body->SetPosition({0, 0, 30});
    Advance(0.15);
    const float mid = far.localScale().x;
    EXPECT_GT(mid, 0.f);
    EXPECT_LT(mid, 2.f) << "growing";
    Advance(0.5);
    EXPECT_TRUE(Vector3::Approximately(far.localScale(), {2, 2, 2}, 1e-4f));
    character->transform().SetPosition({0, 0, 0});
    body->SetPosition({0, 0, 0});
    // The player is 100 away again, beyond the limit, so a two-way effect would have hidden the
    // arrow by now.
    Advance(0.5);
    EXPECT_TRUE(Vector3::Approximately(far.localScale(), {2, 2, 2}, 1e-4f)) << "never shrinks again";
}

TEST_F(PropsTest, HiddenWallsFadeWithThePlayersDistance) {
    engine::GameObject* wall = Make("Wall", {0, 0, 5});
    auto* renderer = wall->AddComponent<engine::MeshRenderer>();
    auto shared = std::make_shared<engine::Material>();
    shared->SetColor({1, 0.5f, 0.25f, 1});
    renderer->SetSharedMaterials({shared});
    Prop<HideWall>({}, [&](HideWall& h) {
        h.init = true;
        h.distance = 10.f;
        h.wallsToInit = {&wall->transform()};
    });
    Step();
    // The faded colour is on the renderer's own material instance, so other renderers that use the
    // shared material would keep theirs.
    const engine::Color c = renderer->material()->color();
    EXPECT_NEAR(c.a, 1.f - 0.8f * 0.5f, 1e-3f) << "5 of 10 away: alpha down by 0.4";
    EXPECT_NEAR(c.r, 1.f, 1e-3f) << "same hue";
    EXPECT_FLOAT_EQ(shared->color().a, 1.f) << "the shared material is untouched";
    // At 20 the wall is beyond the fade distance of 10, so it must return to full opacity and not
    // keep its last alpha.
    wall->transform().SetPosition({0, 0, 20});
    Step();
    EXPECT_NEAR(renderer->material()->color().a, 1.f, 1e-3f);
}

TEST_F(PropsTest, TranslatingAlternatesLegsAndGoesBackWhenDisabled) {
    auto* mover = Prop<Translating>({3, 0, 3}, [](Translating& t) {
        t.time = 2.f;
        t.curve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        t.firstPos = {0, 0, 0};
        t.secondPos = {0, 0, 10};
    });
    Advance(1.0);
    EXPECT_NEAR(mover->transform().localPosition().z, 5.f, 0.2f) << "first leg from secondPos to firstPos";
    // This stops at 1.99 s, just before the 2 s leg ends and the direction changes.
    Advance(0.99);
    EXPECT_NEAR(mover->transform().localPosition().z, 0.f, 0.2f);
    Advance(1.0);
    // Both legs pass z = 5 at their middle, so the position alone cannot tell them apart; toEnd()
    // settles the direction.
    EXPECT_NEAR(mover->transform().localPosition().z, 5.f, 0.2f);
    EXPECT_TRUE(mover->toEnd()) << "the second leg heads back";
    mover->SetEnabled(false);
    // The position it had before it moved comes back exactly, not one of the two end points.
    EXPECT_EQ(mover->transform().localPosition(), Vector3(3, 0, 3));
}

TEST_F(PropsTest, RandomNumbersStayWithinOneToMax) {
    std::set<std::string> seen;
    for (int seed = 0; seed < 60; ++seed) {
        // Seeding before the object wakes makes each draw repeatable, and changing the seed varies
        // the result.
        engine::Random::InitState(static_cast<uint32_t>(seed));
        engine::GameObject* go = Make("Number");
        go->SetActive(false);
        auto* text = go->AddComponent<engine::WorldText>();
        auto* number = go->AddComponent<RandomNumber>();
        number->max = 3;
        number->text = text;
        go->SetActive(true);
        // The number is written during waking, so the text can be read without running a frame.
        seen.insert(text->text());
        engine::DestroyImmediate(go);
    }
    // Comparing whole sets checks both ends: nothing falls outside 1 to 3, and the maximum itself
    // does come up.
    EXPECT_EQ(seen, (std::set<std::string>{"1", "2", "3"}));
}

TEST_F(PropsTest, BalancingSwingsByAngleTimesThePhysicsStep) {
    auto* swing = Prop<Balancing>({}, [](Balancing& b) {
        b.angle = 1500.f;
        b.axis = {0, 0, 1};
    });
    // The start pose of -1500 degrees is the same as -60 after four full turns, so measuring it
    // would push the widest angle past the expected 30.
    FixedSteps(1); // the start pose (-angle x axis) lasts until the first physics step
    float widest = 0.f;
    for (int i = 0; i < 60 * 7; ++i) {
        Step();
        // Euler angles may come back as 330 for a swing of -30; DeltaAngle makes them signed, so
        // both sides measure 30.
        widest = std::max(widest,
                          std::abs(engine::Mathf::DeltaAngle(0.f, swing->transform().localEulerAngles().z)));
    }
    EXPECT_NEAR(widest, 30.f, 0.2f) << "1500 x 0.02";
}

TEST_F(PropsTest, AnEmptyVariantListLeavesThePlaceholder) {
    auto* generate = Prop<GenerateElement>({}, [](GenerateElement&) {});
    Step();
    EXPECT_FALSE(generate->gameObject().isDestroyed());
    // One error after a frame shows that the empty list is reported once and the placeholder is
    // kept.
    EXPECT_EQ(Errors("GenerateElement"), 1u);

    auto variant = engine::Prefab::Create("Variant");
    engine::GameObject* parent = Make("Parent");
    engine::GameObject* spot = Make("Spot", {4, 0, 2});
    spot->transform().SetParent(&parent->transform(), true);
    spot->SetActive(false);
    spot->transform().SetLocalScale({2, 2, 2});
    spot->AddComponent<GenerateElement>()->enemies = {variant};
    engine::Ref<engine::GameObject> handle = spot;
    spot->SetActive(true);
    Step();
    EXPECT_FALSE(handle) << "swapped for its variant";
    // A count of one means the variant took the placeholder's place under the same parent instead
    // of joining it; scale and position carry over too.
    ASSERT_EQ(parent->transform().childCount(), 1);
    EXPECT_EQ(parent->transform().GetChild(0)->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(parent->transform().GetChild(0)->position(), Vector3(4, 0, 2));
}

} // namespace
} // namespace level_test
