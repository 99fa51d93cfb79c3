/*
 * Counts passes and shows the count as text, colour, sound and a short speed boost. FillMeter adds
 * one to _newValue and ApplyValue compares it with _targetValue, the last value applied, to decide
 * whether the display pops. Update watches the time since the last fill and, after the delay,
 * fades the images and returns the count to 1. An infinite _lastActivationTime means that no decay
 * is pending.
 */
#include "player/ComboMeter.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextBase.h"
#include "engine/ui/UiTweens.h"
#include "game/RichSoundSample.h"
#include "player/Character.h"
#include "player/FeedbackServices.h"
#include "player/Player.h"
#include "player/SoundConfigSO.h"

#include <algorithm>
#include <cmath>

namespace Karvex {

// The floor of 6 holds up to a count of 6; a count of 8 gives 7.
float ComboMeter::TextScaleFor(int count) {
    return std::max(0.5f * static_cast<float>(count) + 3.f, 6.f);
}

// With the default values, a count of 3 gives 1.3, and the cap of 3 is reached at 20.
float ComboMeter::PitchFor(int count) const {
    return std::min(comboStartPitch + pitchIncreasePerCombo * static_cast<float>(count), maxComboPitch);
}

void ComboMeter::Awake() {
    KXBehaviour::Awake();
    simplerCombos = true;
    if (background)
        background->gameObject().SetActive(false);
    if (filler)
        filler->gameObject().SetActive(false);
    engine::Vector3 p = transform().localPosition();
    p.y = simplerYPos;
    transform().SetLocalPosition(p);
}

void ComboMeter::FillMeter(Causes /*cause*/, float /*value*/) {
    _lastActivationTime = engine::Time::TimeSinceStart();
    // A fade still running would pull the alpha below 1 again, and Update would then see a
    // background that is not opaque and hold back the decay.
    _backgroundFade.Kill();
    _fillerFade.Kill();
    if (background)
        background->SetAlpha(1.f);
    if (filler)
        filler->SetAlpha(1.f);
    _newValue += 1.f;
    // A zero-length fill: applied here, not on the tween system's next frame.
    _fillTween.Kill();
    ApplyValue(_newValue);
}

void ComboMeter::ApplyValue(float value) {
    if (slider)
        slider->SetValue(std::fmod(value, 1.f));
    // Pops when the value passes a whole number. The count comes from the old value: going from 0
    // to 1 shows x1 and going from 1 to 2 shows x2.
    if (std::floor(_targetValue) < std::floor(value)) {
        comboMultiplier = static_cast<int>(std::floor(_targetValue)) + 1;
        SetColors();
        DisplayMultiplier();
    }
    _targetValue = value;
}

void ComboMeter::SetColors() {
    // Maps the count onto the gradient from 0: a count of 1 reads 0, 3 reads 0.5 and 5 reads 1.
    const engine::Color c =
        fillerColors.Evaluate(static_cast<float>(comboMultiplier - 1) / static_cast<float>(MAX_COMBO));
    if (filler)
        filler->SetColor(c);
    if (comboText)
        comboText->SetColor(c);
}

void ComboMeter::DisplayMultiplier() {
    CancelInvoke();
    if (comboText) {
        engine::TextBase& text = *comboText;
        engine::Transform& t = text.transform();
        // Tweens from the previous pop are removed before scale and alpha are set, otherwise they
        // would go on writing over the new pop.
        engine::Tweens::KillTweensOf(&text, true);
        engine::Tweens::KillTweensOf(&t, true);
        text.SetText("x" + std::to_string(comboMultiplier));
        _textScaleTween.Kill();
        _textColorTween.Kill();
        t.SetLocalScale({0, 0, 0});
        text.SetAlpha(1.f);
        // The callbacks hold the text's own reference, since the text may be destroyed before the
        // tweens end.
        engine::Ref<engine::TextBase> ref = comboText;
        _textScaleTween =
            engine::TweenScale(t, TextScaleFor(comboMultiplier), COMBO_TEXT_DURATION).OnComplete([ref] {
                if (ref)
                    ref->transform().SetLocalScale({0, 0, 0});
            });
        // Waits 0.75 s and fades for 0.75 s, ending together with the 1.5 s scale tween. Alpha can
        // then return to 1 because the zero scale hides the text.
        _textColorTween = engine::TweenFade(text, 0.f, 0.75f).SetDelay(0.75f).OnComplete([ref] {
            if (ref)
                ref->SetAlpha(1.f);
        });
    }
    if (PLAYER && PLAYER->character)
        PLAYER->character->DecayingSpeedBoost(1.2f);
    if (RichSoundSample())
        feedback::PlayEntry(soundConfig.get(), "combo", PitchFor(comboMultiplier), "", 0.03f);
}

void ComboMeter::Update() {
    const bool opaque = !background || background->color().a == 1.f;
    // After a reset the stored time is infinite, so the difference is minus infinity and the decay
    // cannot start again before the next fill.
    if (engine::Time::TimeSinceStart() - _lastActivationTime <= DECAY_DELAY || !opaque)
        return;
    if (background)
        _backgroundFade = engine::TweenFade(*background, 0.f, 0.5f);
    if (filler)
        _fillerFade = engine::TweenFade(*filler, 0.f, 0.5f);
    ResetMultiplier();
}

void ComboMeter::ResetMultiplier() {
    comboMultiplier = 1;
    if (slider)
        slider->SetValue(0.f);
    // Both values go back together; if one kept its old value, the next pass would not start again
    // at x1.
    _newValue = _targetValue = 0.f;
    _lastActivationTime = std::numeric_limits<float>::infinity();
    if (comboText)
        comboText->transform().SetLocalScale({0, 0, 0});
    SetColors();
}

// Unlike the decay, this hides the images at once. The fades are killed first so that they cannot
// change the alpha afterwards.
void ComboMeter::Reset() {
    _fillTween.Kill();
    _backgroundFade.Kill();
    _fillerFade.Kill();
    if (background)
        background->SetAlpha(0.f);
    if (filler)
        filler->SetAlpha(0.f);
    ResetMultiplier();
}

void ComboMeter::Register(engine::TypeRegistry& r) {
    r.Component<ComboMeter>("ComboMeter")
        .Field("simplerYPos", &ComboMeter::simplerYPos)
        .Field("slider", &ComboMeter::slider)
        .Field("background", &ComboMeter::background)
        .Field("filler", &ComboMeter::filler)
        .Field("fillerColors", &ComboMeter::fillerColors)
        .Field("comboText", &ComboMeter::comboText)
        .Field("soundConfig", &ComboMeter::soundConfig)
        .Field("pitchIncreasePerCombo", &ComboMeter::pitchIncreasePerCombo)
        .Field("comboStartPitch", &ComboMeter::comboStartPitch)
        .Field("maxComboPitch", &ComboMeter::maxComboPitch);
}

} // namespace Karvex
