/*
 * Runs a level from the home menu to its win or loss as a state machine. SetState stores the new
 * state, tells the listeners, then lets EnterState switch menus, build the level or report the
 * result. Entering Home builds the map and picks the decor, so Playing starts on a level that
 * already stands. Each build destroys the previous map and trash, so pointers into them must not
 * be kept. While a tournament is active, results go to TournamentManager and difficulty comes from
 * it.
 */
#include "game/Game.h"

#include "ai/PoliceDifficultySettings.h"
#include "ai/RioterDifficultySettings.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/render/Light.h"
#include "engine/render/PostProcessLayer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderSettings.h"
#include "game/CoinsDisplay.h"
#include "game/DataManager.h"
#include "game/GadsmeManager.h"
#include "game/KillCounter.h"
#include "game/Map.h"
#include "game/MenuChooseTeam.h"
#include "game/MenuGame.h"
#include "game/MenuHome.h"
#include "game/MenuLose.h"
#include "game/MenuWillWin.h"
#include "game/MenuWin.h"
#include "game/ResourcesManager.h"
#include "game/RichSoundSample.h"
#include "game/UIArrows.h"
#include "player/Cam.h"
#include "player/Character.h"
#include "player/ComboMeter.h"
#include "player/Joystick.h"
#include "player/PanController.h"
#include "player/Player.h"
#include "player/SoundConfigSO.h"
#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/core/KXManager.h"
#include "sdk/sound/SoundManager.h"
#include "sdk/ui/KXRatePopup.h"
#include "tournament/TournamentRules.h"
#include "tournament/manager/GoldenKeyPickup.h"
#include "tournament/manager/TournamentManager.h"
#include "tournament_ui/CountdownStartTournament.h"
#include "tournament_ui/TournamentTransitionUI.h"

#include <cmath>

