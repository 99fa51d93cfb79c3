/*
 * Runs the home screen and decides whether a run starts with a bonus offer. Init handles the
 * classic entry and InitTournamentRound the tournament one; each ends with either the bonus panel
 * offered or Play shown. The _bonusAgain flag carries the outcome from one entry to the next, so
 * that bonuses taken in one run are granted once more before a new offer is made. Start wires the
 * buttons and prepares the customization screen.
 */
#include "game/MenuHome.h"

#include "engine/animation/Animator.h"
#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextBase.h"
#include "game/Bonuses.h"
#include "game/CustomizableColorButton.h"
#include "game/CustomizableHatButton.h"
#include "game/CustomizeMenu.h"
#include "game/DataManager.h"
#include "game/Game.h"
#include "game/Map.h"
#include "game/SdkCalls.h"
#include "tournament/TournamentConfig.h"
#include "tournament/manager/TournamentManager.h"

#include <string>

namespace Karvex {

CustomizeMenu* MenuHome::customizeMenu() const {
    return _customizeMenu.Get();
}

void MenuHome::Start() {
    AddLeavingButton(bPlay.Get(), [] {
        engine::Log::Info("[MenuHome] Play");
        if (GAME)
            GAME->StartRoundFromMenu();
    });
    if (bSetting)
        bSetting->onClick.AddListener([] { SdkCalls::ShowSettings(); });
    if (_customizeButton) {
        engine::Ref<MenuHome> self(this);
        _customizeButton->onClick.AddListener([self] {
            if (self)
                self->OpenCustomizeMenu();
        });
    }
    if (_customizeMenu)
        _customizeMenu->Init();
    // The customization button is switched on from level 2; at level 1, or without a data manager,
    // it keeps the state it has in the scene.
    if (DATAMANAGER && DATAMANAGER->GetLevel() > 1)
        SetCustomizeMenuButton();
}

void MenuHome::OpenCustomizeMenu() {
    if (_customizeMenu)
        _customizeMenu->gameObject().SetActive(true);
    if (_customizeButton)
        if (auto* animator = _customizeButton->GetComponent<engine::Animator>())
            animator->SetEnabled(false);
    SdkCalls::AddCustomEvent("Open Customize Menu", 1);
}

void MenuHome::Display() {
    AMenu::Display();
    const int level = DATAMANAGER ? DATAMANAGER->GetLevel() : DataManager::DEFAULT_LEVEL;
    if (tLevelNumber)
        tLevelNumber->SetText("Level " + std::to_string(level));
    engine::Log::Info("[MenuHome] shown: Level " + std::to_string(level));
}

void MenuHome::SetBonusPanelVisible(bool visible) {
    if (bonuses)
        bonuses->gameObject().SetActive(visible);
}

void MenuHome::ShowPlay() {
    // The Play button of the menu that Game holds comes first; this object's own one serves only
    // when Game or its menu is absent.
    engine::Button* play = GAME && GAME->menuHome ? GAME->menuHome->bPlay.Get() : bPlay.Get();
    if (play)
        play->gameObject().SetActive(true);
}

void MenuHome::Init() {
    SetTournamentButtonVisible(true);
    SetLevelSlotVisible(true);
    GameBonus prevBonus = GameBonus::None, prevBonus2 = GameBonus::None;
    const int level = DATAMANAGER ? DATAMANAGER->GetLevel() : DataManager::DEFAULT_LEVEL;
    const Map* map = GAME ? GAME->map() : nullptr;
    // HasBonus is asked only above the default level and while _bonusAgain is false; otherwise
    // both previous bonuses stay None. It stands before the red-light test, so bonuses from the
    // last run are still picked up on that map. Example: a run with a bonus leads to a skipped
    // offer and sets _bonusAgain, so the next entry does not ask HasBonus and can offer again.
    const bool skip = level == DataManager::DEFAULT_LEVEL ||
                      (!_bonusAgain && GAME && GAME->HasBonus(prevBonus, prevBonus2)) ||
                      (map != nullptr && map->IsSquidMap());
    if (!skip && bonuses) {
        SetBonusPanelVisible(true);
        _bonusAgain = false;
        bonuses->Reset();
        // A successful offer ends here with _bonusAgain false, which makes the next Init ask about
        // the bonuses that were taken.
        if (bonuses->Activate()) {
            engine::Log::Info("[MenuHome] bonus offer");
            return;
        }
        // No button the map allows: the screen goes on as without an offer.
    }
    // Reached when the offer is skipped, when there is no panel, or when Activate finds nothing to
    // offer.
    _bonusAgain = true;
    if (bonuses) {
        // Old bonuses are cleared before the remembered ones are granted. Their values were read
        // into the two locals above, so the reset cannot lose them.
        bonuses->Reset();
        bonuses->ActivateLastBonus(prevBonus);
        bonuses->ActivateLastBonus(prevBonus2);
    } else if (GAME) {
        // Without a panel the same clear-then-grant order is carried out directly on Game; None is
        // filtered out here.
        GAME->ResetBonuses();
        if (prevBonus != GameBonus::None)
            GAME->SetBonus(prevBonus);
        if (prevBonus2 != GameBonus::None)
            GAME->SetBonus(prevBonus2);
    }
    SetBonusPanelVisible(false);
    ShowPlay();
}

void MenuHome::InitTournamentRound() {
    // Cleared so that the next classic Init asks HasBonus instead of going straight to an offer.
    _bonusAgain = false;
    SetTournamentButtonVisible(false);
    SetLevelSlotVisible(false);
    if (!bonuses) {
        ShowPlay();
        return;
    }
    bonuses->Reset();
    // Stays empty when there is no manager or no config, and ActivateForTournament then decides on
    // an empty list.
    std::vector<GameBonus> allowed;
    if (TournamentManager* manager = TournamentManager::Instance.Get(); manager && manager->_config)
        allowed = manager->_config->GetTournamentBonuses();
    const bool offered = bonuses->ActivateForTournament(allowed);
    // The panel and Play are set to opposite states, so an offer has to be dealt with before Play
    // can be pressed.
    SetBonusPanelVisible(offered);
    engine::Button* play = bPlay.Get();
    if (play)
        play->gameObject().SetActive(!offered);
}

void MenuHome::SetTournamentButtonVisible(bool visible) {
    if (_tournamentButton)
        _tournamentButton->SetActive(visible);
}

void MenuHome::SetLevelSlotVisible(bool visible) {
    if (_levelSlot)
        _levelSlot->SetActive(visible);
}

void MenuHome::SetCustomizeMenuButton() {
    if (_customizeButton)
        _customizeButton->gameObject().SetActive(true);
}

void MenuHome::Register(engine::TypeRegistry& r) {
    r.Component<MenuHome>("MenuHome")
        .Field("bPlay", &MenuHome::bPlay)
        .Field("bSetting", &MenuHome::bSetting)
        .Field("bonuses", &MenuHome::bonuses)
        .Field("teamCopText", &MenuHome::teamCopText)
        .Field("teamRiotText", &MenuHome::teamRiotText)
        .Field("_tournamentButton", &MenuHome::_tournamentButton)
        .Field("_levelSlot", &MenuHome::_levelSlot)
        .Field("_customizeButton", &MenuHome::_customizeButton)
        .Field("_customizeMenu", &MenuHome::_customizeMenu)
        .Field("tLevelNumber", &MenuHome::tLevelNumber);
}

} // namespace Karvex
