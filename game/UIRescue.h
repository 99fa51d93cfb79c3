#pragma once

#include "engine/core/GameObject.h"
#include "game/AMenu.h"

#include <functional>

namespace engine {
class Button;
class Image;
class RichText;
class Text;
} // namespace engine

namespace Karvex {

// The revive popup: a countdown on real time (it runs while the caller holds the time scale at
// 0), Yes through the rewarded video "Revive", and No thanks. It answers through the callback
// given to Display: true when the player was revived.
//
// Rules:
// - Each Display calls back at most once: the first Hide after it hands over the answer.
// - Yes holds the countdown's own close until the video ends; Display allows it again.
class UIRescue : public AMenu {
public:
    // Whole seconds of the countdown.
    int seconds = 5;
    // The popup declines by itself when the countdown ends.
    bool leaveWhenFinish = true;
    // Radial gauge filled by the remaining time.
    engine::Ref<engine::Image> iGauge;
    // The remaining whole seconds (either text kind).
    engine::Ref<engine::Text> tNumber;
    engine::Ref<engine::RichText> tNumber_RG;
    // Accept (watch the video) and decline.
    engine::Ref<engine::Button> bYes;
    engine::Ref<engine::Button> bNoThanks;
    // The rewarded-video icon on Yes.
    engine::Ref<engine::GameObject> adIcon;

    using AMenu::Display;
    using AMenu::Hide;
    // Shows the popup and starts the countdown; `action` hears the answer.
    void Display(std::function<void(bool)> action);
    // Hides the popup and answers `done`.
    void Hide(bool done);
    // Remaining time in seconds.
    float timer() const { return _timer; }
    // True while the countdown may close the popup.
    bool canHide() const { return _canHide; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    void OnYes();
    void ShowTime();

    float _timer = 0.f;
    bool _canHide = true;
    std::function<void(bool)> _action;
};

} // namespace Karvex
