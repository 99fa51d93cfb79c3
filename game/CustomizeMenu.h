#pragma once

#include "engine/core/GameObject.h"
#include "game/CustomHat.h"
#include "game/CustomizableColorButton.h"
#include "game/CustomizableHatButton.h"
#include "game/KXBehaviour.h"

#include <memory>
#include <vector>

namespace engine {
class Button;
class Prefab;
class Transform;
} // namespace engine

namespace Karvex {

struct CustomizableColor;
class GizmoCharacter;

// The customization screen: one button per colour and per hat. A locked item is unlocked by one
// rewarded video ("CustomColor", "CustomHat") and equipped at once; an unlocked one by a tap. The
// choice shows on the preview and the player's character and is saved in DataManager.
//
// Rules:
// - Init builds the screen once (it may run before the screen's own wake) and applies the saved
//   state; an empty or unknown equipped id falls back to the first item of its list.
// - Every selection saves the ids of all unlocked and selected buttons of its list, in button
//   order, so the first items count as unlocked from the first build.
class CustomizeMenu : public KXBehaviour {
public:
    // The items.
    std::vector<std::shared_ptr<CustomizableColor>> _characterColorList;
    std::vector<CustomHat> _characterHatList;
    // Parents of the generated buttons.
    engine::Ref<engine::Transform> _colorButtonLayout;
    engine::Ref<engine::Transform> _hatButtonLayout;
    // The button templates.
    std::shared_ptr<engine::Prefab> _colorButtonPrefab;
    std::shared_ptr<engine::Prefab> _hatButtonPrefab;
    // Closes the screen.
    engine::Ref<engine::Button> _exitButton;
    // The preview character.
    engine::Ref<GizmoCharacter> _gizmoChara;
    // Shown when the screen wakes.
    engine::Ref<engine::GameObject> _pin;

    // Builds the screen (once) and applies the saved state.
    void Init();
    // The generated buttons in list order, and the equipped ones.
    const std::vector<engine::Ref<CustomizableColorButton>>& colorButtons() const { return _colorButtonList; }
    const std::vector<engine::Ref<CustomizableHatButton>>& hatButtons() const { return _hatButtonList; }
    CustomizableColorButton* equipedColor() const { return _equipedColor.Get(); }
    CustomizableHatButton* equipedHat() const { return _equipedHat.Get(); }

    // Equips a colour or a hat button.
    void SelectColor(CustomizableColorButton* button);
    void SelectHat(CustomizableHatButton* button);

    void Awake() override;
    void OnEnable() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    void ApplySavedState();
    void OnColorClicked(CustomizableButton* button);
    void OnHatClicked(CustomizableButton* button);
    const CustomHat* HatOf(const CustomizableButton* button) const;
    void SaveColors();
    void SaveHats();

    bool _built = false;
    std::vector<engine::Ref<CustomizableColorButton>> _colorButtonList;
    std::vector<engine::Ref<CustomizableHatButton>> _hatButtonList;
    engine::Ref<CustomizableColorButton> _equipedColor;
    engine::Ref<CustomizableHatButton> _equipedHat;
};

} // namespace Karvex
