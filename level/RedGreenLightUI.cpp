/*
 * Shows the current phase as a banner. SetPhase stores the phase and, once Awake has run,
 * ApplyPhase clears whatever was playing and builds the green or the red look from rest; OnEnable
 * replays the stored phase the same way. During green the owner feeds in the remaining fraction
 * and the menu's alpha, which advance the count and dim the icon. ShowStep draws both the count
 * and the red label, and the sequence handles and KillTweensOf calls keep an old animation from
 * writing over a new look.
 */
#include "level/RedGreenLightUI.h"

#include "engine/assets/Reflection.h"
#include "engine/assets/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextBase.h"
#include "engine/ui/UiTweens.h"

#include <algorithm>

namespace Karvex {

using engine::Ease;
using engine::Vector2;
using engine::Vector3;

namespace {

float Clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}

} // namespace

void RedGreenLightUI::Awake() {
    // The count uses this copy, so changing countdownTextColor after waking has no effect.
    _countdownTextColor = countdownTextColor;
    // A phase set before this point is only stored; the next OnEnable applies it.
    _isInitialized = true;
    if (lightText)
        lightText->SetEnabled(false);
    if (announcementGroup)
        announcementGroup->SetAlpha(0.f);
    if (announcementIcon)
        announcementIcon->SetEnabled(false);
    if (runIcon)
        runIcon->SetEnabled(false);
}

void RedGreenLightUI::OnEnable() {
    if (_isInitialized && _phaseSet)
        ApplyPhase();
}

void RedGreenLightUI::OnDestroy() {
    StopAnimations();
}

void RedGreenLightUI::SetPhase(bool isGreen, const std::string& redLabel) {
    _isGreenPhase = isGreen;
    _phaseSet = true;
    _redLabel = redLabel;
    // A new phase starts with its full time left, so a fraction from the previous green cannot
    // skip steps.
    _lastGreenProgress = 1.f;
    if (_isInitialized)
        ApplyPhase();
}

void RedGreenLightUI::ApplyPhase() {
    // Comes first because it puts the widgets back at rest and hides them; run later it would wipe
    // the look built below.
    StopAnimations();
    if (lightText)
        lightText->SetEnabled(false);
    AlignRunIconToLightText();
    if (_isGreenPhase) {
        if (runIcon) {
            runIcon->SetSprite(runSprite);
            runIcon->SetEnabled(true);
        }
        SetRunIconAlpha(1.f);
        StartRunAnimation();
        StartGreenCountdown();
    } else {
        if (runIcon)
            runIcon->SetEnabled(false);
        ShowRedAnnouncement(_redLabel);
    }
}

void RedGreenLightUI::StartGreenCountdown() {
    _greenCountdownActive = true;
    // Step 0 lies below the lowest shown step, so the update below displays a number at once.
    // Re-enabled with half the phase left, the banner goes straight to "2".
    _countdownStep = 0;
    UpdateGreenCountdown(_lastGreenProgress);
}

void RedGreenLightUI::StopAnimations() {
    // Tweens are killed before the values are reset; one left running would overwrite them in its
    // next frame.
    if (_announcementSequence)
        _announcementSequence->Kill();
    if (_runAnimation)
        _runAnimation->Kill();
    _announcementSequence.reset();
    _runAnimation.reset();
    for (const engine::Object* o : {static_cast<const engine::Object*>(announcementGroup.Get()),
                                    static_cast<const engine::Object*>(announcementText.Get()),
                                    static_cast<const engine::Object*>(announcementIcon.Get()),
                                    static_cast<const engine::Object*>(runIcon.Get())})
        if (o)
            engine::Tweens::KillTweensOf(o);
    // The scale and rotation tweens act on the transforms, so these are cleared separately from
    // the widgets.
    if (announcementText)
        engine::Tweens::KillTweensOf(&announcementText->transform());
    if (announcementIcon)
        engine::Tweens::KillTweensOf(&announcementIcon->transform());
    _greenCountdownActive = false;
    _countdownStep = 0;
    if (announcementGroup)
        announcementGroup->SetAlpha(0.f);
    if (announcementIcon)
        announcementIcon->SetEnabled(false);
    if (runIcon) {
        engine::Tweens::KillTweensOf(&runIcon->transform());
        runIcon->SetEnabled(false);
        if (engine::RectTransform* rt = runIcon->rectTransform())
            rt->SetAnchoredPosition(_runIconStartPosition);
        // The run loop may have been cut off in mid-step, so scale and rotation are put back as
        // well as position.
        runIcon->transform().SetLocalScale(Vector3::One());
        runIcon->transform().SetLocalRotation(engine::Quaternion::Identity());
    }
}

