#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/math/Color.h"

#include <memory>

namespace engine {
class Image;
class RectTransform;
class Sprite;
class TypeRegistry;
} // namespace engine

namespace Karvex {

// One marker of the red-light race tracker: a tinted image with an optional state icon on it.
//
// Rules:
// - The marker image's sprite when it wakes is the sprite of every look.
// - Neither image takes touches; the state icon shows only with a sprite to show.
class RedLightRaceMarkerUI : public engine::Script {
public:
    // Editor references.
    engine::Ref<engine::Image> markerImage;
    engine::Ref<engine::Image> stateIcon;
    // State icons of the dead and finished looks.
    std::shared_ptr<engine::Sprite> deadSprite;
    std::shared_ptr<engine::Sprite> finishedSprite;
    // Tints of the looks and of the state icon.
    engine::Color liveColor = engine::Color(0.55f, 0.6f, 0.7f, 0.72f);
    engine::Color deadColor = engine::Color(1.f, 51.f / 255, 68.f / 255, 1.f);
    engine::Color finishedColor = engine::Color(108.f / 255, 1.f, 151.f / 255, 1.f);
    engine::Color stateIconColor = engine::Color(1.f, 247.f / 255, 230.f / 255, 1.f);

    // Sets the image's sprite and tint, the state icon (shown when asked and `status` exists) and
    // the marker's square size in UI units.
    void SetMarker(const std::shared_ptr<engine::Sprite>& sprite, const engine::Color& color,
                   bool showStateIcon, const std::shared_ptr<engine::Sprite>& status, float size);
    // A racer still running: grey-blue, 30 units.
    void SetAlive();
    // The player: in `color`, 30 units.
    void SetPlayer(const engine::Color& color);
    // A racer shot or fallen: red with the dead icon, 34 units.
    void SetDead();
    // A racer past the finish: green with the finished icon, 34 units.
    void SetFinished();
    // The marker's own rectangle (set when it wakes).
    engine::RectTransform* rectTransform() const { return _rectTransform.Get(); }

    void Awake() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    std::shared_ptr<engine::Sprite> _defaultSprite;
    engine::Ref<engine::RectTransform> _rectTransform;
};

} // namespace Karvex
