#pragma once

#include "engine/assets/Asset.h"
#include "engine/math/Color.h"
#include "game/GameBonus.h"
#include "tournament/TournamentOpponentData.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Prefab;
}

namespace engine {
class TypeRegistry;
}

namespace Karvex {

// A map template offered to tournament rounds.
using TournamentMapTemplate = std::shared_ptr<engine::Prefab>;

// One tournament's rules (data asset "TournamentConfigData"). Fields hold what the designer set;
// the accessors clamp them into a usable range.
class TournamentConfigData : public engine::Asset {
public:
    bool runtimeOnly = false; // made at run time for missing data: hidden, never saved

    int requiredGoldenKeys = 3;     // golden keys needed to enter
    bool consumeKeysOnEntry = true; // entering spends the required keys
    int roundCount = 4;             // rounds per tournament
    int opponentsCount = 19;        // AI opponents (participants = opponents + the player)
    int policeRoundIndex = 1;       // 0-based round the player is police in, unless random
    bool randomPoliceRound = false; // start the police rotation from a random round
    // Rank points by final placement; missing falls back to the built-in table.
    std::optional<std::vector<int>> finalPlacementPoints;
    // Round points of a rioter by finishing placement; missing falls back to the built-in table.
    std::optional<std::vector<int>> rioterPlacementPoints;
    int policePointsPerArrest = 20;            // police player's round points per arrest
    float automaticArrestChance = 0.25f;       // chance a candidate rioter is arrested on resolution
    int adaptiveTopRioterPlacementCount = 5;   // a finish up to this placement is a top finish
    int topRioterAutomaticArrestMinimum = 5;   // fewest arrests forced after a top finish
    int topRioterAutomaticArrestMaximum = 7;   // most arrests forced after a top finish
    float maxDownwardDifficultyBlend = 0.7f;   // largest blend toward the previous tier's AI
    float weakParticipantPercentage = 0.2f;    // share of Weak opponents
    float averageParticipantPercentage = 0.5f; // share of Average opponents
    float skilledParticipantPercentage = 0.3f; // share of Skilled opponents
    std::vector<GameBonus> tournamentBonuses{GameBonus::Armor, GameBonus::Roller}; // bonus allowlist
    float tournamentRioterProtectionChance = 0.2f;         // AI rioter's chance of one police-hit protection
    std::string tournamentName = "Riot Tournament";        // display name
    std::string resultsSceneName = "TournamentResults";    // scene after the last round
    std::string classicSceneName = "Game";                 // scene when the tournament ends
    std::vector<TournamentMapTemplate> riotMaps;           // maps for the player's rioter rounds
    std::vector<TournamentMapTemplate> policeMaps;         // maps for the player's police rounds
    std::shared_ptr<TournamentOpponentData> _opponentData; // palette and name pool

    // A new asset with the default rules and both built-in score tables.
    TournamentConfigData();

    // Rounds per tournament, at least 1.
    int RoundCount() const;
    // Keys needed to enter, at least 1.
    int RequiredGoldenKeys() const;
    // AI opponents, at least 1.
    int OpponentsCount() const;
    // The player's police round, within the rounds.
    int PoliceRound() const;
    // Largest downward difficulty blend, 0..1.
    float MaxDownwardDifficultyBlend() const;
    // Share of Weak opponents, 0..1.
    float WeakParticipantPercentage() const;
    // Share of Average opponents, 0..1.
    float AverageParticipantPercentage() const;
    // Share of Skilled opponents, 0..1.
    float SkilledParticipantPercentage() const;
    // AI rioter's per-round protection chance, 0..1.
    float TournamentRioterProtectionChance() const;
    // Automatic-arrest chance per candidate, 0..1.
    float AutomaticArrestChance() const;
    // Placements that count as a top finish, at least 1.
    int AdaptiveTopRioterPlacementCount() const;
    // Fewest arrests forced after a top finish, at least 0.
    int TopRioterAutomaticArrestMinimum() const;
    // Most arrests forced after a top finish, never below the minimum.
    int TopRioterAutomaticArrestMaximum() const;

    // The three shares normalised to sum 1 (all Average when they sum to nothing).
    void GetParticipantSkillPercentages(float& weak, float& average, float& skilled) const;
    // The allowlisted bonuses, each once, None and unknown values dropped.
    std::vector<GameBonus> GetTournamentBonuses() const;
    // Police player's round points for an arrest count.
    int GetPoliceRoundPoints(int arrestCount) const;
    // The placement-th positive value of the round-score table.
    int GetNormalRioterPlacementPoints(int placement) const;
    // The round-score table's value at a placement, the built-in one past its end.
    int GetRioterPlacementPoints(int placement) const;
    // Number of positive values in the round-score table.
    int NormalRioterPlacementCount() const;
    // The final-placement table's value at a placement, the built-in one past its end.
    int GetFinalPlacementPoints(int placement) const;
    // The player's round points for a round outcome.
    int GetRoundPoints(bool policeRound, bool playerSucceeded, int playerRoundPlacement,
                       int playerArrestCount) const;
    // The round in which a participant is police, starting from PoliceRound.
    int GetPoliceRoundForParticipant(int participantIndex) const;
    // Whether a participant is police in a round, starting from PoliceRound.
    bool IsPoliceParticipant(int participantIndex, int roundIndex) const;
    // The map pool of a role.
    const std::vector<TournamentMapTemplate>& GetMapsForRole(bool police) const;
    // An opponent's accent colour by index (a generated hue without opponent data).
    engine::Color GetTournamentColor(int index) const;
    // The opponent name pool; empty without opponent data.
    std::vector<std::string> GetOpponentNames() const;

    // Not-a-number and infinities read 0, else clamped to 0..1.
    static float ClampPercentage(float value);
    // Not-a-number reads 0, else clamped to 0..1.
    static float Clamp01(float value);
    // Police start round p clamped to the rounds; participant i is police in (i + p) mod rounds.
    static bool IsPoliceParticipant(int participantIndex, int roundIndex, int policeRoundIndex,
                                    int roundCount);

    // Declares the serialised fields; the module's registration calls it.
    static void Register(engine::TypeRegistry& registry);
};

} // namespace Karvex
