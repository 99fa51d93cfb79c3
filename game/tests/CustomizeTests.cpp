/*
 * Tests the screen where the player chooses a colour and a hat, from the saved ids through the
 * button states to the objects shown on the preview and on the player's character. Build makes the
 * button templates, the item lists and the preview by hand and then runs Init, which reads the
 * save, so a test that needs a saved state must write it before calling Build. Afterwards the
 * tests press buttons or select hats and compare the states, the save and the visible objects. The
 * last test stands apart and covers turning the preview by dragging.
 */
#include "game/tests/MenuFixture.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/PointerEventData.h"
#include "game/CustomizableColor.h"
#include "game/CustomizableColorButton.h"
#include "game/CustomizableHat.h"
#include "game/CustomizableHatButton.h"
#include "game/CustomizeMenu.h"
#include "game/GizmoCharacter.h"
#include "game/GizmoCharacterSwipeArea.h"

#include <gtest/gtest.h>

#include <cmath>

namespace game_test {
namespace {

using State = CustomizableButtonState;

class Customize : public MenuTest {
protected:
    // The scene has to exist before Build, which hangs hat objects on the live player's character
    // and relies on the data manager.
    void SetUp() override { StartOn({MapList(MakeMap(MapLayout()), false)}); }

    // Builds the screen with three colours and the hats NONE, Cap and Crown, then runs Init.
    CustomizeMenu* Build() {
        colorButton = engine::Prefab::Create("ColorButton");
        {
            // The template's root carries all the components, so each copy made from it brings its
            // own border, video icon and lock already linked.
            engine::GameObject& root = *colorButton->root();
            root.AddComponent<engine::RectTransform>();
            root.AddComponent<engine::Image>();
            root.AddComponent<engine::Button>();
            auto* b = root.AddComponent<CustomizableColorButton>();
            b->_unlockableBorder = Child(root, "Border")->AddComponent<engine::Image>();
            b->_rewardedIcone = Child(root, "Ad");
            b->_locked = Child(root, "Lock");
        }
        hatButton = engine::Prefab::Create("HatButton");
        {
            engine::GameObject& root = *hatButton->root();
            root.AddComponent<engine::RectTransform>();
            root.AddComponent<engine::Image>();
            root.AddComponent<engine::Button>();
            auto* b = root.AddComponent<CustomizableHatButton>();
            b->_unlockableBorder = Child(root, "Border")->AddComponent<engine::Image>();
            b->_hatImage = Child(root, "Hat")->AddComponent<engine::Image>();
            b->_rewardedIcone = Child(root, "Ad");
            b->_locked = Child(root, "Lock");
        }
        engine::GameObject* screen = engine::GameObject::Create("CustomizeMenu");
        // Kept inactive while the lists, layouts and templates are filled in, so the screen does
        // not wake with empty fields.
        screen->SetActive(false);
        menu = screen->AddComponent<CustomizeMenu>();
        for (const char* id : {"Red", "Blue", "Green"}) {
            auto c = std::make_shared<CustomizableColor>();
            c->_id = id;
            // Only Red gets its own colour; Blue and Green are both blue. A test can tell red from
            // the others by the material, but not Blue from Green.
            c->Color = std::string(id) == "Red" ? engine::Color(1, 0, 0, 1) : engine::Color(0, 0, 1, 1);
            menu->_characterColorList.push_back(c);
        }
        engine::GameObject* preview = Child(*screen, "Preview");
        for (const char* id : {"NONE", "Cap", "Crown"}) {
            auto h = std::make_shared<CustomizableHat>();
            h->_id = id;
            CustomHat hat;
            hat.hatInfo = h;
            // NONE has no objects at all, so both pointers of the first entry stay unset and the
            // menu has to handle such a hat.
            if (std::string(id) != "NONE") {
                hat.GizmoCharaObj = Child(*preview, std::string("Gizmo") + id);
                hat.CharacterObj = Child(player->character->gameObject(), std::string("Char") + id);
                // Both objects start hidden, so one found active later was switched on by the
                // menu.
                hat.GizmoCharaObj->SetActive(false);
                hat.CharacterObj->SetActive(false);
            }
            menu->_characterHatList.push_back(hat);
        }
        auto* gizmo = preview->AddComponent<GizmoCharacter>();
        auto* body = preview->AddComponent<engine::MeshRenderer>();
        // The preview needs a material of its own, because the equipped colour is read back from
        // it.
        body->SetSharedMaterials({std::make_shared<engine::Material>()});
        gizmo->_mesh = body;
        menu->_gizmoChara = gizmo;
        menu->_colorButtonLayout = &Child(*screen, "Colors")->transform();
        menu->_hatButtonLayout = &Child(*screen, "Hats")->transform();
        menu->_colorButtonPrefab = colorButton;
        menu->_hatButtonPrefab = hatButton;
        menu->_exitButton = NewButton(*screen, "Exit");
        menu->Init(); // before the screen's own wake, as the home menu does
        return menu;
    }

