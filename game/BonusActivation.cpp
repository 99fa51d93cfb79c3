/*
 * Keeps one bonus button's looks and clickability up to date. Update decides each frame whether it
 * can be pressed, while Reset and Activated switch between the offered and the taken look.
 */
#include "game/BonusActivation.h"

#include "engine/assets/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/Game.h"
#include "game/Map.h"
#include "game/SdkCalls.h"

namespace Karvex {

void BonusActivation::Awake() {
    KXBehaviour::Awake();
    _greenColor = engine::Color(0.f, 1.f, 0.f, 1.f);
    isActive = false;
    ImageOf();
}

// A failed lookup is not remembered, so the next call tries again; callers must handle null.
engine::Image* BonusActivation::ImageOf() {
    if (!_image)
        _image = GetComponent<engine::Image>();
    return _image.Get();
}

engine::Button* BonusActivation::ButtonOf() {
    if (!_button)
        _button = GetComponent<engine::Button>();
    return _button.Get();
}

void BonusActivation::Update() {
    if (engine::Button* b = ButtonOf())
        b->SetInteractable(SdkCalls::IsRewardedReady() && !isActive);
}

// Changes the look only. Bonuses::ActivateBonus sets `isActive` beforehand, and that flag is what
// keeps Update from enabling the button again.
void BonusActivation::Activated() {
    if (engine::Image* image = ImageOf())
        image->SetColor(_greenColor);
    if (active)
        active->SetActive(true);
}

void BonusActivation::Reset() {
    if (engine::Image* image = ImageOf())
        image->SetColor(engine::Color::White());
    isActive = false;
    if (active)
        active->SetActive(false);
    // Without a game or a map the button falls back to the rioter look.
    const Map* map = GAME ? GAME->map() : nullptr;
    const bool cop = map != nullptr && map->IsCop();
    for (auto& go : normal)
        if (go)
            go->SetActive(!cop);
    for (auto& go : cops)
        if (go)
            go->SetActive(cop);
}

void BonusActivation::Register(engine::TypeRegistry& r) {
    r.Component<BonusActivation>("BonusActivation")
        .Field("bonus", &BonusActivation::bonus)
        .Field("chance", &BonusActivation::chance)
        .Field("active", &BonusActivation::active)
        .Field("normal", &BonusActivation::normal)
        .Field("cops", &BonusActivation::cops)
        .Field("adIcon", &BonusActivation::adIcon);
}

} // namespace Karvex