namespace Karvex {

namespace {

// Gives null both when there is no manager and when it is idle, so callers need a single test to
// tell a tournament round from a normal level.
TournamentManager* ActiveTournament() {
    TournamentManager* t = TournamentManager::Instance.Get();
    return t != nullptr && t->IsActive() ? t : nullptr;
}

const char* MapTypeName(Map::MapType type) {
    switch (type) {
    case Map::MapType::Riot:
        return "Riot";
    case Map::MapType::Parkour:
        return "Parkour";
    case Map::MapType::Squid:
        return "Squid";
    case Map::MapType::Null:
        break;
    }
    return "Null";
}

} // namespace

// Names for the log; a value outside the enum gives "?".
const char* GameStateName(Game::States state) {
    switch (state) {
    case Game::States::None:
        return "None";
    case Game::States::ChooseTeam:
        return "ChooseTeam";
    case Game::States::Home:
        return "Home";
    case Game::States::Playing:
        return "Playing";
    case Game::States::WillLose:
        return "WillLose";
    case Game::States::Lose:
        return "Lose";
    case Game::States::Win:
        return "Win";
    }
    return "?";
}

Map* Game::map() const {
    return _map.Get();
}

int Game::SavedLevel() const {
    return DATAMANAGER ? DATAMANAGER->GetLevel() : DataManager::DEFAULT_LEVEL;
}

void Game::Awake() {
    KXBehaviour::Awake();
    ApplyVisualSettings();
}

void Game::Start() {
    RedirectToChooseTeam();
}

void Game::ApplyVisualSettings() {
    if (CAM) {
        if (auto* layer = CAM->GetComponentInChildren<engine::PostProcessLayer>(true))
            layer->SetEnabled(videoMode);
        if (auto* volume = CAM->GetComponentInChildren<engine::PostProcessVolume>(true))
            volume->SetEnabled(videoMode);
    }
    if (videoMode) {
        // Written only when video mode is on. Otherwise the scene's own shadow settings stay as
        // they are.
        engine::RenderSettings::Current().shadows = engine::ShadowQuality::Disable;
        if (light)
            light->shadows = engine::LightShadows::None;
    }
}

void Game::SetState(States value) {
    // Setting the current state again does nothing, so a repeated Win cannot advance the saved
    // level twice and a repeated Home does not rebuild the map.
    if (value == _state)
        return;
    const States old = _state;
    _state = value;
    // Runs before EnterWin advances the save, so the line for Win shows the level just won.
    engine::Log::Info(std::string("[Game] state ") + GameStateName(old) + " -> " + GameStateName(value) +
                      ", level " + std::to_string(SavedLevel()));
    if (value == States::Playing && _map && PLAYER && PLAYER->character)
        PLAYER->character->ResetPositionToStart();
    if (auto* ads = engine::FindFirstObjectByType<GadsmeManager>(true))
        ads->EnableClicks(value == States::Playing);
    // Listeners run before the entry work: on Home they still see the old map and menus, while
    // _state already holds the new value.
    onStateChanged.Raise(value);
    EnterState(value);
}

void Game::EnterState(States value) {
    switch (value) {
    case States::None:
        break;
    case States::ChooseTeam:
        HideAllMenus();
        if (menuChooseTeam)
            menuChooseTeam->Display();
        // This destroys the map as well as the trash. BuildLevel later turns the player and the
        // chosen decor back on.
        ResetTrash();
        if (decors)
            for (int i = 0; i < decors->transform().childCount(); ++i)
                decors->transform().GetChild(i)->gameObject().SetActive(false);
        if (PLAYER)
            PLAYER->gameObject().SetActive(false);
        break;
    case States::Home:
        EnterHome();
        break;
    case States::Playing:
        EnterPlaying();
        break;
    case States::WillLose:
        EnterWillLose();
        break;
    case States::Lose:
        EnterLose();
        break;
    case States::Win:
        EnterWin();
        break;
    }
}

// The level is built here and not in EnterPlaying, which only resets the counters and arrows. Init
// runs after Reset, so the home menu is set up with the new map in place.
void Game::EnterHome() {
    HideAllMenus();
    Reset();
    if (menuHome) {
        menuHome->Display();
        menuHome->Init();
    }
}

void Game::EnterPlaying() {
    // A tournament round reports no level start: its end is never reported either.
    if (!ActiveTournament())
        if (Corevane::KXManager* kx = kxManager())
            kx->OnGameStarted(SavedLevel());
    HideAllMenus();
    if (menuGame)
        menuGame->Display();
    ResetPlaying();
}

void Game::EnterWillLose() {
    HideAllMenus();
    // No menu shows during the delay. The callback looks GAME up when it fires instead of
    // capturing this, so it does nothing if the game is gone by then.
    InvokeCallback(kWillLoseDelay, [] {
        if (GAME)
            GAME->SetState(States::Lose);
    });
}

void Game::EnterLose() {
    // A tournament round stops here: the pending keys, the losing streak and the SDK's finish
    // report below belong to normal levels.
    if (TournamentManager* tournament = ActiveTournament()) {
        ActivateTournamentMenu();
        tournament->HandleGameCompleted(false);
        return;
    }
    if (DATAMANAGER)
        DATAMANAGER->DiscardPendingGoldenKeys();
    // Counts normal losses in a row: two losses give 2, and the next normal win sets it back to 0.
    ++_multiLose;
    if (Corevane::KXManager* kx = kxManager())
        kx->OnGameFinished(false);
    HideAllMenus();
    if (menuLose)
        menuLose->Display();
}

// The order matters around NextLevel. With saved level 3, the tutorial event and the finish report
// go out while the save still says 3; then it becomes 4, and the home menu's customize button is
// refreshed after that. Moving NextLevel up would shift the tutorial event to the wrong level.
void Game::EnterWin() {
    if (TournamentManager* tournament = ActiveTournament()) {
        ActivateTournamentMenu();
        tournament->HandleGameCompleted(true);
        return;
    }
    Corevane::KXManager* kx = kxManager();
    if (SavedLevel() == 3 && kx != nullptr && kx->analyticsManager)
        kx->analyticsManager->SendMaxEventTutorialFinished();
    _multiLose = 0;
    if (kx != nullptr && kx->soundManager) {
        // The configured jingle needs the rich sample, the config and a clip. If one is missing,
        // the plain "Win" effect plays at volume 0.7.
        if (RichSoundSample() && soundConfig && soundConfig->winJingle.clip)
            kx->soundManager->PlayEffect(soundConfig->winJingle.clip->name(), soundConfig->winJingle.volume,
                                         std::string(), 0.03f);
        else
            kx->soundManager->PlayEffect("Win", 0.7f, std::string(), 0.03f);
    }
    if (kx != nullptr)
        kx->OnGameFinished(true);
    HideAllMenus();
    if (menuWin)
        menuWin->Display();
    if (DATAMANAGER)
        DATAMANAGER->NextLevel();
    if (menuHome)
        menuHome->SetCustomizeMenuButton();
}

// Leads to Home, not to ChooseTeam, and is also how Start enters the first state.
void Game::RedirectToChooseTeam() {
    // After a win the pending keys are kept, because that attempt was completed. From other states
    // they are dropped.
    if (_state != States::Win && DATAMANAGER)
        DATAMANAGER->DiscardPendingGoldenKeys();
    // Leaving a running level for home abandons it: report it as failed so the next start counts.
    if (_state == States::Playing && !ActiveTournament())
        if (Corevane::KXManager* kx = kxManager())
            kx->OnGameFinished(false);
    if (GAME)
        GAME->SetState(States::Home);
}

void Game::StartRoundFromMenu() {
    if (ActiveTournament())
        if (auto* countdown = engine::FindFirstObjectByType<CountdownStartTournament>(true))
            if (countdown->BeginRound(this))
                return;
    SetState(States::Playing);
}

// A missing effect does not hold back the win: the state change and the camera zoom still happen.
void Game::Win() {
    std::shared_ptr<engine::Prefab> effect =
        RESOURCESMANAGER ? RESOURCESMANAGER->GetPrefab(ResourcesManager::WIN_EFFECT) : nullptr;
    if (effect && effect->root() && GAME) {
        const engine::Vector3 at = PLAYER ? PLAYER->transform().position() : engine::Vector3::Zero();
        // Parented to the trash, so the effect disappears with the next ResetTrash. It must be
        // spawned under the current trash, before a later build replaces it.
        engine::Instantiate(*effect->root(), at, engine::Quaternion::Identity(), GAME->trash());
    }
    if (GAME)
        GAME->SetState(States::Win);
    if (CAM)
        CAM->TweenBaseFieldOfView(50.f, 1.f);
}

// Goes to Lose at once, without the wait that WillLose adds.
void Game::Lose() {
    if (GAME)
        GAME->SetState(States::Lose);
}

// Destroys at once rather than later, so BuildLevel never has the old and the new map alive
// together. The fresh trash object then holds what is spawned during the level.
void Game::ResetTrash() {
    if (_trash)
        engine::DestroyImmediate(&_trash->gameObject());
    if (_map)
        engine::DestroyImmediate(&_map->gameObject());
    engine::GameObject* trash = engine::GameObject::Create("Trash");
    trash->transform().SetParent(&transform(), true);
    _trash = &trash->transform();
}

void Game::Reset() {
    BuildLevel(RESOURCESMANAGER ? RESOURCESMANAGER->GetMap() : nullptr, true);
}

// A missing squid map is logged, but the build still runs: the old map is removed and the level
// stays without one. Passing false for classic also hides the decors and skips the golden keys,
// the combo meter and the rate popup.
void Game::LaunchSquidMap() {
    std::shared_ptr<engine::Prefab> squid = RESOURCESMANAGER ? RESOURCESMANAGER->GetSquidMap() : nullptr;
    if (!squid && RESOURCESMANAGER)
        engine::Log::Error("[Game] ResourcesManager \"" + RESOURCESMANAGER->gameObject().name() +
                               "\": squidMap is not set",
                           RESOURCESMANAGER.Get());
    BuildLevel(squid, false);
}

// Leaves at most one decor active. With children A, B and C, the name "B" turns B on and the
// others off. An empty name turns all of them off without an error; an unknown name does the same
// but logs one. If two children share the name, the first wins.
engine::GameObject* Game::ChooseDecor(const std::string& decorsName, const std::string& mapName) {
    engine::GameObject* chosen = nullptr;
    if (!decorsName.empty()) {
        if (decors)
            for (int i = 0; i < decors->transform().childCount() && chosen == nullptr; ++i)
                if (decors->transform().GetChild(i)->gameObject().name() == decorsName)
                    chosen = &decors->transform().GetChild(i)->gameObject();
        if (chosen == nullptr)
            engine::Log::Error("[Game] map \"" + mapName + "\": decorsName \"" + decorsName +
                                   "\" names no child of the Game's decors",
                               this);
    }
    if (chosen != nullptr) {
        chosen->SetActive(true);
        // The decor is activated first, so its surfaces are built while it is switched on.
        BuildMissingNavMeshes(*chosen);
    }
    if (decors)
        for (int i = 0; i < decors->transform().childCount(); ++i) {
            engine::GameObject& child = decors->transform().GetChild(i)->gameObject();
            if (&child != chosen)
                child.SetActive(false);
        }
    return chosen;
}

void Game::BuildMissingNavMeshes(engine::GameObject& root) const {
    // Surfaces that already have data are skipped, so baked ones are kept and a decor reused by a
    // later level need not be built again.
    for (engine::NavMeshSurface* surface : root.GetComponentsInChildren<engine::NavMeshSurface>(true))
        if (!surface->hasData())
            surface->BuildNavMesh();
}

// Builds a level from a template, which may be null. The old level goes first, then come the
// decor, the new map, the tournament's participants, and last the player and camera, which depend
// on the map. `classic` marks a normal level, with decor, golden keys, combo meter and rate popup.
void Game::BuildLevel(const std::shared_ptr<engine::Prefab>& mapTemplate, bool classic) {
    ResetTrash();
    if (PLAYER)
        PLAYER->gameObject().SetActive(true);
    // Read from the template itself, so the decor is chosen and ready before the map is
    // instantiated.
    Map* templateMap = mapTemplate && mapTemplate->root() ? mapTemplate->GetComponent<Map>() : nullptr;
    const std::string mapName = mapTemplate ? mapTemplate->name() : std::string();
    ChooseDecor(classic && templateMap ? templateMap->decorsName : std::string(), mapName);

    if (templateMap != nullptr) {
        engine::GameObject* instance = engine::Instantiate(*mapTemplate->root(), &transform());
        _map = instance ? instance->GetComponent<Map>() : nullptr;
    } else if (mapTemplate) {
        engine::Log::Error("[Game] map \"" + mapName + "\" has no Map on its root", this);
    }
    // Without a usable template _map is not reassigned. It then reads as missing, because
    // ResetTrash destroyed the object it pointed to.
    if (_map)
        engine::Log::Info("[Game] level " + std::to_string(SavedLevel()) + " built from map \"" + mapName +
                          "\" (" + MapTypeName(_map->mapType) + ", " + (_map->isCop ? "cop" : "rioter") +
                          ")");

    if (TournamentManager* tournament = ActiveTournament())
        tournament->AssignParticipantsToMap(_map.Get());
    if (classic && _map)
        for (GoldenKeyPickup* key : _map->GetComponentsInChildren<GoldenKeyPickup>(true))
            key->ResetForLevelAttempt();
    if (PLAYER && PLAYER->character)
        PLAYER->character->Reset();
    if (auto* pan = GetComponent<PanController>())
        pan->Reset();
    if (CAM) {
        // The offset comes from the new map, so this must follow the instantiation. Without a map
        // the camera resets to a zero offset.
        CAM->Reset(_map ? _map->GetCameraOffset() : engine::Vector3::Zero());
        CAM->Follow(PLAYER ? &PLAYER->transform() : nullptr);
    }
    if (menuGame && menuGame->joystick)
        menuGame->joystick->Released();
    // The map's own surfaces; those of the decor were handled in ChooseDecor.
    if (_map)
        BuildMissingNavMeshes(_map->gameObject());
    if (!classic)
        return;
    if (menuGame && menuGame->comboMeter)
        menuGame->comboMeter->Reset();
    // Reached on each classic build from saved level 5 on, so also when the player comes home
    // after a loss.
    if (SavedLevel() >= 5 && ratePopup)
        ratePopup->Show(-1);
}

// Rounds the target down and the escapes up, so outside tournaments the two add up to aiCount + 1.
// Ten AIs at level 4 give floor(7.5) = 7 to resolve and ceil(2.5) + 1 = 4 allowed; the fourth
// escape would leave 6, too few for the target. At level 3 the same ten give 5 and 6.
Game::CopGoals Game::ComputeCopGoals(int aiCount, int level, bool tournament) {
    CopGoals goals;
    if (tournament) {
        // A tournament asks for all of them: ten AIs give 10 to resolve and an allowance of 11,
        // one more than there are AIs. A negative count is treated as 0, giving 0 and 1.
        goals.toResolve = std::max(aiCount, 0);
        goals.allowance = goals.toResolve + 1;
        return goals;
    }
    const float n = static_cast<float>(aiCount);
    const float resolveShare = level == 3 ? 50.f : 75.f;
    const float escapeShare = level == 3 ? 50.f : 25.f;
    goals.toResolve = static_cast<int>(std::floor(n * resolveShare / 100.f));
    goals.allowance = static_cast<int>(std::ceil(n * escapeShare / 100.f)) + 1;
    return goals;
}

void Game::ResetPlaying() {
    if (menuGame && menuGame->uIArrows)
        menuGame->uIArrows->Reset();
    // Map::aIAmount is shared by all maps, so this has to run after the current map has set up its
    // AIs.
    const CopGoals goals = ComputeCopGoals(Map::aIAmount, SavedLevel(), ActiveTournament() != nullptr);
    KillCounter* counter = menuGame ? menuGame->killCounter.Get() : nullptr;
    if (counter == nullptr)
        return;
    counter->SetEnemies(goals.toResolve);
    counter->health = goals.allowance;
    counter->_maxHealth = goals.allowance;
    counter->Reset();
    // The goals are written on rioter maps too, but the counter is shown only on cop maps.
    counter->gameObject().SetActive(_map && _map->isCop);
}

// Changes menus only. The state stays as it is and no level is built, unlike entering Home through
// SetState.
void Game::PrepareTournamentRoundHome() {
    HideAllMenus();
    HideTournamentMenu();
    if (menuHome) {
        menuHome->Display();
        menuHome->InitTournamentRound();
    }
}

// HideAllMenus does not cover the tournament screen, so it is closed here along with its parent. A
// missing screen is simply nothing to hide.
void Game::HideTournamentMenu() {
    auto* screen = engine::FindFirstObjectByType<TournamentTransitionUI>(true);
    if (screen == nullptr)
        return;
    screen->gameObject().SetActive(false);
    if (engine::Transform* parent = screen->transform().parent())
        parent->gameObject().SetActive(false);
}

void Game::ActivateTournamentMenu() {
    HideAllMenus();
    auto* screen = engine::FindFirstObjectByType<TournamentTransitionUI>(true);
    if (screen == nullptr) {
        engine::Log::Error("TournamentTransitionUI is missing from the Game scene.", this);
        return;
    }
    engine::Transform* parent = screen->transform().parent();
    if (parent == nullptr) {
        engine::Log::Error("TournamentTransitionUI must be a child of MenuTournament.", this);
        return;
    }
    // Both objects are switched on because HideTournamentMenu switches both off; the screen cannot
    // be active in the scene under an inactive parent.
    parent->gameObject().SetActive(true);
    screen->gameObject().SetActive(true);
}

void Game::HideAllMenus() {
    if (menuChooseTeam)
        menuChooseTeam->Hide();
    if (menuHome)
        menuHome->Hide();
    if (menuGame)
        menuGame->Hide();
    if (menuLose)
        menuLose->Hide();
    if (menuWin)
        menuWin->Hide();
}

bool Game::GetBonus(Bonus bonus) const {
    // A negative value becomes a huge index in this cast, so the single bound check rejects it as
    // well.
    const auto i = static_cast<size_t>(bonus);
    return i < _bonusList.size() && _bonusList[i];
}

void Game::SetBonus(Bonus bonus) {
    const auto i = static_cast<size_t>(bonus);
    if (i < _bonusList.size())
        _bonusList[i] = true;
}

void Game::ResetBonuses() {
    _bonusList.fill(false);
}

// Reports up to two owned bonuses in enum order. Callers pass both arguments as None: with bonuses
// 1 and 3 owned, prevBonus becomes 1 and prevBonus2 becomes 3. With one owned, prevBonus2 is left
// untouched, and a third is never reported.
bool Game::HasBonus(Bonus& prevBonus, Bonus& prevBonus2) const {
    for (size_t i = 0; i < _bonusList.size(); ++i) {
        if (!_bonusList[i])
            continue;
        if (prevBonus == Bonus::None) {
            prevBonus = static_cast<Bonus>(i);
        } else {
            prevBonus2 = static_cast<Bonus>(i);
            return true;
        }
    }
    // True for a single bonus too, so callers must look at prevBonus2 to tell one from two.
    return prevBonus != Bonus::None;
}

// An active tournament overrides the tier set on this component.
TournamentTier Game::DifficultyTier() const {
    if (TournamentManager* tournament = ActiveTournament())
        return tournament->TournamentDifficultyTier();
    return _difficultyTier;
}

// Null when no settings are assigned, so callers must check. Tournaments blend profiles by the
// manager's tier and blend value; normal levels use the plain profile of the component's tier.
std::shared_ptr<const RioterDifficultyProfile> Game::GetRioterDifficultyProfile() const {
    if (!_rioterDifficultySettings)
        return nullptr;
    if (TournamentManager* tournament = ActiveTournament())
        return _rioterDifficultySettings->GetBlendedProfile(tournament->TournamentDifficultyTier(),
                                                            tournament->TournamentDifficultyBlend());
    return _rioterDifficultySettings->GetProfile(_difficultyTier);
}

// The skill matters only in a tournament, where it picks the tier to start the blend from. In a
// normal level it is ignored and the result matches the overload without a skill.
std::shared_ptr<const RioterDifficultyProfile>
Game::GetRioterDifficultyProfile(TournamentAISkill skill) const {
    if (!_rioterDifficultySettings)
        return nullptr;
    if (TournamentManager* tournament = ActiveTournament())
        return _rioterDifficultySettings->GetBlendedProfile(
            TournamentRules::GetSkillTier(tournament->TournamentDifficultyTier(), skill),
            tournament->TournamentDifficultyBlend());
    return _rioterDifficultySettings->GetProfile(_difficultyTier);
}

// Follows the rioter rules with its own settings asset, so one side can have a profile while the
// other gives null.
std::shared_ptr<const PoliceDifficultyProfile> Game::GetPoliceDifficultyProfile() const {
    if (!_policeDifficultySettings)
        return nullptr;
    if (TournamentManager* tournament = ActiveTournament())
        return _policeDifficultySettings->GetBlendedProfile(tournament->TournamentDifficultyTier(),
                                                            tournament->TournamentDifficultyBlend());
    return _policeDifficultySettings->GetProfile(_difficultyTier);
}

// As for rioters, the skill changes the tier but not the blend value, and counts only in a
// tournament.
std::shared_ptr<const PoliceDifficultyProfile>
Game::GetPoliceDifficultyProfile(TournamentAISkill skill) const {
    if (!_policeDifficultySettings)
        return nullptr;
    if (TournamentManager* tournament = ActiveTournament())
        return _policeDifficultySettings->GetBlendedProfile(
            TournamentRules::GetSkillTier(tournament->TournamentDifficultyTier(), skill),
            tournament->TournamentDifficultyBlend());
    return _policeDifficultySettings->GetProfile(_difficultyTier);
}

void Game::Register(engine::TypeRegistry& r) {
    r.Enum<States>("States", {{"None", States::None},
                              {"ChooseTeam", States::ChooseTeam},
                              {"Home", States::Home},
                              {"Playing", States::Playing},
                              {"WillLose", States::WillLose},
                              {"Lose", States::Lose},
                              {"Win", States::Win}});
    // Runtime values such as the current state, the map, the trash and the losing streak are not
    // declared, so content cannot set them.
    r.Component<Game>("Game")
        .Field("ratePopup", &Game::ratePopup)
        .Field("menuChooseTeam", &Game::menuChooseTeam)
        .Field("menuHome", &Game::menuHome)
        .Field("menuGame", &Game::menuGame)
        .Field("menuLose", &Game::menuLose)
        .Field("menuWin", &Game::menuWin)
        .Field("menuWillWin", &Game::menuWillWin)
        .Field("light", &Game::light)
        .Field("decors", &Game::decors)
        .Field("coinUI", &Game::coinUI)
        .Field("videoMode", &Game::videoMode)
        .Field("IA_Color", &Game::IA_Color)
        .Field("soundConfig", &Game::soundConfig)
        .Field("_difficultyTier", &Game::_difficultyTier)
        .Field("_rioterDifficultySettings", &Game::_rioterDifficultySettings)
        .Field("_policeDifficultySettings", &Game::_policeDifficultySettings);
}

} // namespace Karvex