void RedGreenLightUI::AlignRunIconToLightText() {
    if (!runIcon || !lightText)
        return;
    // Brings pending layout up to date, so the label's rectangle read below has its current size.
    engine::Canvas::ForceUpdateCanvases();
    engine::RectTransform* from = lightText->rectTransform();
    engine::RectTransform* to = runIcon->rectTransform();
    if (!from || !to)
        return;
    to->SetAnchorMin(from->anchorMin());
    to->SetAnchorMax(from->anchorMax());
    const Vector2 p = from->anchoredPosition();
    // Moves y to the label's vertical middle whatever its pivot: at y = 100, height 40 and pivot 1
    // the result is 100 - 40 * 0.5 = 80.
    _runIconStartPosition =
        Vector2(to->anchoredPosition().x, p.y - from->rect().height * (from->pivot().y - 0.5f));
    to->SetAnchoredPosition(_runIconStartPosition);
}

void RedGreenLightUI::SetRunIconAlpha(float alpha) {
    if (!runIcon)
        return;
    engine::Color c = runIcon->color();
    c.a = alpha;
    runIcon->SetColor(c);
}

void RedGreenLightUI::StartRunAnimation() {
    if (!runIcon || !runIcon->rectTransform())
        return;
    engine::RectTransform& rt = *runIcon->rectTransform();
    rt.SetAnchoredPosition(_runIconStartPosition);
    runIcon->transform().SetLocalScale(Vector3::One());
    runIcon->transform().SetLocalRotation(engine::Quaternion::Identity());
    struct Step {
        Vector2 move;
        float angle;
        Vector3 scale;
    };
    // The last step returns to the rest pose, so the restarting loop does not jump. Three steps of
    // 0.18 s make a loop of 0.54 s.
    const Step steps[] = {
        {{4, 6}, -5.f, {1.06f, 0.94f, 1}}, {{-4, 2}, 5.f, {0.96f, 1.04f, 1}}, {{0, 0}, 0.f, {1, 1, 1}}};
    engine::Sequence seq = engine::Tweens::NewSequence();
    for (const Step& s : steps) {
        // Append starts the next step; the two Joins run rotation and scale alongside its move.
        seq.Append(
            engine::TweenAnchorPos(rt, _runIconStartPosition + s.move, 0.18f).SetEase(Ease::InOutSine));
        seq.Join(engine::TweenLocalRotate(runIcon->transform(), Vector3(0, 0, s.angle), 0.18f)
                     .SetEase(Ease::InOutSine));
        seq.Join(engine::TweenScale(runIcon->transform(), s.scale, 0.18f).SetEase(Ease::InOutSine));
    }
    // Loops without end until StopAnimations kills it, by its handle or through the target set
    // here.
    seq.SetLoops(-1, engine::LoopType::Restart).SetTarget(runIcon.Get());
    _runAnimation = seq;
}

void RedGreenLightUI::UpdateGreenCountdown(float remainingFraction) {
    const float r = Clamp01(remainingFraction);
    // Kept even when the checks below return, so a later restart of the count resumes from the
    // latest fraction.
    _lastGreenProgress = r;
    if (!_isInitialized || !_phaseSet || !_isGreenPhase || !_greenCountdownActive)
        return;
    const float spent = 1.f - r;
    // With 0.6 left, 0.4 is spent and the step is 2; "3" appears once a third or less is left.
    const int step = spent >= 2.f / 3.f ? 3 : spent >= 1.f / 3.f ? 2 : 1;
    // Called each green frame, so an unchanged step must stop here or its fade and scale would
    // restart every time.
    if (step <= _countdownStep)
        return;
    _countdownStep = step;
    ShowStep(std::to_string(step), false, true);
}

