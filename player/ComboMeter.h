#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Gradient.h"
#include "engine/tween/Tween.h"
#include "game/KXBehaviour.h"

#include <cstdint>
#include <limits>
#include <memory>

namespace engine {
class Image;
class Slider;
class TextBase;
} // namespace engine

namespace Karvex {

struct SoundConfigSO;

// The combo counter of the in-game menu: every pass around the player counts one, pops "x" and
// the count, boosts the player briefly and plays a rising combo sound; the count falls back after
// 3 s of game time without a pass.
//
// Rules:
// - A fill applies at once (a zero-length tween would only start on the next frame), so the
//   boost it grants is in place before the dodge that follows it is handled.
// - The decay runs only while the background is fully opaque; every fill makes it so.
class ComboMeter : public KXBehaviour {
public:
    // What filled the meter.
    enum class Causes : int32_t { None = 0, Cop = 1, Obstacle = 2, BigJump = 3, Breaking = 4 };

    static constexpr int MAX_COMBO = 4;
    static constexpr float COMBO_TEXT_DURATION = 1.5f;
    static constexpr float DECAY_DELAY = 3.f;

    // Never raised (kept for the menu's listeners).
    engine::Event<> onComboUp;
    // One count per pass (set when the meter wakes).
    bool simplerCombos = false;
    // Local height of the meter.
    float simplerYPos = 0.f;
    // The count shown.
    int comboMultiplier = 1;
    // Fill bar, its background and fill images, the fill colour by count, the count text.
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Image> background;
    engine::Ref<engine::Image> filler;
    engine::Gradient fillerColors;
    engine::Ref<engine::TextBase> comboText;
    // For the `combo` entry.
    std::shared_ptr<SoundConfigSO> soundConfig;
    float pitchIncreasePerCombo = 0.1f;
    float comboStartPitch = 1.f;
    float maxComboPitch = 3.f;

    // Clears the combo (each level build).
    void Reset();
    // Counts one pass for `cause`; `value` does not change the count.
    void FillMeter(Causes cause, float value);
    // Count back to 1, hidden.
    void ResetMultiplier();
    // The text pop's target scale and the combo sound's pitch at a count.
    static float TextScaleFor(int count);
    float PitchFor(int count) const;

    // The applied value, for tests.
    float targetValue() const { return _targetValue; }

    void Awake() override;
    void Update() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    void ApplyValue(float value);
    void SetColors();
    void DisplayMultiplier();

    float _newValue = 0.f;
    float _targetValue = 0.f;
    float _lastActivationTime = std::numeric_limits<float>::infinity();
    engine::Tween _fillTween, _backgroundFade, _fillerFade, _textScaleTween, _textColorTween;
};

} // namespace Karvex
