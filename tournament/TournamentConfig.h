#pragma once

#include "engine/assets/Asset.h"
#include "tournament/TournamentConfigData.h"
#include "tournament/TournamentOpponentData.h"
#include "tournament/TournamentParticipantDefinition.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class TypeRegistry;
}

namespace Karvex {

// The tournament configuration the manager references (data asset "TournamentConfig"): its own
// rules plus an optional pool of alternatives, one of which is picked per tournament. The rest of
// the game reads the rules only through this class.
class TournamentConfig : public engine::Asset {
public:
    // Draws an int from min up to but excluding max.
    using RangeDraw = std::function<int(int minInclusive, int maxExclusive)>;

    // An asset with no data yet; reading it creates runtime defaults.
    explicit TournamentConfig(std::string name = "TournamentConfig");

    // The picked pool entry, else the own data (created with defaults when missing).
    TournamentConfigData& GetData();
    // Read-only form of GetData.
    const TournamentConfigData& GetData() const;
    // Picks one present pool entry with the engine's generator, unless one is already picked.
    TournamentConfigData& SelectRandomTournamentData();
    // Same with a given generator.
    TournamentConfigData& SelectRandomTournamentData(const RangeDraw& rangeDraw);
    // Forgets the pool pick.
    void ClearSelectedTournamentData() { _selectedTournamentData.reset(); }
    // Replaces the own data and forgets the pool pick.
    void SetData(std::shared_ptr<TournamentConfigData> data);
    // The current data's opponent data (created with defaults when missing).
    TournamentOpponentData& GetOpponentData();
    // Read-only form of GetOpponentData.
    const TournamentOpponentData& GetOpponentData() const;

    // The own data as stored (may be null).
    const std::shared_ptr<TournamentConfigData>& Data() const { return _data; }
    // The optional pool (entries may be null).
    const std::vector<std::shared_ptr<TournamentConfigData>>& RandomTournamentConfigs() const {
        return _randomTournamentConfigs;
    }
    // Replaces the pool and forgets the pick.
    void SetRandomTournamentConfigs(std::vector<std::shared_ptr<TournamentConfigData>> pool);
    // The current data's opponent data as stored (may be null).
    std::shared_ptr<TournamentOpponentData> OpponentData() const { return GetData()._opponentData; }
    // The picked pool entry, null when none is picked.
    const std::shared_ptr<TournamentConfigData>& SelectedTournamentData() const {
        return _selectedTournamentData;
    }
    // Kept for old callers: never forces a tournament.
    bool DebugForceTournament() const { return false; }
    // Kept for old callers: no debug data.
    std::shared_ptr<TournamentConfigData> DebugTournamentConfigData() const { return nullptr; }

