/*
 * Runs a timed offer that ends in one yes or no answer. Display stores the callback and fills the
 * timer, Update drains it, and every way out goes through Hide(bool), which hands the answer over.
 * The flag _canHide is shared between OnYes and Update, so that the countdown cannot decline while
 * a video is pending.
 */
#include "game/UIRescue.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/SdkCalls.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Karvex {

void UIRescue::Awake() {
    AMenu::Awake();
    // The listeners hold a reference that they test before use, not a bare this.
    engine::Ref<UIRescue> self(this);
    if (bYes)
        bYes->onClick.AddListener([self] {
            if (self)
                self->OnYes();
        });
    if (bNoThanks)
        bNoThanks->onClick.AddListener([self] {
            if (self)
                self->Hide(false);
        });
}

void UIRescue::OnEnable() {
    if (adIcon)
        adIcon->SetActive(true);
    SdkCalls::SendRewardedOpportunity();
}

void UIRescue::Display(std::function<void(bool)> action) {
    // A video that failed on an earlier offer must not keep this one open.
    _canHide = true;
    AMenu::Display();
    _action = std::move(action);
    // The extra 0.99 keeps the first number up for about a second: 5 starts at 5.99 and floors to
    // 5 until the timer drops below 5.
    _timer = static_cast<float>(seconds) + 0.99f;
    ShowTime();
    if (iGauge)
        iGauge->SetFillAmount(1.f);
    engine::Log::Info("[UIRescue] shown");
}

void UIRescue::Hide(bool done) {
    AMenu::Hide();
    // The callback leaves the member before it runs, so a second Hide finds nothing to call and a
    // callback that calls Display again keeps its new action.
    std::function<void(bool)> action = std::move(_action);
    _action = nullptr;
    engine::Log::Info(std::string("[UIRescue] closed: ") + (done ? "revived" : "declined"));
    if (action)
        action(done);
}

void UIRescue::ShowTime() {
    const std::string text = std::to_string(static_cast<int>(std::floor(_timer)));
    if (tNumber)
        tNumber->SetText(text);
    if (tNumber_RG)
        tNumber_RG->SetText(text);
}

void UIRescue::Update() {
    if (bYes)
        bYes->SetInteractable(SdkCalls::IsRewardedReady());
    if (_timer > 0.f) {
        // Clamping at 0 makes the exact comparison with 0 below reliable.
        _timer = std::max(0.f, _timer - engine::Time::UnscaledDeltaTime());
        ShowTime();
        if (iGauge)
            iGauge->SetFillAmount(_timer / (static_cast<float>(seconds) + 0.99f));
    }
    if (_timer == 0.f && leaveWhenFinish && _canHide && gameObject().activeSelf())
        Hide(false);
}

void UIRescue::OnYes() {
    // Set before the request, because the answer can arrive inside the call.
    _canHide = false;
    engine::Ref<UIRescue> self(this);
    SdkCalls::ShowRewarded("Revive", [self](bool rewarded) {
        if (!rewarded || !self)
            return;
        SdkCalls::AddCustomEvent("Reward Rescue", 1);
        self->_canHide = true;
        self->Hide(true);
    });
}

void UIRescue::Register(engine::TypeRegistry& r) {
    r.Component<UIRescue>("UIRescue")
        .Field("seconds", &UIRescue::seconds)
        .Field("leaveWhenFinish", &UIRescue::leaveWhenFinish)
        .Field("iGauge", &UIRescue::iGauge)
        .Field("tNumber", &UIRescue::tNumber)
        .Field("tNumber_RG", &UIRescue::tNumber_RG)
        .Field("bYes", &UIRescue::bYes)
        .Field("bNoThanks", &UIRescue::bNoThanks)
        .Field("adIcon", &UIRescue::adIcon);
}

} // namespace Karvex
