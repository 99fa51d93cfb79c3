/*
 * Builds the customization screen from its colour and hat lists, then keeps buttons, characters
 * and saved data in step. Init spawns the buttons and restores the saved state. A click either
 * selects an unlocked item directly or selects a locked one after a rewarded video. Both routes
 * end in SelectColor or SelectHat, which update the button states first and save afterwards,
 * because the saved list is derived from those states.
 */
#include "game/CustomizeMenu.h"

#include "engine/assets/Prefab.h"
#include "engine/assets/Reflection.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "game/CustomizableColor.h"
#include "game/CustomizableColorButton.h"
#include "game/CustomizableHat.h"
#include "game/CustomizableHatButton.h"
#include "game/DataManager.h"
#include "game/GizmoCharacter.h"
#include "game/SdkCalls.h"
#include "player/Character.h"
#include "player/Player.h"

#include <algorithm>

namespace Karvex {

namespace {

// Instantiates the template under `parent` and returns its item button of type B. The result is
// null when the template or its root is missing, or, with an error logged, when the new object has
// no such button.
template <class B> B* Spawn(const std::shared_ptr<engine::Prefab>& prefab, engine::Transform* parent) {
    if (!prefab || !prefab->root())
        return nullptr;
    engine::GameObject* go = engine::Instantiate(*prefab->root(), parent, false);
    // Sets the scale explicitly, so the button has local scale one whatever the template holds.
    if (go)
        go->transform().SetLocalScale(engine::Vector3::One());
    B* button = go ? go->GetComponent<B>() : nullptr;
    if (!button)
        engine::Log::Error("CustomizeMenu: the template " + prefab->name() + " has no item button");
    return button;
}

// Walks `buttons` from last to first: unlocked ids unlock their button (each id once); the button
// with `equiped` is returned, else the first.
template <class B>
B* ApplyList(const std::vector<engine::Ref<B>>& buttons, std::vector<std::string> unlocked,
             const std::string& equiped) {
    B* found = nullptr;
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
        B* b = it->Get();
        if (!b)
            continue;
        // Found ids are erased from this function's own copy, so if two buttons share an id, only
        // the later one in the list is unlocked.
        if (auto u = std::find(unlocked.begin(), unlocked.end(), b->Id()); u != unlocked.end()) {
            b->SetUnlockableState(CustomizableButtonState::unlocked);
            unlocked.erase(u);
        }
        // The walk goes backwards and overwrites `found`, so among buttons sharing the id the
        // earliest one is returned.
        if (!equiped.empty() && b->Id() == equiped)
            found = b;
    }
    // With buttons A, B, C, unlocked ids {B} and no equipped id, B becomes unlocked and A is
    // returned. A stays locked here; selecting it afterwards is what makes it owned.
    if (!found && !buttons.empty())
        found = buttons.front().Get();
    return found;
}

template <class B> std::vector<std::string> OwnedIds(const std::vector<engine::Ref<B>>& buttons) {
    std::vector<std::string> ids;
    // The selected button counts as owned too, since the test only excludes locked ones.
    for (const auto& b : buttons)
        if (b && b->CurrentState() != CustomizableButtonState::locked)
            ids.push_back(b->Id());
    return ids;
}

} // namespace

void CustomizeMenu::Awake() {
    KXBehaviour::Awake();
    if (_gizmoChara)
        _gizmoChara->gameObject().SetActive(true);
    if (_pin)
        _pin->SetActive(true);
}

void CustomizeMenu::OnEnable() {
    SdkCalls::SendRewardedOpportunity();
    SdkCalls::SendRewardedOpportunity();
    SdkCalls::SendShopOpen();
}

