/*
 * Checks how a spawned racer's looks change: mesh colours, hats, weighted accessories, the
 * protection helmet and animator parameters. The fixture builds a short platform and spawns one
 * racer, and each test then drives the character or its animation handler directly. Most tests
 * step a frame first, so that the checks start from a character that has already dressed itself.
 */
#include "ai/tests/RacerWorld.h"

#include "ai/BotColorPalette.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace Karvex::racer_test {
namespace {

// The looks of the shipped racer template: body and head meshes, three items (a headwear beanie),
// two custom hats and the protection helmet.
class Looks : public RacerWorldTest {
protected:
    // The base set-up comes first, then the floor and the route, and the racer last, as it is
    // spawned onto them. The looks are asserted because the tests use the pointer unchecked.
    void SetUp() override {
        RacerWorldTest::SetUp();
        Platform(-5, 20);
        Build();
        racer = Spawn({0, 0, 1});
        looks = racer->GetAICharacter();
        ASSERT_NE(looks, nullptr);
    }
    // The name must be a child of the hat container: the result of Find is dereferenced without a
    // check.
    engine::GameObject* Hat(const char* name) const {
        return &looks->_customHatContainer->Find(name)->gameObject();
    }
    // Searches by object name and gives null when no item matches; the tests pass names the
    // template is known to have.
    engine::GameObject* Item(const char* name) const {
        for (const AIItem& item : looks->items)
            if (item.item->name() == name)
                return item.item.Get();
        return nullptr;
    }
    engine::Color MeshColor(size_t i) const { return looks->meshes[i]->material()->color(); }

    AIController* racer = nullptr;
    AICharacter* looks = nullptr;
};

TEST_F(Looks, TheFirstMeshTakesAPaletteColourAndTheOthersGrey) {
    Step();
    const auto& palette = BotColorPalette::COLORS();
    // The pick may differ between runs, so the test asks for membership in the palette and not for
    // one colour.
    EXPECT_NE(std::find(palette.begin(), palette.end(), MeshColor(0)), palette.end());
    EXPECT_EQ(MeshColor(0), looks->bodyColor());
    EXPECT_EQ(MeshColor(1), AICharacter::kOtherMeshesColor);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Info, "[AICharacter] "));
}