void RedGreenLightUI::UpdateGreenFade(float alpha) {
    if (!_isInitialized || !_phaseSet || !_isGreenPhase)
        return;
    const float a = Clamp01(alpha);
    SetRunIconAlpha(a);
    // Lowers the alpha but does not raise it: a menu alpha of 0.4 cuts 1 to 0.4, while a step
    // still fading in at 0.1 stays there.
    if (announcementGroup && a < announcementGroup->alpha())
        announcementGroup->SetAlpha(a);
}

void RedGreenLightUI::ShowRedAnnouncement(const std::string& label) {
    if (announcementGroup)
        announcementGroup->SetAlpha(0.f);
    if (announcementIcon)
        announcementIcon->SetEnabled(false);
    // Has to precede the fade-out below, because ShowStep kills the tweens on announcementGroup,
    // which is also that sequence's target.
    ShowStep(label, true, false);
    if (!announcementGroup)
        return;
    engine::Sequence seq = engine::Tweens::NewSequence();
    // The hold overlaps the 0.2 s pop-in started by ShowStep; the label is gone after 0.65 + 0.18
    // = 0.83 s.
    seq.AppendInterval(0.65f);
    seq.Append(engine::TweenFade(*announcementGroup, 0.f, 0.18f).SetEase(Ease::InQuad));
    seq.SetTarget(announcementGroup.Get());
    _announcementSequence = seq;
}

// Serves two looks: the count fades in over 0.24 s while growing from 0.9, and the red label is
// opaque at once and pops from 0.65 to stopTextScale.
void RedGreenLightUI::ShowStep(const std::string& label, bool showStopIcon, bool fadeIn) {
    if (announcementText) {
        announcementText->SetText(label);
        announcementText->SetColor(showStopIcon ? stopTextColor : _countdownTextColor);
    }
    if (announcementIcon) {
        announcementIcon->SetEnabled(showStopIcon);
        if (showStopIcon)
            announcementIcon->SetSprite(stopSprite);
    }
    // The previous step's tweens may still run, so they end before the start values are written.
    if (announcementGroup)
        engine::Tweens::KillTweensOf(announcementGroup.Get());
    if (announcementText)
        engine::Tweens::KillTweensOf(&announcementText->transform());
    if (announcementIcon)
        engine::Tweens::KillTweensOf(&announcementIcon->transform());
    if (announcementText)
        announcementText->transform().SetLocalScale(Vector3::One() * (fadeIn ? 0.9f : 0.65f));
    if (announcementIcon)
        announcementIcon->transform().SetLocalScale(Vector3::One() * 0.65f);
    if (announcementGroup) {
        announcementGroup->SetAlpha(fadeIn ? 0.f : 1.f);
        if (fadeIn)
            engine::TweenFade(*announcementGroup, 1.f, 0.24f).SetEase(Ease::OutQuad);
    }
    if (announcementText) {
        const float end = showStopIcon ? stopTextScale : 1.f;
        if (fadeIn)
            engine::TweenScale(announcementText->transform(), end, 0.24f).SetEase(Ease::OutQuad);
        else
            engine::TweenScale(announcementText->transform(), end, 0.2f).SetEase(Ease::OutBack);
    }
    if (showStopIcon && announcementIcon)
        engine::TweenScale(announcementIcon->transform(), 1.f, 0.2f).SetEase(Ease::OutBack);
}

void RedGreenLightUI::Register(engine::TypeRegistry& r) {
    using U = RedGreenLightUI;
    r.Component<U>("RedGreenLightUI")
        .Field("announcementGroup", &U::announcementGroup)
        .Field("announcementText", &U::announcementText)
        .Field("announcementIcon", &U::announcementIcon)
        .Field("runIcon", &U::runIcon)
        .Field("lightText", &U::lightText)
        .Field("stopSprite", &U::stopSprite)
        .Field("runSprite", &U::runSprite)
        .Field("countdownTextColor", &U::countdownTextColor)
        .Field("stopTextColor", &U::stopTextColor)
        .Field("stopTextScale", &U::stopTextScale);
}

} // namespace Karvex