void CustomizeMenu::Init() {
    // Init can be called repeatedly; without this guard each call would add another set of buttons
    // and another exit listener.
    if (_built)
        return;
    _built = true;
    engine::Ref<CustomizeMenu> self(this);
    if (_exitButton)
        _exitButton->onClick.AddListener([self] {
            if (self)
                self->gameObject().SetActive(false);
        });
    // Null entries and failed spawns are skipped, so positions in the button list may differ from
    // positions in the item list.
    for (const auto& color : _characterColorList) {
        if (!color)
            continue;
        auto* b = Spawn<CustomizableColorButton>(_colorButtonPrefab, _colorButtonLayout.Get());
        if (!b)
            continue;
        b->OnCustomizeButtonClick.Add([self](CustomizableButton* clicked) {
            if (self)
                self->OnColorClicked(clicked);
        });
        // Init comes before SetColor because it finds the background that SetColor paints.
        b->Init(color->Id());
        b->SetColor(color->Color);
        _colorButtonList.emplace_back(b);
    }
    for (const CustomHat& hat : _characterHatList) {
        if (!hat.hatInfo)
            continue;
        auto* b = Spawn<CustomizableHatButton>(_hatButtonPrefab, _hatButtonLayout.Get());
        if (!b)
            continue;
        b->OnCustomizeButtonClick.Add([self](CustomizableButton* clicked) {
            if (self)
                self->OnHatClicked(clicked);
        });
        // Init sets the id by which HatOf later finds this button's hat.
        b->Init(hat.hatInfo->Id());
        b->SetSprite(hat.hatInfo->HatSprite);
        _hatButtonList.emplace_back(b);
    }
    ApplySavedState();
}

// Restores unlocked and equipped items from the saved data. Without a data manager it does
// nothing, so the buttons stay locked as Init left them and nothing is equipped.
void CustomizeMenu::ApplySavedState() {
    if (!DATAMANAGER)
        return;
    DataManager& data = *DATAMANAGER;
    // The equipped references are set before the Select calls, which then see the same button as
    // old and new and have no earlier one to release.
    _equipedColor = ApplyList(_colorButtonList, data.GetUnlockedCustomColor(), data.GetEquipedCustomColor());
    _equipedHat = ApplyList(_hatButtonList, data.GetUnlockedCustomHat(), data.GetEquipedCustomHat());
    // Selecting also writes the result back, so a fallback to the first item is saved right away.
    SelectColor(_equipedColor.Get());
    SelectHat(_equipedHat.Get());
}

// Makes `button` the equipped colour, whatever state it was in; checking that it may be used is up
// to the click handlers. A null button is ignored.
void CustomizeMenu::SelectColor(CustomizableColorButton* button) {
    if (!button)
        return;
    // The old button must be released before _equipedColor is overwritten. If A is equipped and
    // locked B is chosen, A becomes unlocked, B selected, and the saved ids are A and B.
    if (_equipedColor && _equipedColor.Get() != button)
        _equipedColor->SetUnlockableState(CustomizableButtonState::unlocked);
    button->SetUnlockableState(CustomizableButtonState::selected);
    _equipedColor = button;
    if (_gizmoChara)
        _gizmoChara->SetColor(button->Color);
    if (PLAYER && PLAYER->character)
        PLAYER->character->SetColor(button->Color);
    // Runs last, because the saved ids are read from the button states set above.
    SaveColors();
}

// Equips a hat in the same way as SelectColor, and also switches the hat objects on the preview
// and the player's character.
void CustomizeMenu::SelectHat(CustomizableHatButton* button) {
    if (!button)
        return;
    // The no-hat entry has nothing to show or hide, so choosing it just hides the previous hat.
    auto show = [](const CustomHat* hat, bool visible) {
        if (!hat || !hat->hatInfo || hat->hatInfo->Id() == CustomizableHat::NONE_ID)
            return;
        if (hat->GizmoCharaObj)
            hat->GizmoCharaObj->SetActive(visible);
        if (hat->CharacterObj)
            hat->CharacterObj->SetActive(visible);
    };
    // Hiding comes before showing, so when the old and new hat are the same, as on restore, it
    // ends up visible.
    show(HatOf(_equipedHat.Get()), false);
    show(HatOf(button), true);
    if (_equipedHat && _equipedHat.Get() != button)
        _equipedHat->SetUnlockableState(CustomizableButtonState::unlocked);
    button->SetUnlockableState(CustomizableButtonState::selected);
    _equipedHat = button;
    // The new hat is saved before the character is told to apply the equipped one.
    SaveHats();
    if (PLAYER && PLAYER->character)
        PLAYER->character->ApplyEquippedCustomHat();
}

