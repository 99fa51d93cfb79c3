/*
 * Drives the in-game screen: the back button, the delayed skip offer and the golden-key strip.
 * Display puts these in their starting state and schedules RevealSkip, while Update keeps the skip
 * button's interactable flag in step with the rewarded video. A click goes through Skip, whose
 * reward callback ends the level through Game::Win. CanUseSkip is the one rule that Start, Update,
 * Skip and Display share.
 */
#include "game/MenuGame.h"

#include "ai/TournamentProtectionBreakContext.h"
#include "engine/animation/Animation.h"
#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextBase.h"
#include "game/DataManager.h"
#include "game/Game.h"
#include "game/KeyLootFeedback.h"
#include "game/KillCounter.h"
#include "game/Map.h"
#include "game/SdkCalls.h"
#include "game/UIArrows.h"
#include "game/UIRescue.h"
#include "game/UISteps.h"
#include "level/RedGreenLightUI.h"
#include "player/ArrestFeedback.h"
#include "player/ComboMeter.h"
#include "player/DynamicJoystick.h"
#include "player/Joystick.h"
#include "tournament/manager/TournamentManager.h"

#include <algorithm>

namespace Karvex {

namespace {

bool TournamentActive() {
    TournamentManager* t = TournamentManager::Instance.Get();
    return t != nullptr && t->IsActive();
}

int KeyCount() {
    if (!KXBehaviour::DATAMANAGER)
        return 0;
    DataManager& data = *KXBehaviour::DATAMANAGER;
    // Pending keys count as if already owned: 3 saved and 2 pending show 5. A negative sum is
    // shown as 0.
    return std::max(0, data.GetGoldenKeyCount() + data.GetPendingGoldenKeyCount());
}

} // namespace

bool MenuGame::CanUseSkip() const {
    if (!TournamentActive())
        return true;
    // In a tournament the answer depends on the current map, so with no Game or no map yet the
    // skip is refused rather than offered.
    const Map* map = GAME ? GAME->map() : nullptr;
    return map != nullptr && !map->IsCop();
}

void MenuGame::Start() {
    AddLeavingButton(bBack.Get(), [] {
        if (GAME)
            GAME->RedirectToChooseTeam();
    });
    if (bSkip) {
        bSkip->gameObject().SetActive(CanUseSkip());
        // The handler holds a Ref and tests it on each click instead of using a bare this pointer.
        engine::Ref<MenuGame> self(this);
        bSkip->onClick.AddListener([self] {
            if (self)
                self->Skip();
        });
    }
    if (dynamicJoystick)
        dynamicJoystick->gameObject().SetActive(true);
    if (comboMeter)
        comboMeter->gameObject().SetActive(true);
}

void MenuGame::Update() {
    // Set again on each update, because the video's readiness and the round can change while the
    // button is on screen.
    if (bSkip)
        bSkip->SetInteractable(CanUseSkip() && SdkCalls::IsRewardedReady());
}

void MenuGame::Skip() {
    // Tested again at the click, since the state may have changed after the last Update.
    if (!CanUseSkip())
        return;
    engine::Log::Info("[MenuGame] skip");
    // The callback captures nothing from the menu and looks GAME up when it runs, so it does not
    // depend on this screen. An unrewarded video leaves the level running.
    SdkCalls::ShowRewarded("InGameSkip", [](bool rewarded) {
        if (!rewarded)
            return;
        SdkCalls::AddCustomEvent("Reward Skip", 1);
        if (GAME)
            GAME->Win();
    });
}

void MenuGame::Display() {
    if (keyLootFeedback) {
        keyLootFeedback->Hide();
        keyLootFeedback->SetKeyCount(KeyCount());
    }
    AMenu::Display();
    const bool skip = CanUseSkip();
    if (bBack)
        bBack->gameObject().SetActive(!TournamentActive());
    if (bSkip)
        bSkip->gameObject().SetActive(skip);
    if (adSkip)
        adSkip->SetActive(skip);
    // Running tweens are killed before the scale is zeroed; otherwise a growth left over from an
    // earlier reveal would keep writing the scale. The button stays active at zero size until
    // RevealSkip.
    if (bSkip) {
        engine::Tweens::KillTweensOf(&bSkip->transform());
        bSkip->transform().SetLocalScale(engine::Vector3::Zero());
    }
    if (skipButtonAnimation)
        skipButtonAnimation->Stop();
    // Without a permitted skip no reveal is scheduled, so no rewarded opportunity is reported for
    // this display.
    if (skip) {
        engine::Ref<MenuGame> self(this);
        InvokeCallback(kSkipDelay, [self] {
            if (self)
                self->RevealSkip();
        });
    }
    const Map* map = GAME ? GAME->map() : nullptr;
    if (uiLight)
        uiLight->SetActive(map != nullptr && map->IsSquidMap());
}

void MenuGame::RevealSkip() {
    // The clip brings the button in; without one it grows to its size.
    if ((!skipButtonAnimation || !skipButtonAnimation->Play()) && bSkip)
        engine::TweenScale(bSkip->transform(), 1.f, 0.3f);
    engine::Log::Info("[MenuGame] skip shown");
    // Reported at the reveal and not in Display, so a menu hidden before the delay ends counts no
    // opportunity.
    SdkCalls::SendRewardedOpportunity();
}

void MenuGame::Hide() {
    if (keyLootFeedback)
        keyLootFeedback->Hide();
    AMenu::Hide();
}

void MenuGame::ShowKeyLootFeedback() {
    if (keyLootFeedback)
        keyLootFeedback->Play(KeyCount());
}

void MenuGame::PlayTournamentProtectionBreakFeedback(const TournamentProtectionBreakContext& context) {
    if (arrestFeedback)
        arrestFeedback->PlayProtectionBreakFeedback(context);
}

void MenuGame::ResetKeyLootFeedback() {
    if (keyLootFeedback)
        keyLootFeedback->Hide();
}

void MenuGame::Register(engine::TypeRegistry& r) {
    r.Component<MenuGame>("MenuGame")
        .Field("bBack", &MenuGame::bBack)
        .Field("bSkip", &MenuGame::bSkip)
        .Field("joystick", &MenuGame::joystick)
        .Field("dynamicJoystick", &MenuGame::dynamicJoystick)
        .Field("uISteps", &MenuGame::uISteps)
        .Field("uIRescue", &MenuGame::uIRescue)
        .Field("uIArrows", &MenuGame::uIArrows)
        .Field("killCounter", &MenuGame::killCounter)
        .Field("arrestFeedback", &MenuGame::arrestFeedback)
        .Field("comboMeter", &MenuGame::comboMeter)
        .Field("keyLootFeedback", &MenuGame::keyLootFeedback)
        .Field("uiLight", &MenuGame::uiLight)
        .Field("canvasGroup", &MenuGame::canvasGroup)
        .Field("iLight", &MenuGame::iLight)
        .Field("tLight", &MenuGame::tLight)
        .Field("iFill", &MenuGame::iFill)
        .Field("redGreenLightUI", &MenuGame::redGreenLightUI)
        .Field("adSkip", &MenuGame::adSkip)
        .Field("skipButtonAnimation", &MenuGame::skipButtonAnimation);
}

} // namespace Karvex