TEST_F(Looks, AnAccentColourCountsOnlyAboveAlpha001) {
    Step();
    const engine::Color before = MeshColor(0);
    // An alpha of exactly 0.01 lies on the excluded side of the limit, so the colour set before
    // must survive.
    looks->SetTournamentColor({1, 0, 0, 0.01f});
    EXPECT_EQ(MeshColor(0), before);
    looks->SetTournamentColor({1, 0, 0, 1});
    EXPECT_EQ(MeshColor(0), (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(MeshColor(1), AICharacter::kOtherMeshesColor);
}

TEST_F(Looks, AssignedHatsMatchTheChildNameExactly) {
    Step();
    struct Row {
        const char* answer;
        const char* worn;
    } rows[] = {{"Unicorn", "Unicorn"}, {"cowboy", nullptr}, {"", nullptr}, {"Cowboy", "Cowboy"}};
    // The rows share one character, so their order matters: "cowboy" comes while the Unicorn hat
    // is worn, and shows that a failed match also takes off the previous hat.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.answer);
        EXPECT_EQ(looks->EquipCustomHatNamed(row.answer), row.worn != nullptr);
        EXPECT_EQ(looks->selectedCustomHat() ? looks->selectedCustomHat()->gameObject().name() : "",
                  row.worn ? row.worn : "");
        for (const char* hat : {"Cowboy", "Unicorn"})
            EXPECT_EQ(Hat(hat)->activeSelf(), row.worn && std::string(hat) == row.worn) << hat;
    }
}

TEST_F(Looks, HeadwearIsBlockedUnderACustomHatOrWithExistingHatsOff) {
    // The fields are the object, its weight and whether it counts as headwear. The beanie and the
    // bracelet differ in that last flag, which is what decides the answers below.
    const AIItem beanie{Item("Beanie"), 1, true}, bracelet{Item("Bracelet"), 1, false};
    looks->_enableExistingHats = true;
    EXPECT_FALSE(looks->IsLegacyHeadwearBlocked(beanie, false));
    EXPECT_TRUE(looks->IsLegacyHeadwearBlocked(beanie, true));
    EXPECT_FALSE(looks->IsLegacyHeadwearBlocked(bracelet, true));
    looks->_enableExistingHats = false;
    EXPECT_TRUE(looks->IsLegacyHeadwearBlocked(beanie, false));
    EXPECT_FALSE(looks->IsLegacyHeadwearBlocked(bracelet, false));
}

TEST_F(Looks, AccessoriesWithoutWeightShowNothingAndAPickShowsOneItem) {
    Step();
    // Taken by reference, so the zero weights land in the character's own list.
    for (AIItem& item : looks->items)
        item.chance = 0;
    looks->SelectRandomAccesory(false, true);
    EXPECT_EQ(looks->shownItem(), nullptr);
    for (const AIItem& item : looks->items)
        EXPECT_FALSE(item.item->activeSelf());
    // One weighted item only: it shows on one draw in seven, and it is always that item.
    looks->items[1].chance = 4;
    int shown = 0;
    for (int i = 0; i < 700; ++i) {
        looks->SelectRandomAccesory(false, true);
        if (looks->shownItem()) {
            ++shown;
            EXPECT_EQ(looks->shownItem(), looks->items[1].item.Get());
        }
    }
    // 700 draws at one in seven give 100 on average. With independent draws the standard deviation
    // is about 9.3, so a margin of 30 is a little over three of them and a chance failure is rare.
    EXPECT_NEAR(shown, 100, 30);
}

TEST_F(Looks, TheHelmetHidesTheHatAndHeadwearAndTheHatReturnsWithoutIt) {
    Step();
    ASSERT_TRUE(looks->EquipCustomHatNamed("Cowboy"));
    // Switched on by hand, past the usual choice of accessories, so that the helmet has both a
    // custom hat and headwear to hide.
    Item("Beanie")->SetActive(true);
    looks->SetTournamentProtectionVisual(true);
    EXPECT_TRUE(looks->_tournamentProtectionHelmet->activeSelf());
    EXPECT_FALSE(Hat("Cowboy")->activeSelf());
    EXPECT_FALSE(Item("Beanie")->activeSelf());
    looks->SetTournamentProtectionVisual(false);
    EXPECT_FALSE(looks->_tournamentProtectionHelmet->activeSelf());
    // The custom hat comes back because it is still the selected one; headwear has no such return,
    // as the next check shows.
    EXPECT_TRUE(Hat("Cowboy")->activeSelf());
    EXPECT_FALSE(Item("Beanie")->activeSelf()) << "headwear hidden by the helmet stays hidden";
}

TEST_F(Looks, AnimatorParametersFollowTheRacersMovement) {
    engine::Animator* animator = AnimatorOf(*racer);
    Step();
    EXPECT_GE(animator->GetFloat("IdleAnim"), 0.f);
    EXPECT_LE(animator->GetFloat("RunAnim"), 1.f);
    auto* anim = racer->GetComponent<AIAnimationHandler>();
    anim->SetAnimJump();
    EXPECT_TRUE(animator->GetBool("Falling"));
    const float variant = animator->GetFloat("JumpAnim");
    // The jump variant is a pick among three whole values, so each of them must be accepted.
    EXPECT_TRUE(variant == 0.f || variant == 1.f || variant == 2.f) << variant;
    anim->SetAnimLanding();
    EXPECT_FALSE(animator->GetBool("Falling"));
    ASSERT_TRUE(anim->hasSlideAnimation());
    anim->SetAnimSlide(true, 0.12f, 0.02f);
    EXPECT_TRUE(animator->GetBool("Sliding"));
    EXPECT_GT(animator->GetFloat("SlideBlend"), 0.f);
    anim->ResetAnimSlide();
    EXPECT_FALSE(animator->GetBool("Sliding"));
    EXPECT_FLOAT_EQ(animator->GetFloat("SlideBlend"), 0.f);
    // Parameters can be read right after a call, but the animator changes state during an update,
    // hence the steps before the two state checks.
    anim->SetAnimCliming(true, true);
    Step();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Climbing"));
    anim->SetAnimWin();
    Step(20);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Win"));
}

} // namespace
} // namespace Karvex::racer_test
