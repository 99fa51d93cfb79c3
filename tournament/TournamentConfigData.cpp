/*
 * Reads a tournament's designer-set values through const accessors that repair bad ones on each
 * call, leaving the stored fields as they were set. The police rotation and the skill shares build
 * on those accessors, so one correction serves every calculation that follows from it. Score
 * lookups go through two optional tables backed by built-in ones, and colours and names come from
 * an optional opponent asset. Nothing is cached between calls, so a changed field takes effect at
 * the next read and the getters may be called in any order.
 */
#include "tournament/TournamentConfigData.h"

#include "engine/assets/Prefab.h"
#include "engine/assets/Reflection.h"
#include "tournament/TournamentDefaults.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace Karvex {

namespace {

// Value of a score table at a 1-based placement, the built-in value past the table's end.
int TableOrBuiltIn(const std::optional<std::vector<int>>& table, const std::vector<int>& builtIn,
                   int placement) {
    // Checked before the subtraction, because placement 0 would become -1 and wrap to a huge index
    // in the cast.
    if (placement < 1)
        return 0;
    const auto index = static_cast<size_t>(placement - 1);
    // The fallback works per placement, not per table: with a table of {50, 40}, placement 2 gives
    // 40 and placement 3 gives the built-in third value. A negative entry inside the table reads 0
    // and does not fall back.
    if (table && index < table->size())
        return std::max(0, (*table)[index]);
    return index < builtIn.size() ? builtIn[index] : 0;
}

} // namespace

TournamentConfigData::TournamentConfigData()
    : engine::Asset("TournamentConfigData"), finalPlacementPoints(TournamentDefaults::FinalPlacementPoints()),
      rioterPlacementPoints(TournamentDefaults::RioterPlacementPoints()) {}

// Unlike Clamp01, positive infinity becomes 0 here rather than 1, so a broken share drops out of
// the mix instead of taking the largest weight.
float TournamentConfigData::ClampPercentage(float value) {
    if (!std::isfinite(value))
        return 0.f;
    return std::clamp(value, 0.f, 1.f);
}

float TournamentConfigData::Clamp01(float value) {
    // A NaN would make every "roll < chance" false and poison blends; read it as 0.
    if (std::isnan(value))
        return 0.f;
    // Infinities need no check of their own: the clamp turns them into 0 or 1.
    return std::clamp(value, 0.f, 1.f);
}

// The floor of 1 is what keeps the modulo in the police rotation from dividing by zero and the
// upper bound in PoliceRound from going below 0.
int TournamentConfigData::RoundCount() const {
    return std::max(1, roundCount);
}

int TournamentConfigData::RequiredGoldenKeys() const {
    return std::max(1, requiredGoldenKeys);
}

int TournamentConfigData::OpponentsCount() const {
    return std::max(1, opponentsCount);
}

// Rounds count from 0, so a stored index of 7 with 4 rounds gives 3, the last round.
int TournamentConfigData::PoliceRound() const {
    return std::clamp(policeRoundIndex, 0, RoundCount() - 1);
}

float TournamentConfigData::MaxDownwardDifficultyBlend() const {
    return Clamp01(maxDownwardDifficultyBlend);
}

float TournamentConfigData::WeakParticipantPercentage() const {
    return ClampPercentage(weakParticipantPercentage);
}

float TournamentConfigData::AverageParticipantPercentage() const {
    return ClampPercentage(averageParticipantPercentage);
}

float TournamentConfigData::SkilledParticipantPercentage() const {
    return ClampPercentage(skilledParticipantPercentage);
}

float TournamentConfigData::TournamentRioterProtectionChance() const {
    return Clamp01(tournamentRioterProtectionChance);
}

float TournamentConfigData::AutomaticArrestChance() const {
    return Clamp01(automaticArrestChance);
}

int TournamentConfigData::AdaptiveTopRioterPlacementCount() const {
    return std::max(1, adaptiveTopRioterPlacementCount);
}

int TournamentConfigData::TopRioterAutomaticArrestMinimum() const {
    return std::max(0, topRioterAutomaticArrestMinimum);
}

// The raw minimum takes part so that the range cannot turn inside out: minimum 5 with maximum 3
// gives 5 for both ends. The outer floor covers the case where both fields are negative.
int TournamentConfigData::TopRioterAutomaticArrestMaximum() const {
    return std::max(0, std::max(topRioterAutomaticArrestMaximum, topRioterAutomaticArrestMinimum));
}