    // States come in button order, which matches the order of the item list: index 0 is Red, 1 is
    // Blue and 2 is Green.
    std::vector<State> ColorStates() const {
        std::vector<State> out;
        for (const auto& b : menu->colorButtons())
            out.push_back(b->CurrentState());
        return out;
    }
    std::vector<State> HatStates() const {
        std::vector<State> out;
        for (const auto& b : menu->hatButtons())
            out.push_back(b->CurrentState());
        return out;
    }
    // Valid only for index 1 (Cap) and 2 (Crown). Index 0 is NONE, whose unset pointers would be
    // dereferenced here.
    engine::GameObject& HatObject(int i, bool gizmo) {
        const CustomHat& h = menu->_characterHatList[static_cast<size_t>(i)];
        return gizmo ? *h.GizmoCharaObj : *h.CharacterObj;
    }

    std::shared_ptr<engine::Prefab> colorButton, hatButton;
    CustomizeMenu* menu = nullptr;
};

using Ids = std::vector<std::string>;

TEST_F(Customize, AFreshInstallEquipsAndSavesTheFirstItems) {
    Build();
    // With nothing saved, the first entry of each list is unlocked and equipped, and that choice
    // is written to the save at once.
    EXPECT_EQ(ColorStates(), (std::vector<State>{State::selected, State::locked, State::locked}));
    EXPECT_EQ(HatStates(), (std::vector<State>{State::selected, State::locked, State::locked}));
    EXPECT_EQ(data->GetUnlockedCustomColor(), Ids{"CustomizableColor_Red"});
    EXPECT_EQ(data->GetEquipedCustomColor(), "CustomizableColor_Red");
    EXPECT_EQ(data->GetUnlockedCustomHat(), Ids{"CustomizableHat_NONE"});
    EXPECT_EQ(data->GetEquipedCustomHat(), "CustomizableHat_NONE");
    // Looks per state: the locked border grey with its video icon, the selected one white.
    const auto& second = *menu->colorButtons()[1];
    EXPECT_EQ(second._unlockableBorder->color(), engine::Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_TRUE(second._rewardedIcone->activeSelf());
    EXPECT_EQ(menu->colorButtons()[0]->_unlockableBorder->color(), engine::Color::White());
    // The selected button cannot be pressed again.
    EXPECT_FALSE(menu->colorButtons()[0]->button()->interactable());
    EXPECT_EQ(menu->hatButtons()[1]->_hatImage->color(), engine::Color(0.9f, 0.9f, 0.9f, 1));
    EXPECT_EQ(menu->_gizmoChara->_mesh->material()->color(), engine::Color(1, 0, 0, 1));
}

TEST_F(Customize, TheSavedStateComesBackAndAStaleEquippedIdFallsBackToTheFirst) {
    // Saved in the reverse of button order on purpose, to show that Init writes the list back
    // sorted by button. Red is not in it and stays locked, so the first item is not unlocked when
    // a valid one is equipped.
    data->SetUnlockedCustomColor({"CustomizableColor_Green", "CustomizableColor_Blue"});
    data->SetEquipedCustomColor("CustomizableColor_Green");
    data->SetUnlockedCustomHat({"CustomizableHat_Cap"});
    // No hat has this id, so NONE is selected even though the saved unlocked list names only Cap.
    // Cap keeps its unlocked state.
    data->SetEquipedCustomHat("CustomizableHat_Removed");
    Build();
    EXPECT_EQ(ColorStates(), (std::vector<State>{State::locked, State::unlocked, State::selected}));
    EXPECT_EQ(data->GetUnlockedCustomColor(), (Ids{"CustomizableColor_Blue", "CustomizableColor_Green"}))
        << "saved in button order";
    EXPECT_EQ(HatStates(), (std::vector<State>{State::selected, State::unlocked, State::locked}));
    EXPECT_EQ(data->GetEquipedCustomHat(), "CustomizableHat_NONE");
}

TEST_F(Customize, ALockedItemUnlocksWithItsRewardedVideoOnly) {
    SpawnReady();
    Build();
    menu->gameObject().SetActive(true);
    engine::Button& blue = *menu->colorButtons()[1]->button();
    // The first press plays a video that ends without a reward, the second one with it. Only the
    // second may change the states and the save.
    mediation->rewardedScript.reward = false;
    blue.Press();
    Step(3);
    EXPECT_EQ(ColorStates()[1], State::locked) << "no reward leaves it locked";

    mediation->rewardedScript.reward = true;
    Advance(0.5);
    blue.Press();
    Step(3);
    // The reward unlocks and equips in one go: Blue becomes selected and Red falls back from
    // selected to unlocked.
    EXPECT_EQ(ColorStates(), (std::vector<State>{State::unlocked, State::selected, State::locked}));
    EXPECT_EQ(data->GetUnlockedCustomColor(), (Ids{"CustomizableColor_Red", "CustomizableColor_Blue"}));
    EXPECT_EQ(data->GetEquipedCustomColor(), "CustomizableColor_Blue");
    EXPECT_EQ(CustomEvents("Reward Color"), 1);
    EXPECT_EQ(CustomEvents("CorevaneInternal/RewardedAd/CustomColor"), 1);

    // An unlocked item is equipped by a tap.
    menu->colorButtons()[0]->button()->Press();
    EXPECT_EQ(data->GetEquipedCustomColor(), "CustomizableColor_Red");

    Advance(0.5);
    // Index 2 is Crown, still locked, so this press also goes through a rewarded video.
    menu->hatButtons()[2]->button()->Press();
    Step(3);
    EXPECT_EQ(data->GetEquipedCustomHat(), "CustomizableHat_Crown");
    EXPECT_EQ(CustomEvents("Reward Hat"), 1);
    EXPECT_EQ(CustomEvents("CorevaneInternal/RewardedAd/CustomHat"), 1);
}

TEST_F(Customize, HatObjectsFollowTheEquippedHatAndNoneShowsNothing) {
    // All three hats are unlocked beforehand, so SelectHat can switch between them without any
    // video.
    data->SetUnlockedCustomHat({"CustomizableHat_NONE", "CustomizableHat_Cap", "CustomizableHat_Crown"});
    data->SetEquipedCustomHat("CustomizableHat_Cap");
    Build();
    EXPECT_TRUE(HatObject(1, true).activeSelf());
    EXPECT_TRUE(HatObject(1, false).activeSelf());
    // Selecting goes Cap, Crown, NONE. Each step has to hide the previous hat on both the preview
    // and the character, and NONE then leaves nothing visible.
    menu->SelectHat(menu->hatButtons()[2].Get());
    EXPECT_FALSE(HatObject(1, true).activeSelf());
    EXPECT_TRUE(HatObject(2, true).activeSelf());
    EXPECT_TRUE(HatObject(2, false).activeSelf());
    menu->SelectHat(menu->hatButtons()[0].Get());
    EXPECT_FALSE(HatObject(2, true).activeSelf());
    EXPECT_FALSE(HatObject(2, false).activeSelf());
    EXPECT_FALSE(HatObject(1, true).activeSelf());
    EXPECT_EQ(HatStates(), (std::vector<State>{State::selected, State::unlocked, State::unlocked}));
}

TEST_F(Customize, TheExitButtonClosesTheScreen) {
    Build();
    menu->gameObject().SetActive(true);
    menu->_exitButton->Press();
    EXPECT_FALSE(menu->gameObject().activeSelf());
}

// Dragging counts only between pointer down and pointer up. A drag to the right turns the preview
// by a negative angle in proportion to the share of the screen width covered.
TEST_F(Customize, ADragAcrossTheScreenWidthTurnsThePreviewByRotationSpeed) {
    engine::GameObject* preview = engine::GameObject::Create("Preview");
    engine::GameObject* area = engine::GameObject::Create("SwipeArea");
    area->SetActive(false);
    auto* swipe = area->AddComponent<GizmoCharacterSwipeArea>();
    swipe->objectToRotate = &preview->transform();
    // Starts at 40 degrees so that the reset on enabling can be seen.
    preview->transform().SetRotation(engine::Quaternion::Euler(0, 40, 0));
    area->SetActive(true);
    EXPECT_NEAR(preview->transform().eulerAngles().y, 0.f, 1e-3f) << "reset when enabled";
    const float width = static_cast<float>(engine::Screen::width());
    engine::PointerEventData e;
    // Half the width per drag: the two drags after the pointer down add up to one full width,
    // which gives 2 x -2.5 = -5 degrees whatever the screen size.
    e.delta = {width / 2, 0};
    swipe->OnDrag(e);
    EXPECT_NEAR(preview->transform().eulerAngles().y, 0.f, 1e-3f) << "not before a pointer down";
    swipe->OnPointerDown(e);
    swipe->OnDrag(e);
    swipe->OnDrag(e);
    // DeltaAngle gives the signed shortest turn, so an angle reported as 355 compares as -5.
    EXPECT_NEAR(engine::Mathf::DeltaAngle(0.f, preview->transform().eulerAngles().y), -5.f, 1e-3f);
    swipe->OnPointerUp(e);
    swipe->OnDrag(e);
    EXPECT_NEAR(engine::Mathf::DeltaAngle(0.f, preview->transform().eulerAngles().y), -5.f, 1e-3f);
}

} // namespace
} // namespace game_test
