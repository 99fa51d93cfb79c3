#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/math/Color.h"
#include "engine/tween/Sequence.h"

#include <vector>

namespace engine {
class GameObject;
class Image;
class RectTransform;
class TypeRegistry;
} // namespace engine

namespace Karvex {

// The golden-key strip: slides in from the side when a key is picked up, stays, slides back.
//
// Rules:
// - The slide runs on real time, so it keeps moving while the game is paused.
// - Keys 0..count-1 are owned (white), the rest grey; only the newest owned key shines.
// - A new Play restarts from the hidden position. The rectangle is looked up when first
//   needed, so Hide and Play work before the strip ever woke.
class KeyLootFeedback : public engine::Script {
public:
    static inline const engine::Color ActiveKeyColor{1.f, 1.f, 1.f, 1.f};
    static inline const engine::Color InactiveKeyColor{65.f / 255.f, 65.f / 255.f, 65.f / 255.f, 1.f};

    // Anchored x when hidden and when shown.
    float _hiddenX = -450.f;
    float _visibleX = -90.f;
    // Seconds of the slide in, the stay and the slide out.
    float _enterDuration = 1.5f;
    float _visibleDuration = 3.f;
    float _exitDuration = 1.5f;
    // The key pictures, left to right, and their shines.
    std::vector<engine::Ref<engine::Image>> _keyImages;
    std::vector<engine::Ref<engine::GameObject>> _keyShiningFeedbacks;

    // Shows the strip with `count` keys owned and slides it in and out.
    void Play(int count);
    // Sets the owned keys without animating.
    void SetKeyCount(int count);
    // Stops the slide, puts the strip at the hidden position and hides it.
    void Hide();
    // Keys shown as owned.
    int activeKeyCount() const { return _activeKeyCount; }
    // Whether a slide is running.
    bool IsPlaying() const { return _sequence.IsActive(); }

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    engine::RectTransform* Rect();
    void PutHidden();
    void StopSequence();
    void ApplyKeyStates();

    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Sequence _sequence;
    int _activeKeyCount = 0;
};

} // namespace Karvex