// Each share is clamped before the sum is taken, so a stored 5 weighs no more than 1. Shares of 1,
// 1 and 0.5 sum to 2.5 and come out as 0.4, 0.4 and 0.2.
void TournamentConfigData::GetParticipantSkillPercentages(float& weak, float& average, float& skilled) const {
    weak = WeakParticipantPercentage();
    average = AverageParticipantPercentage();
    skilled = SkilledParticipantPercentage();
    const float sum = weak + average + skilled;
    // A sum this small would make the divisions below meaningless or divide by zero, so the whole
    // field becomes Average.
    if (sum <= 0.000001f) {
        weak = 0.f;
        average = 1.f;
        skilled = 0.f;
        return;
    }
    weak /= sum;
    average /= sum;
    skilled /= sum;
}

// Keeps the order of first appearance, so a list of Roller, Armor, Roller returns Roller, Armor.
std::vector<GameBonus> TournamentConfigData::GetTournamentBonuses() const {
    std::vector<GameBonus> bonuses;
    for (GameBonus bonus : tournamentBonuses) {
        const auto value = static_cast<int32_t>(bonus);
        // Compares the underlying numbers because a stored value need not match a named
        // enumerator. The range test relies on Armor and Quad staying the first and last valid
        // bonuses.
        if (value < static_cast<int32_t>(GameBonus::Armor) || value > static_cast<int32_t>(GameBonus::Quad))
            continue;
        if (std::find(bonuses.begin(), bonuses.end(), bonus) == bonuses.end())
            bonuses.push_back(bonus);
    }
    return bonuses;
}

int TournamentConfigData::GetPoliceRoundPoints(int arrestCount) const {
    // Both factors are tested, since two negatives would multiply into a positive score.
    if (arrestCount < 0 || policePointsPerArrest < 0)
        return 0;
    // Saturate rather than overflow on absurd tuning.
    const int64_t points = static_cast<int64_t>(arrestCount) * policePointsPerArrest;
    return static_cast<int>(std::min<int64_t>(points, INT_MAX));
}

// Counts positive entries instead of indexing: in a table of {30, 0, 20}, placement 2 gives 20,
// where GetRioterPlacementPoints gives 0. Past the last positive entry of a table the result is 0.
int TournamentConfigData::GetNormalRioterPlacementPoints(int placement) const {
    if (placement < 1)
        return 0;
    if (!rioterPlacementPoints) {
        const auto& builtIn = TournamentDefaults::RioterPlacementPoints();
        const auto index = static_cast<size_t>(placement - 1);
        return index < builtIn.size() ? builtIn[index] : 0;
    }
    // Zeros and negatives are gaps in the table, not placements.
    int remaining = placement;
    for (int value : *rioterPlacementPoints) {
        // The short circuit matters: the countdown moves only on positive entries, so gaps use up
        // no placement.
        if (value > 0 && --remaining == 0)
            return value;
    }
    return 0;
}

int TournamentConfigData::GetRioterPlacementPoints(int placement) const {
    return TableOrBuiltIn(rioterPlacementPoints, TournamentDefaults::RioterPlacementPoints(), placement);
}

int TournamentConfigData::NormalRioterPlacementCount() const {
    if (!rioterPlacementPoints)
        return 0;
    return static_cast<int>(std::count_if(rioterPlacementPoints->begin(), rioterPlacementPoints->end(),
                                          [](int v) { return v > 0; }));
}

int TournamentConfigData::GetFinalPlacementPoints(int placement) const {
    return TableOrBuiltIn(finalPlacementPoints, TournamentDefaults::FinalPlacementPoints(), placement);
}

// Only the argument that belongs to the round's role is read: arrests in a police round, placement
// in a rioter round. A failed round scores 0 whatever the two say.
int TournamentConfigData::GetRoundPoints(bool policeRound, bool playerSucceeded, int playerRoundPlacement,
                                         int playerArrestCount) const {
    if (!playerSucceeded)
        return 0;
    if (policeRound)
        return GetPoliceRoundPoints(playerArrestCount);
    return GetNormalRioterPlacementPoints(playerRoundPlacement);
}

// With police round 1 of 4, participants 0, 1, 2 and 3 get rounds 1, 2, 3 and 0, and participant 4
// is back at round 1. Negative indices count as participant 0.
int TournamentConfigData::GetPoliceRoundForParticipant(int participantIndex) const {
    // Held in 64 bits so that adding the police round to a very large index cannot overflow.
    const int64_t start = std::max(participantIndex, 0);
    return static_cast<int>((start + PoliceRound()) % RoundCount());
}

bool TournamentConfigData::IsPoliceParticipant(int participantIndex, int roundIndex) const {
    return IsPoliceParticipant(participantIndex, roundIndex, PoliceRound(), RoundCount());
}