// Matches by id, not by position, because skipped entries can shift the button list. The result
// points into _characterHatList and stays valid only while that list is unchanged.
const CustomHat* CustomizeMenu::HatOf(const CustomizableButton* button) const {
    if (!button)
        return nullptr;
    for (const CustomHat& hat : _characterHatList)
        if (hat.hatInfo && hat.hatInfo->Id() == button->Id())
            return &hat;
    return nullptr;
}

void CustomizeMenu::SaveColors() {
    if (!DATAMANAGER)
        return;
    DATAMANAGER->SetUnlockedCustomColor(OwnedIds(_colorButtonList));
    // An empty id is stored when nothing is equipped; on restore it leads to the first button.
    DATAMANAGER->SetEquipedCustomColor(_equipedColor ? _equipedColor->Id() : std::string());
}

void CustomizeMenu::SaveHats() {
    if (!DATAMANAGER)
        return;
    DATAMANAGER->SetUnlockedCustomHat(OwnedIds(_hatButtonList));
    DATAMANAGER->SetEquipedCustomHat(_equipedHat ? _equipedHat->Id() : std::string());
}

void CustomizeMenu::OnColorClicked(CustomizableButton* clicked) {
    // The click event carries the base type, so the cast recovers the colour button and ignores
    // anything else.
    auto* b = dynamic_cast<CustomizableColorButton*>(clicked);
    if (!b)
        return;
    // A selected button matches neither branch, so clicking it does nothing.
    if (b->CurrentState() == CustomizableButtonState::unlocked) {
        SelectColor(b);
    } else if (b->CurrentState() == CustomizableButtonState::locked) {
        engine::Ref<CustomizeMenu> self(this);
        engine::Ref<CustomizableColorButton> target(b);
        SdkCalls::ShowRewarded("CustomColor", [self, target](bool rewarded) {
            // The answer may come after the screen or the button is gone, so both references are
            // checked. Without a reward the item stays locked.
            if (!rewarded || !self || !target)
                return;
            SdkCalls::AddCustomEvent("Reward Color", 1);
            self->SelectColor(target.Get());
        });
    }
}

// Follows the same steps as OnColorClicked, with the hat's own video placement and event name.
void CustomizeMenu::OnHatClicked(CustomizableButton* clicked) {
    auto* b = dynamic_cast<CustomizableHatButton*>(clicked);
    if (!b)
        return;
    if (b->CurrentState() == CustomizableButtonState::unlocked) {
        SelectHat(b);
    } else if (b->CurrentState() == CustomizableButtonState::locked) {
        engine::Ref<CustomizeMenu> self(this);
        engine::Ref<CustomizableHatButton> target(b);
        SdkCalls::ShowRewarded("CustomHat", [self, target](bool rewarded) {
            if (!rewarded || !self || !target)
                return;
            SdkCalls::AddCustomEvent("Reward Hat", 1);
            self->SelectHat(target.Get());
        });
    }
}

void CustomizeMenu::Register(engine::TypeRegistry& r) {
    r.Component<CustomizeMenu>("CustomizeMenu")
        .Field("_characterColorList", &CustomizeMenu::_characterColorList)
        .Field("_characterHatList", &CustomizeMenu::_characterHatList)
        .Field("_colorButtonLayout", &CustomizeMenu::_colorButtonLayout)
        .Field("_hatButtonLayout", &CustomizeMenu::_hatButtonLayout)
        .Field("_colorButtonPrefab", &CustomizeMenu::_colorButtonPrefab)
        .Field("_hatButtonPrefab", &CustomizeMenu::_hatButtonPrefab)
        .Field("_exitButton", &CustomizeMenu::_exitButton)
        .Field("_gizmoChara", &CustomizeMenu::_gizmoChara)
        .Field("_pin", &CustomizeMenu::_pin);
}

} // namespace Karvex
