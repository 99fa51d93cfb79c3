/*
 * Draws one race marker in four looks. Awake records the image's sprite and the marker's
 * rectangle, and each look then goes through SetMarker with its own tint, icon and size. The looks
 * depend on Awake having run: before it there is no sprite to restore and no rectangle to size.
 */
#include "level/RedLightRaceMarkerUI.h"

#include "engine/assets/Reflection.h"
#include "engine/assets/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Karvex {

namespace {

constexpr float kLiveSize = 30.f;
constexpr float kStateSize = 34.f;

} // namespace

void RedLightRaceMarkerUI::Awake() {
    _rectTransform = gameObject().GetComponent<engine::RectTransform>();
    if (markerImage) {
        _defaultSprite = markerImage->sprite();
        // Keeps the marker from catching touches meant for what lies beneath it.
        markerImage->raycastTarget = false;
    }
    if (stateIcon) {
        stateIcon->raycastTarget = false;
        // Hidden until a look asks for it.
        stateIcon->SetEnabled(false);
    }
}

void RedLightRaceMarkerUI::SetMarker(const std::shared_ptr<engine::Sprite>& sprite,
                                     const engine::Color& color, bool showStateIcon,
                                     const std::shared_ptr<engine::Sprite>& status, float size) {
    // The three parts are checked separately, so a marker without a state icon still gets its tint
    // and size.
    if (markerImage) {
        markerImage->SetSprite(sprite);
        markerImage->SetColor(color);
        markerImage->SetPreserveAspect(true);
    }
    if (stateIcon) {
        stateIcon->SetSprite(status);
        stateIcon->SetColor(stateIconColor);
        stateIcon->SetPreserveAspect(true);
        // A missing status sprite hides the icon, which would otherwise draw as a plain tinted
        // box.
        stateIcon->SetEnabled(showStateIcon && status != nullptr);
    }
    if (_rectTransform) {
        _rectTransform->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, size);
        _rectTransform->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, size);
    }
}

void RedLightRaceMarkerUI::SetAlive() {
    SetMarker(_defaultSprite, liveColor, false, nullptr, kLiveSize);
}

void RedLightRaceMarkerUI::SetPlayer(const engine::Color& color) {
    SetMarker(_defaultSprite, color, false, nullptr, kLiveSize);
}

void RedLightRaceMarkerUI::SetDead() {
    // A dead or finished marker is slightly larger than a live one, 34 against 30, and changes
    // back if SetAlive is called.
    SetMarker(_defaultSprite, deadColor, true, deadSprite, kStateSize);
}

void RedLightRaceMarkerUI::SetFinished() {
    SetMarker(_defaultSprite, finishedColor, true, finishedSprite, kStateSize);
}

void RedLightRaceMarkerUI::Register(engine::TypeRegistry& r) {
    using M = RedLightRaceMarkerUI;
    r.Component<M>("RedLightRaceMarkerUI")
        .Field("markerImage", &M::markerImage)
        .Field("stateIcon", &M::stateIcon)
        .Field("deadSprite", &M::deadSprite)
        .Field("finishedSprite", &M::finishedSprite)
        .Field("liveColor", &M::liveColor)
        .Field("deadColor", &M::deadColor)
        .Field("finishedColor", &M::finishedColor)
        .Field("stateIconColor", &M::stateIconColor);
}

} // namespace Karvex
