#include "tournament/TournamentTypes.h"

#include "engine/assets/Prefab.h"
#include "engine/assets/Reflection.h"
#include "tournament/TournamentConfig.h"
#include "tournament/TournamentConfigData.h"
#include "tournament/TournamentOpponentData.h"

namespace Karvex {

namespace {

// Documents cannot say "no table", so a missing table is written as an empty one.
template <std::optional<std::vector<int>> TournamentConfigData::*Table>
std::vector<int> GetTable(const TournamentConfigData& data) {
    return (data.*Table).value_or(std::vector<int>{});
}

template <std::optional<std::vector<int>> TournamentConfigData::*Table>
void SetTable(TournamentConfigData& data, std::vector<int> values) {
    data.*Table = std::move(values);
}

} // namespace

void RegisterTournamentTypes(engine::TypeRegistry& registry) {
    // The game's class exposes this as Game::Bonus; registering twice just replaces the entry.
    registry.Enum<GameBonus>("Bonus", {{"None", GameBonus::None},
                                       {"Armor", GameBonus::Armor},
                                       {"Roller", GameBonus::Roller},
                                       {"NoTrap", GameBonus::NoTrap},
                                       {"SlowCops", GameBonus::SlowCops},
                                       {"LessCops", GameBonus::LessCops},
                                       {"Giant", GameBonus::Giant},
                                       {"DeltaPlane", GameBonus::DeltaPlane},
                                       {"Quad", GameBonus::Quad},
                                       {"Count", GameBonus::Count}});

    registry.Record<TournamentOpponentData>("TournamentOpponentData")
        .Field("tournamentColors", &TournamentOpponentData::tournamentColors)
        .Field("opponentNames", &TournamentOpponentData::opponentNames);

    using D = TournamentConfigData;
    registry.Record<D>("TournamentConfigData")
        .Field("requiredGoldenKeys", &D::requiredGoldenKeys)
        .Field("consumeKeysOnEntry", &D::consumeKeysOnEntry)
        .Field("roundCount", &D::roundCount)
        .Field("opponentsCount", &D::opponentsCount)
        .Field("policeRoundIndex", &D::policeRoundIndex)
        .Field("randomPoliceRound", &D::randomPoliceRound)
        .Property("finalPlacementPoints", &GetTable<&D::finalPlacementPoints>,
                  &SetTable<&D::finalPlacementPoints>)
        .Property("rioterPlacementPoints", &GetTable<&D::rioterPlacementPoints>,
                  &SetTable<&D::rioterPlacementPoints>)
        .Field("policePointsPerArrest", &D::policePointsPerArrest)
        .Field("automaticArrestChance", &D::automaticArrestChance)
        .Field("adaptiveTopRioterPlacementCount", &D::adaptiveTopRioterPlacementCount)
        .Field("topRioterAutomaticArrestMinimum", &D::topRioterAutomaticArrestMinimum)
        .Field("topRioterAutomaticArrestMaximum", &D::topRioterAutomaticArrestMaximum)
        .Field("maxDownwardDifficultyBlend", &D::maxDownwardDifficultyBlend)
        .Field("weakParticipantPercentage", &D::weakParticipantPercentage)
        .Field("averageParticipantPercentage", &D::averageParticipantPercentage)
        .Field("skilledParticipantPercentage", &D::skilledParticipantPercentage)
        .Field("tournamentBonuses", &D::tournamentBonuses)
        .Field("tournamentRioterProtectionChance", &D::tournamentRioterProtectionChance)
        .Field("tournamentName", &D::tournamentName)
        .Field("resultsSceneName", &D::resultsSceneName)
        .Field("classicSceneName", &D::classicSceneName)
        .Field("riotMaps", &D::riotMaps)
        .Field("policeMaps", &D::policeMaps)
        .Field("_opponentData", &D::_opponentData);

    registry.Record<TournamentConfig>("TournamentConfig")
        .Property("_data", &TournamentConfig::Data, &TournamentConfig::SetData)
        .Property("_randomTournamentConfigs", &TournamentConfig::RandomTournamentConfigs,
                  &TournamentConfig::SetRandomTournamentConfigs);
}

} // namespace Karvex
