#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "game/GameBonus.h"
#include "game/KXBehaviour.h"
#include "tournament/TournamentAISkill.h"
#include "tournament/TournamentTier.h"

#include <array>
#include <cstdint>
#include <memory>

namespace engine {
class Light;
class Prefab;
class Transform;
} // namespace engine

namespace Karvex {

class CoinsDisplay;
class Map;
class MenuChooseTeam;
class MenuGame;
class MenuHome;
class MenuLose;
class MenuWillWin;
class MenuWin;
struct PoliceDifficultyProfile;
struct PoliceDifficultySettings;
struct RioterDifficultyProfile;
struct RioterDifficultySettings;
struct SoundConfigSO;
namespace Corevane {
class KXRatePopup;
}

// The scene's game flow: the state machine that leads a level from the home menu through the run
// to a win or a loss and back, the level build, the run's bonus flags and the cop round's goals.
//
// Rules:
// - Setting the current state does nothing. A change stores the state, places the player on
//   Playing, allows in-scene ad clicks only in Playing, raises onStateChanged, then runs the
//   entry work of the new state. A subscriber may change the state again: the nested change runs
//   completely, and the outer entry work still runs afterwards.
// - Each state change logs "[Game] state <old> -> <new>, level <saved level>"; each level build
//   logs the map template it instanced and its type.
// - A tournament round reports neither a level start nor a level end to the SDK; the in-game
//   Back path reports the abandoned run as failed.
// - Configuration faults met while building a level are logged naming the asset and the field,
//   and the step that needs them is skipped.
class Game : public KXBehaviour {
public:
    // The flow's states.
    enum class States : int32_t {
        None = 0,
        ChooseTeam = 1,
        Home = 2,
        Playing = 3,
        WillLose = 4,
        Lose = 5,
        Win = 6
    };
    // The pre-run bonus flags.
    using Bonus = GameBonus;
    // Rioters to resolve and escapes allowed (plus one) of a cop round.
    struct CopGoals {
        int toResolve = 0;
        int allowance = 1;
    };

    // Seconds of game time between WillLose and Lose.
    static constexpr float kWillLoseDelay = 1.5f;

    // The SDK's rating popup.
    engine::Ref<Corevane::KXRatePopup> ratePopup;
    // The menus.
    engine::Ref<MenuChooseTeam> menuChooseTeam;
    engine::Ref<MenuHome> menuHome;
    engine::Ref<MenuGame> menuGame;
    engine::Ref<MenuLose> menuLose;
    engine::Ref<MenuWin> menuWin;
    engine::Ref<MenuWillWin> menuWillWin;
    // The scene's main light.
    engine::Ref<engine::Light> light;
    // Parent of the maps' decor objects; one child is active per level.
    engine::Ref<engine::GameObject> decors;
    // The coin counter.
    engine::Ref<CoinsDisplay> coinUI;
    // Video mode: post-processing on, shadows off.
    bool videoMode = false;
    // Colour of the racers in video mode.
    engine::Color IA_Color = engine::Color::White();
    // The sound configuration (its winJingle).
    std::shared_ptr<SoundConfigSO> soundConfig;
    // AI difficulty tier outside tournaments.
    TournamentTier _difficultyTier = TournamentTier::Bronze;
    // Per-tier AI profiles.
    std::shared_ptr<RioterDifficultySettings> _rioterDifficultySettings;
    std::shared_ptr<PoliceDifficultySettings> _policeDifficultySettings;

    // Raised on every actual change of state.
    engine::Event<States> onStateChanged;

    // The current state.
    States state() const { return _state; }
    // The state machine (see the class comment).
    void SetState(States value);
    // The throwaway parent of spawned effects.
    engine::Transform* trash() const { return _trash.Get(); }
    // The current level's map instance.
    Map* map() const;
    // Consecutive losses outside tournaments.
    int multiLose() const { return _multiLose; }
    void SetMultiLose(int count) { _multiLose = count; }

    // Back to Home; drops the pending golden keys unless coming from Win.
    void RedirectToChooseTeam();
    // Starts the run (through the tournament countdown when one takes over).
    void StartRoundFromMenu();
    // Spawns the win effect, sets Win and eases the camera's field of view.
    void Win();
    // Sets Lose directly (a cop round with too many escapes).
    void Lose();
    // Builds the level of the saved level (or the tournament's round).
    void Reset();
    // Builds the red-light map instead of the level's map.
    void LaunchSquidMap();
    // The tournament round's home screen, without a level build.
    void PrepareTournamentRoundHome();
    // Shows and hides the tournament transition screen.
    void ActivateTournamentMenu();
    void HideTournamentMenu();
    // Hides the choose-team, home, in-game, lose and win menus.
    void HideAllMenus();
    // Destroys the old effects and map at once and makes a new empty "Trash".
    void ResetTrash();

    // The run's bonus flags.
    bool GetBonus(Bonus bonus) const;
    void SetBonus(Bonus bonus);
    void ResetBonuses();
    // Yields the first two bonuses taken, in index order; false when none is set.
    bool HasBonus(Bonus& prevBonus, Bonus& prevBonus2) const;

    // The goals of a cop round on a map of `aiCount` runners (computed in single precision).
    static CopGoals ComputeCopGoals(int aiCount, int level, bool tournament);

    // The AI difficulty profiles of the active tier; none without a settings asset.
    std::shared_ptr<const RioterDifficultyProfile> GetRioterDifficultyProfile() const;
    std::shared_ptr<const RioterDifficultyProfile> GetRioterDifficultyProfile(TournamentAISkill skill) const;
    std::shared_ptr<const PoliceDifficultyProfile> GetPoliceDifficultyProfile() const;
    std::shared_ptr<const PoliceDifficultyProfile> GetPoliceDifficultyProfile(TournamentAISkill skill) const;
    // The tournament's tier while one runs, else _difficultyTier.
    TournamentTier DifficultyTier() const;

    void Awake() override;
    void Start() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    void EnterState(States value);
    void EnterHome();
    void EnterPlaying();
    void EnterWillLose();
    void EnterLose();
    void EnterWin();
    void ResetPlaying();
    void ApplyVisualSettings();
    // The level build; `classic` adds the decor choice, key reset, combo reset and rating offer.
    void BuildLevel(const std::shared_ptr<engine::Prefab>& mapTemplate, bool classic);
    engine::GameObject* ChooseDecor(const std::string& decorsName, const std::string& mapName);
    void BuildMissingNavMeshes(engine::GameObject& root) const;
    int SavedLevel() const;

    States _state = States::None;
    std::array<bool, static_cast<size_t>(Bonus::Count)> _bonusList{};
    engine::Ref<engine::Transform> _trash;
    engine::Ref<Map> _map;
    int _multiLose = 0;
};

// The state's name as the log writes it ("Playing").
const char* GameStateName(Game::States state);

} // namespace Karvex
