#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "game/GameBonus.h"
#include "game/KXBehaviour.h"

#include <vector>

namespace engine {
class Button;
class Image;
} // namespace engine

namespace Karvex {

// One pre-run bonus button: the bonus it grants, its weight in the draw and its looks per map type.
//
// Rules:
// - Interactable only while a rewarded video is ready and the bonus is not taken.
// - The image and button are looked up when first needed, so a button that never woke still works.
class BonusActivation : public KXBehaviour {
public:
    // The bonus this button grants.
    GameBonus bonus = GameBonus::None;
    // Weight of the button in the random draw.
    int chance = 10;
    // Shown when the bonus is taken.
    engine::Ref<engine::GameObject> active;
    // Shown on rioter maps, and on cop maps.
    std::vector<engine::Ref<engine::GameObject>> normal;
    std::vector<engine::Ref<engine::GameObject>> cops;
    // The rewarded-video icon of the button.
    engine::Ref<engine::GameObject> adIcon;
    // True once the bonus was taken.
    bool isActive = false;

    // Shows the taken look: green image, `active` shown.
    void Activated();
    // Back to the offered look for the current map type.
    void Reset();

    void Awake() override;
    void Update() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    engine::Image* ImageOf();
    engine::Button* ButtonOf();

    engine::Ref<engine::Image> _image;
    engine::Ref<engine::Button> _button;
    engine::Color _greenColor{0.f, 1.f, 0.f, 1.f};
};

} // namespace Karvex
