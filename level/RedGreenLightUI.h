#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Sequence.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class CanvasGroup;
class Image;
class Sprite;
class TextBase;
class TypeRegistry;
} // namespace engine

namespace Karvex {

// The red-light phase banner: in green a bobbing run icon and a count "1", "2", "3" as the phase
// runs out; in red the red label with the stop icon, held 0.65 s and faded out.
//
// Rules:
// - The count only rises within a phase: a larger remaining fraction never lowers it.
// - In green the run icon fades with the menu's canvas group and the announcement never gets
//   brighter than it.
// - The phase survives disable and enable and is re-applied on enable.
class RedGreenLightUI : public engine::Script {
public:
    // Editor references.
    engine::Ref<engine::CanvasGroup> announcementGroup;
    engine::Ref<engine::TextBase> announcementText;
    engine::Ref<engine::Image> announcementIcon;
    engine::Ref<engine::Image> runIcon;
    // Hidden; its rectangle places the run icon.
    engine::Ref<engine::TextBase> lightText;
    std::shared_ptr<engine::Sprite> stopSprite;
    std::shared_ptr<engine::Sprite> runSprite;
    // The count's colour, the red label's colour and final scale.
    engine::Color countdownTextColor = engine::Color(255.f / 255, 247.f / 255, 230.f / 255, 1.f);
    engine::Color stopTextColor = engine::Color(1.f, 0.08f, 0.08f, 1.f);
    float stopTextScale = 1.3f;

    // Stores the phase and applies it once initialised.
    void SetPhase(bool isGreen, const std::string& redLabel);
    // Every green frame with time left / phase length.
    void UpdateGreenCountdown(float remainingFraction);
    // Every green frame with the menu canvas group's alpha.
    void UpdateGreenFade(float alpha);
    // Restarts the count at step 0 from the last remaining fraction.
    void StartGreenCountdown();

    // Inspection.
    int countdownStep() const { return _countdownStep; }
    bool isGreenPhase() const { return _isGreenPhase; }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    void ApplyPhase();
    void StopAnimations();
    void AlignRunIconToLightText();
    void SetRunIconAlpha(float alpha);
    void StartRunAnimation();
    void ShowRedAnnouncement(const std::string& label);
    void ShowStep(const std::string& label, bool showStopIcon, bool fadeIn);

    std::optional<engine::Sequence> _announcementSequence;
    std::optional<engine::Sequence> _runAnimation;
    engine::Vector2 _runIconStartPosition;
    engine::Color _countdownTextColor;
    int _countdownStep = 0;
    bool _greenCountdownActive = false;
    bool _isInitialized = false;
    bool _phaseSet = false;
    bool _isGreenPhase = false;
    std::string _redLabel;
    float _lastGreenProgress = 1.f;
};

} // namespace Karvex