    // Raw fields of the current data, as the designer set them.
    int requiredGoldenKeys() const { return GetData().requiredGoldenKeys; }
    void SetRequiredGoldenKeys(int value) { GetData().requiredGoldenKeys = value; }
    bool consumeKeysOnEntry() const { return GetData().consumeKeysOnEntry; }
    void SetConsumeKeysOnEntry(bool value) { GetData().consumeKeysOnEntry = value; }
    int roundCount() const { return GetData().roundCount; }
    void SetRoundCount(int value) { GetData().roundCount = value; }
    int opponentsCount() const { return GetData().opponentsCount; }
    void SetOpponentsCount(int value) { GetData().opponentsCount = value; }
    int policeRoundIndex() const { return GetData().policeRoundIndex; }
    void SetPoliceRoundIndex(int value) { GetData().policeRoundIndex = value; }
    bool randomPoliceRound() const { return GetData().randomPoliceRound; }
    void SetRandomPoliceRound(bool value) { GetData().randomPoliceRound = value; }
    std::optional<std::vector<int>> finalPlacementPoints() const { return GetData().finalPlacementPoints; }
    std::optional<std::vector<int>> rioterPlacementPoints() const { return GetData().rioterPlacementPoints; }
    void SetRioterPlacementPoints(std::optional<std::vector<int>> value) {
        GetData().rioterPlacementPoints = std::move(value);
    }
    int policePointsPerArrest() const { return GetData().policePointsPerArrest; }
    void SetPolicePointsPerArrest(int value) { GetData().policePointsPerArrest = value; }
    float automaticArrestChance() const { return GetData().automaticArrestChance; }
    void SetAutomaticArrestChance(float value) { GetData().automaticArrestChance = value; }
    int adaptiveTopRioterPlacementCount() const { return GetData().adaptiveTopRioterPlacementCount; }
    void SetAdaptiveTopRioterPlacementCount(int value) { GetData().adaptiveTopRioterPlacementCount = value; }
    int topRioterAutomaticArrestMinimum() const { return GetData().topRioterAutomaticArrestMinimum; }
    void SetTopRioterAutomaticArrestMinimum(int value) { GetData().topRioterAutomaticArrestMinimum = value; }
    int topRioterAutomaticArrestMaximum() const { return GetData().topRioterAutomaticArrestMaximum; }
    void SetTopRioterAutomaticArrestMaximum(int value) { GetData().topRioterAutomaticArrestMaximum = value; }
    float maxDownwardDifficultyBlend() const { return GetData().maxDownwardDifficultyBlend; }
    void SetMaxDownwardDifficultyBlend(float value) { GetData().maxDownwardDifficultyBlend = value; }
    float weakParticipantPercentage() const { return GetData().weakParticipantPercentage; }
    void SetWeakParticipantPercentage(float value) { GetData().weakParticipantPercentage = value; }
    float averageParticipantPercentage() const { return GetData().averageParticipantPercentage; }
    void SetAverageParticipantPercentage(float value) { GetData().averageParticipantPercentage = value; }
    float skilledParticipantPercentage() const { return GetData().skilledParticipantPercentage; }
    void SetSkilledParticipantPercentage(float value) { GetData().skilledParticipantPercentage = value; }
    std::vector<GameBonus> tournamentBonuses() const { return GetData().tournamentBonuses; }
    void SetTournamentBonuses(std::vector<GameBonus> value) {
        GetData().tournamentBonuses = std::move(value);
    }
    float tournamentRioterProtectionChance() const { return GetData().tournamentRioterProtectionChance; }
    void SetTournamentRioterProtectionChance(float value) {
        GetData().tournamentRioterProtectionChance = value;
    }
    std::string tournamentName() const { return GetData().tournamentName; }
    void SetTournamentName(std::string value) { GetData().tournamentName = std::move(value); }
    std::string resultsSceneName() const { return GetData().resultsSceneName; }
    void SetResultsSceneName(std::string value) { GetData().resultsSceneName = std::move(value); }
    std::string classicSceneName() const { return GetData().classicSceneName; }
    void SetClassicSceneName(std::string value) { GetData().classicSceneName = std::move(value); }
    std::vector<TournamentMapTemplate> riotMaps() const { return GetData().riotMaps; }
    void SetRiotMaps(std::vector<TournamentMapTemplate> value) { GetData().riotMaps = std::move(value); }
    std::vector<TournamentMapTemplate> policeMaps() const { return GetData().policeMaps; }
    void SetPoliceMaps(std::vector<TournamentMapTemplate> value) { GetData().policeMaps = std::move(value); }
    // The opponent data's palette.
    std::vector<engine::Color> tournamentColors() const { return GetOpponentData().tournamentColors; }
    // The opponent data's name pool.
    std::vector<std::string> opponentNames() const { return GetOpponentData().opponentNames; }

    // Older names of opponentsCount / OpponentsCount, kept for compatibility.
    int opponentCount() const { return opponentsCount(); }
    void SetOpponentCount(int value) { SetOpponentsCount(value); }
    int OpponentCount() const { return OpponentsCount(); }
    // Rank points of the final first place.
    int winnerRankPoints() const { return GetFinalPlacementPoints(1); }
    void SetWinnerRankPoints(int value) { SetFinalPlacementPoints(1, value); }
    // Rank points of the final third place.
    int podiumRankPoints() const { return GetFinalPlacementPoints(3); }
    void SetPodiumRankPoints(int value) { SetFinalPlacementPoints(3, value); }