// Takes the start round as an argument, so a caller can use one other than the configured round.
// It must keep the same formula as GetPoliceRoundForParticipant, or the two would disagree about
// who is police when.
bool TournamentConfigData::IsPoliceParticipant(int participantIndex, int roundIndex, int policeRoundIndex,
                                               int roundCount) {
    const int rounds = std::max(1, roundCount);
    // An index outside the tournament is read as the nearest round, so round 9 of 4 is answered as
    // round 3.
    const int round = std::clamp(roundIndex, 0, rounds - 1);
    const int64_t start = std::max(participantIndex, 0);
    const int64_t first = std::clamp(policeRoundIndex, 0, rounds - 1);
    return round == (start + first) % rounds;
}

// Returns a reference into this asset, valid only while the asset lives and its lists are not
// replaced. The list may be empty.
const std::vector<TournamentMapTemplate>& TournamentConfigData::GetMapsForRole(bool police) const {
    return police ? policeMaps : riotMaps;
}

// Both paths accept negative indices, so callers get a colour with or without opponent data.
engine::Color TournamentConfigData::GetTournamentColor(int index) const {
    if (!_opponentData)
        return TournamentOpponentData::FallbackColor(index);
    return _opponentData->GetTournamentColor(index);
}

std::vector<std::string> TournamentConfigData::GetOpponentNames() const {
    if (!_opponentData)
        return {};
    return _opponentData->opponentNames;
}

namespace {

// Documents cannot say "no table", so a missing table is written as an empty one.
template <std::optional<std::vector<int>> TournamentConfigData::*Table>
std::vector<int> GetTable(const TournamentConfigData& data) {
    return (data.*Table).value_or(std::vector<int>{});
}

// The member pointer is a template argument, so each table gets its own plain function that can be
// handed to Property without captured state.
template <std::optional<std::vector<int>> TournamentConfigData::*Table>
void SetTable(TournamentConfigData& data, std::vector<int> values) {
    data.*Table = std::move(values);
}

} // namespace

// The strings name the fields in documents and must stay in step with existing data. runtimeOnly
// is not registered, so it is not among the serialised fields.
void TournamentConfigData::Register(engine::TypeRegistry& r) {
    r.Record<TournamentConfigData>("TournamentConfigData")
        .Field("requiredGoldenKeys", &TournamentConfigData::requiredGoldenKeys)
        .Field("consumeKeysOnEntry", &TournamentConfigData::consumeKeysOnEntry)
        .Field("roundCount", &TournamentConfigData::roundCount)
        .Field("opponentsCount", &TournamentConfigData::opponentsCount)
        .Field("policeRoundIndex", &TournamentConfigData::policeRoundIndex)
        .Field("randomPoliceRound", &TournamentConfigData::randomPoliceRound)
        .Property("finalPlacementPoints", &GetTable<&TournamentConfigData::finalPlacementPoints>,
                  &SetTable<&TournamentConfigData::finalPlacementPoints>)
        .Property("rioterPlacementPoints", &GetTable<&TournamentConfigData::rioterPlacementPoints>,
                  &SetTable<&TournamentConfigData::rioterPlacementPoints>)
        .Field("policePointsPerArrest", &TournamentConfigData::policePointsPerArrest)
        .Field("automaticArrestChance", &TournamentConfigData::automaticArrestChance)
        .Field("adaptiveTopRioterPlacementCount", &TournamentConfigData::adaptiveTopRioterPlacementCount)
        .Field("topRioterAutomaticArrestMinimum", &TournamentConfigData::topRioterAutomaticArrestMinimum)
        .Field("topRioterAutomaticArrestMaximum", &TournamentConfigData::topRioterAutomaticArrestMaximum)
        .Field("maxDownwardDifficultyBlend", &TournamentConfigData::maxDownwardDifficultyBlend)
        .Field("weakParticipantPercentage", &TournamentConfigData::weakParticipantPercentage)
        .Field("averageParticipantPercentage", &TournamentConfigData::averageParticipantPercentage)
        .Field("skilledParticipantPercentage", &TournamentConfigData::skilledParticipantPercentage)
        .Field("tournamentBonuses", &TournamentConfigData::tournamentBonuses)
        .Field("tournamentRioterProtectionChance", &TournamentConfigData::tournamentRioterProtectionChance)
        .Field("tournamentName", &TournamentConfigData::tournamentName)
        .Field("resultsSceneName", &TournamentConfigData::resultsSceneName)
        .Field("classicSceneName", &TournamentConfigData::classicSceneName)
        .Field("riotMaps", &TournamentConfigData::riotMaps)
        .Field("policeMaps", &TournamentConfigData::policeMaps)
        .Field("_opponentData", &TournamentConfigData::_opponentData);
}

} // namespace Karvex