    // Clamped rules of the current data (see TournamentConfigData).
    int RoundCount() const { return GetData().RoundCount(); }
    int RequiredGoldenKeys() const { return GetData().RequiredGoldenKeys(); }
    int OpponentsCount() const { return GetData().OpponentsCount(); }
    int PoliceRound() const { return GetData().PoliceRound(); }
    float MaxDownwardDifficultyBlend() const { return GetData().MaxDownwardDifficultyBlend(); }
    float WeakParticipantPercentage() const { return GetData().WeakParticipantPercentage(); }
    float AverageParticipantPercentage() const { return GetData().AverageParticipantPercentage(); }
    float SkilledParticipantPercentage() const { return GetData().SkilledParticipantPercentage(); }
    float TournamentRioterProtectionChance() const { return GetData().TournamentRioterProtectionChance(); }
    float AutomaticArrestChance() const { return GetData().AutomaticArrestChance(); }
    int AdaptiveTopRioterPlacementCount() const { return GetData().AdaptiveTopRioterPlacementCount(); }
    int TopRioterAutomaticArrestMinimum() const { return GetData().TopRioterAutomaticArrestMinimum(); }
    int TopRioterAutomaticArrestMaximum() const { return GetData().TopRioterAutomaticArrestMaximum(); }

    // Derived rules of the current data (see TournamentConfigData).
    void GetParticipantSkillPercentages(float& weak, float& average, float& skilled) const {
        GetData().GetParticipantSkillPercentages(weak, average, skilled);
    }
    std::vector<GameBonus> GetTournamentBonuses() const { return GetData().GetTournamentBonuses(); }
    int GetPoliceRoundPoints(int arrestCount) const { return GetData().GetPoliceRoundPoints(arrestCount); }
    int GetNormalRioterPlacementPoints(int placement) const {
        return GetData().GetNormalRioterPlacementPoints(placement);
    }
    int GetRioterPlacementPoints(int placement) const {
        return GetData().GetRioterPlacementPoints(placement);
    }
    int NormalRioterPlacementCount() const { return GetData().NormalRioterPlacementCount(); }
    int GetFinalPlacementPoints(int placement) const { return GetData().GetFinalPlacementPoints(placement); }
    int GetRoundPoints(bool policeRound, bool playerSucceeded, int playerRoundPlacement,
                       int playerArrestCount) const {
        return GetData().GetRoundPoints(policeRound, playerSucceeded, playerRoundPlacement,
                                        playerArrestCount);
    }
    int GetPoliceRoundForParticipant(int participantIndex) const {
        return GetData().GetPoliceRoundForParticipant(participantIndex);
    }
    bool IsPoliceParticipant(int participantIndex, int roundIndex) const {
        return GetData().IsPoliceParticipant(participantIndex, roundIndex);
    }
    const std::vector<TournamentMapTemplate>& GetMapsForRole(bool police) const {
        return GetData().GetMapsForRole(police);
    }

    // Pads the final table with zeros up to the placement and stores max(0, points) there.
    void SetFinalPlacementPoints(int placement, int points);
    // Whether participant i is police in round r when the rotation starts at round p.
    bool IsPoliceParticipant(int participantIndex, int roundIndex, int policeRoundIndex) const;
    // An opponent's accent colour by index.
    engine::Color GetTournamentColor(int index) const { return GetOpponentData().GetTournamentColor(index); }
    // The opponent name pool.
    std::vector<std::string> GetOpponentNames() const { return GetOpponentData().opponentNames; }
    // OpponentsCount slots with ids "rival_01", "rival_02", ...
    std::vector<TournamentParticipantDefinition> GetOpponentDefinitions() const;

    // Id of the 1-based opponent number: "rival_" and at least two digits.
    static std::string OpponentId(int number);

    // Declares the serialised fields; the module's registration calls it.
    static void Register(engine::TypeRegistry& registry);

private:
    // Runtime defaults stand in for missing assets; creating them is not an observable change.
    TournamentConfigData& EnsureData() const;
    TournamentConfigData& CurrentData() const;
    TournamentOpponentData& EnsureOpponentData() const;

    // Created on first read when missing, hence mutable.
    mutable std::shared_ptr<TournamentConfigData> _data;
    std::vector<std::shared_ptr<TournamentConfigData>> _randomTournamentConfigs;
    std::shared_ptr<TournamentConfigData> _selectedTournamentData; // not saved
};

} // namespace Karvex
