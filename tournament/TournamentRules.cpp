/*
 * Scores one tournament round from a frozen race snapshot, and holds the ladder maths for rank
 * points, AI skill quotas and standings. ResolveRound first merges the reported deaths and arrests
 * into a result, then follows one of four paths for the player: police, successful rioter,
 * arrested rioter or failed rioter. The helpers share that result and overwrite its points table
 * as they go, so normal placement points are written first and arrest points replace them. Police
 * points come after all arrests are settled, and the halving for dead rioters comes last.
 */
#include "tournament/TournamentRules.h"

#include "tournament/ArgumentNullException.h"
#include "tournament/InvalidOperationException.h"
#include "tournament/TournamentConfig.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace Karvex {

namespace {

// Stands for unknown progress throughout, and in GetSkillQuotas also marks a remainder that has
// been used up.
constexpr float kMinusInfinity = -std::numeric_limits<float>::infinity();

using Input = TournamentRoundResolutionInput;
using Result = TournamentRoundResolutionResult;
using IdList = std::vector<std::string>;

// An empty id counts as blank too, because all_of is true for an empty range. Blank ids are kept
// out of the points and arrest tables.
bool IsBlank(std::string_view id) {
    // The cast matters: isspace has undefined behaviour for negative char values, which non-ASCII
    // bytes can produce.
    return std::all_of(id.begin(), id.end(),
                       [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

// NaN progress sorts as unknown so that every comparator stays a strict weak order.
float SortableProgress(float progress) {
    return std::isnan(progress) ? kMinusInfinity : progress;
}

// Both NaN and minus infinity are unknown. Callers check this before comparing distances, so a
// missing value is not mistaken for a rioter far behind.
bool IsKnownProgress(float progress) {
    return SortableProgress(progress) != kMinusInfinity;
}

// string::compare may return any magnitude; this reduces it to -1, 0 or 1.
int Sign(int value) {
    return (value > 0) - (value < 0);
}

int CompareIds(const std::string& left, const std::string& right) {
    return Sign(left.compare(right));
}

// A null collection reads as empty, in line with the input struct where null means missing.
template <class T> bool Contains(const T* collection, const std::string& id) {
    return collection && collection->count(id) > 0;
}

bool ContainsId(const IdList& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Out-of-range enum values are clamped before any shift.
TournamentTier ClampTier(int tier) {
    return static_cast<TournamentTier>(std::clamp(tier, 0, TournamentRules::TierCount - 1));
}

// Infinities as well as NaN become 0 here, unlike ClampChance, where plus infinity is clamped to
// 1.
float ClampSkillPercentage(float value) {
    if (!std::isfinite(value))
        return 0.f;
    return std::clamp(value, 0.f, 1.f);
}

// NaN must be caught first, since std::clamp would pass it through and every later comparison with
// it would be false.
float ClampChance(float value) {
    if (std::isnan(value))
        return 0.f;
    return std::clamp(value, 0.f, 1.f);
}

// Sorts a rioter into one of three groups, best first: 0 finished, 1 still running with known
// progress, 2 dead or unknown. The finish is tested first, so a rioter who finished and then died
// still ranks with the finishers.
int GetRioterRaceBlock(const TournamentRioterProgress& entry) {
    if (entry.finishOrder > 0)
        return 0;
    if (entry.deathOrder > 0 || SortableProgress(entry.forwardProgress) == kMinusInfinity)
        return 2;
    return 1;
}

// Linear search in which the first entry wins if an id is repeated. An id without an entry gets a
// stand-alone record with unknown progress, so callers need no null check and such a rioter falls
// into the last race group.
TournamentRioterProgress GetProgressEntry(const Input& input, const std::string& id) {
    if (input.rioterProgress) {
        for (const auto& entry : *input.rioterProgress) {
            if (entry.id == id)
                return entry;
        }
    }
    return TournamentRioterProgress(id, 0, kMinusInfinity, 0);
}

int GetFinishOrder(const Input& input, const std::string& id) {
    return GetProgressEntry(input, id).finishOrder;
}

// Either source is enough: the killed set or a positive death order in the progress list. The two
// may disagree, and a death in one of them still blocks an automatic arrest.
bool IsKilledRioter(const Input& input, const std::string& id) {
    if (IsBlank(id))
        return false;
    return Contains(input.killedRioterIds, id) || GetProgressEntry(input, id).deathOrder > 0;
}

bool IsArrested(const Result& result, const std::string& id) {
    return result.arrestedRioterIds.count(id) > 0;
}

// The gate for writing round points: blank ids are dropped and negative values become 0. A second
// call for the same id replaces the earlier points rather than adding to them, and the resolve
// steps rely on this.
void SetRoundPoints(Result& result, const std::string& id, int points) {
    if (IsBlank(id))
        return;
    result.roundPoints[id] = std::max(0, points);
}

// Uses find instead of operator[] so that a lookup does not create an entry.
// ApplyRioterDeathScorePenalties treats presence in this table as having been scored.
int GetRoundPoints(const Result& result, const std::string& id) {
    const auto it = result.roundPoints.find(id);
    return it == result.roundPoints.end() ? 0 : it->second;
}

int GetArrestOrder(const Result& result, const std::string& id) {
    const auto it = result.rioterArrestOrders.find(id);
    return it == result.rioterArrestOrders.end() ? 0 : it->second;
}

// Continues from the largest order in use, not from the number of arrests, so gaps are not filled:
// orders 1 and 4 lead to 5. With no orders yet the result is 1.
int GetNextArrestOrder(const Result& result) {
    int largest = 0;
    for (const auto& [id, order] : result.rioterArrestOrders)
        largest = std::max(largest, order);
    return largest + 1;
}

// Two points per arrest order, so holding out longer pays more: the first arrested rioter gets 2,
// the third gets 6. Orders below 1 count as 1.
int GetArrestedRioterPoints(int order) {
    return std::max(2, 2 * std::max(1, order));
}

int GetPoliceArrestCount(const Result& result, const std::string& id) {
    const auto it = result.policeArrestCounts.find(id);
    return it == result.policeArrestCounts.end() ? 0 : it->second;
}

// Keeps the order of the participant list and leaves out the player, police and blank ids. Needs
// non-null participants, which ResolveRound checks before calling any resolver.
IdList GetRioterOpponentIds(const Input& input) {
    IdList ids;
    for (const auto& participant : *input.participants) {
        if (!participant.isPolice && !participant.isPlayer && !IsBlank(participant.id))
            ids.push_back(participant.id);
    }
    return ids;
}

// Unlike GetRioterOpponentIds, this counts the player when the player is a rioter, and also
// arrested rioters and those with blank ids. It is the upper limit for a placement, not the number
// of scored opponents.
int GetRioterCount(const Input& input) {
    return static_cast<int>(std::count_if(input.participants->begin(), input.participants->end(),
                                          [](const TournamentParticipantState& p) { return !p.isPolice; }));
}

IdList WithoutArrested(const IdList& ids, const Result& result) {
    IdList free;
    for (const auto& id : ids) {
        if (!IsArrested(result, id))
            free.push_back(id);
    }
    return free;
}

// Best rioter first. The comparison falls back to the id, so equal race states still give the same
// order on every run.
void SortByRaceOrder(IdList& ids, const Input& input) {
    std::stable_sort(ids.begin(), ids.end(), [&input](const std::string& a, const std::string& b) {
        return TournamentRules::CompareRioterRaceOrder(GetProgressEntry(input, a),
                                                       GetProgressEntry(input, b)) < 0;
    });
}

// Looks at distance alone and ignores finish and death order, unlike SortByRaceOrder. Unknown
// progress counts as furthest away, so it comes first when furthestFirst is set and last
// otherwise. Equal distances are ordered by ascending id in both directions.
void SortByRemainingDistance(IdList& ids, const Input& input, bool furthestFirst) {
    std::stable_sort(ids.begin(), ids.end(),
                     [&input, furthestFirst](const std::string& a, const std::string& b) {
                         const float pa = SortableProgress(GetProgressEntry(input, a).forwardProgress);
                         const float pb = SortableProgress(GetProgressEntry(input, b).forwardProgress);
                         if (pa != pb)
                             return furthestFirst ? pa < pb : pa > pb;
                         return a < b;
                     });
}

// Opponents a, b, c with placement 2 and four rioters give a, player, b, c. Opponents must already
// be in race order.
IdList InsertPlayerAtPlacement(const IdList& opponentIds, const std::string& playerId, int placement,
                               int rioterCount) {
    IdList ordered;
    size_t next = 0;
    // rioterCount also covers arrested rioters, who are absent from opponentIds, so slots can run
    // dry. With only a left, placement 4 of 4 yields a, player: empty slots add nothing and the
    // list is shorter than the rioter count.
    for (int slot = 1; slot <= rioterCount; ++slot) {
        if (slot == placement)
            ordered.push_back(playerId);
        else if (next < opponentIds.size())
            ordered.push_back(opponentIds[next++]);
    }
    // Opponents left over after the last slot are appended, so none is lost.
    for (; next < opponentIds.size(); ++next)
        ordered.push_back(opponentIds[next]);
    return ordered;
}

// Used-up rolls read 1, which never arrests.
float GetNextAutomaticArrestRoll(const Input& input, size_t& index) {
    if (!input.automaticArrestRolls || index >= input.automaticArrestRolls->size())
        return 1.f;
    // The index is shared by reference across a resolve, so each roll is spent once. A NaN roll is
    // spent as well but reads as 1 and arrests nobody.
    const float roll = (*input.automaticArrestRolls)[index++];
    return std::isnan(roll) ? 1.f : roll;
}

// The pointer refers into the participant vector, so it is valid only as long as the input's
// vector is left unchanged.
const TournamentParticipantState* FindPlayer(const Input& input) {
    for (const auto& participant : *input.participants) {
        if (participant.isPlayer)
            return &participant;
    }
    return nullptr;
}

// Takes the union of the killed set and all progress entries with a death order. The later steps
// that strip arrests and halve points read only this merged set.
void CollectKilledRioterIds(const Input& input, Result& result) {
    if (input.killedRioterIds) {
        for (const auto& id : *input.killedRioterIds) {
            if (!IsBlank(id))
                result.killedRioterIds.insert(id);
        }
    }
    if (input.rioterProgress) {
        for (const auto& entry : *input.rioterProgress) {
            if (entry.deathOrder > 0 && !IsBlank(entry.id))
                result.killedRioterIds.insert(entry.id);
        }
    }
}

// Seeds the result with arrests made during the race, so automatic arrests continue their
// numbering and counts. Orders of 0 or less are dropped, while the id may still be in the arrested
// set; negative police counts become 0.
void CopyExistingArrests(const Input& input, Result& result) {
    if (input.arrestedRioterIds) {
        for (const auto& id : *input.arrestedRioterIds) {
            if (!IsBlank(id))
                result.arrestedRioterIds.insert(id);
        }
    }
    if (input.rioterArrestOrders) {
        for (const auto& [id, order] : *input.rioterArrestOrders) {
            if (order > 0 && !IsBlank(id))
                result.rioterArrestOrders[id] = order;
        }
    }
    if (input.policeArrestCounts) {
        for (const auto& [id, count] : *input.policeArrestCounts) {
            if (!IsBlank(id))
                result.policeArrestCounts[id] = std::max(0, count);
        }
    }
}

// A rioter that died is scored as dead, not as arrested.
void RemoveKilledRiotersFromArrests(Result& result) {
    for (const auto& id : result.killedRioterIds) {
        result.arrestedRioterIds.erase(id);
        result.rioterArrestOrders.erase(id);
    }
}

// Credits an automatic arrest to one AI officer so that arrests spread evenly. The fewest arrests
// win; ties go to the officer whose projected total lies closest to the player's, then to the
// smaller id.
void AssignAutomaticPoliceArrest(const TournamentConfig& config, const Input& input, Result& result,
                                 const TournamentParticipantState* player) {
    if (!player)
        return;
    // Uses the player's round points as they stand now, so resolvers that score the player before
    // arresting compare against the updated total. 64-bit values keep the sums from overflowing
    // int.
    const int64_t target = static_cast<int64_t>(player->totalPoints) + GetRoundPoints(result, player->id);
    const int64_t perArrest = std::max(0, config.policePointsPerArrest());
    const TournamentParticipantState* best = nullptr;
    int bestArrests = 0;
    int64_t bestDistance = 0;
    for (const auto& officer : *input.participants) {
        if (!officer.isPolice || officer.isPlayer || IsBlank(officer.id))
            continue;
        const int arrests = GetPoliceArrestCount(result, officer.id);
        // Projects the officer's total with this arrest included. With 5 points per arrest and a
        // player at 50, an officer with 30 points and one arrest projects to 40, distance 10,
        // while one with 48 and one arrest projects to 58, distance 8, and is chosen.
        const int64_t projected = officer.totalPoints + perArrest * (static_cast<int64_t>(arrests) + 1);
        const int64_t distance = projected > target ? projected - target : target - projected;
        const bool better = !best || arrests < bestArrests ||
                            (arrests == bestArrests && (distance < bestDistance ||
                                                        (distance == bestDistance && officer.id < best->id)));
        if (better) {
            best = &officer;
            bestArrests = arrests;
            bestDistance = distance;
        }
    }
    if (best)
        result.policeArrestCounts[best->id] = bestArrests + 1;
}

// Returns true only when a new arrest was made, so callers can count on it. Blank, already
// arrested and killed rioters are refused, which keeps the dead out of the arrest tables after
// RemoveKilledRiotersFromArrests has run.
bool RegisterAutomaticArrest(const TournamentConfig& config, const Input& input, Result& result,
                             const std::string& id, const TournamentParticipantState* player) {
    if (IsBlank(id) || IsArrested(result, id) || IsKilledRioter(input, id))
        return false;
    result.arrestedRioterIds.insert(id);
    result.rioterArrestOrders[id] = GetNextArrestOrder(result);
    result.automaticArrestedRioterIds.push_back(id);
    AssignAutomaticPoliceArrest(config, input, result, player);
    return true;
}

// Each candidate draws the next roll; a roll below the chance arrests it.
int ArrestByRolls(const TournamentConfig& config, const Input& input, Result& result,
                  const IdList& candidates, size_t& rollIndex, const TournamentParticipantState& player) {
    // The chance is at most 1 and the test below is strict, so the value 1 used for missing rolls
    // fails even at full chance.
    const float chance = ClampChance(input.automaticArrestChance);
    int arrests = 0;
    for (const auto& id : candidates) {
        // The roll is drawn before eligibility is checked, so a killed candidate still uses one
        // up. Candidate order therefore decides who gets which roll, and changing a sort changes
        // the outcome.
        const float roll = GetNextAutomaticArrestRoll(input, rollIndex);
        if (roll < chance && RegisterAutomaticArrest(config, input, result, id, &player))
            ++arrests;
    }
    return arrests;
}

// The ids must already be in order, since each one takes the next place from firstPlacement on.
// Earlier points of the same ids are overwritten.
void AssignNormalScores(const TournamentConfig& config, Result& result, const IdList& ids,
                        int firstPlacement) {
    int placement = firstPlacement;
    for (const auto& id : ids)
        SetRoundPoints(result, id, config.GetNormalRioterPlacementPoints(placement++));
}

// Replaces placement points with arrest points, so it has to run after AssignNormalScores. An
// opponent needs to be in the arrested set and have a positive order; for the player the order
// alone is enough. Killed rioters are skipped and keep their placement points for the death
// penalty.
void AssignArrestScores(const Input& input, Result& result) {
    for (const auto& participant : *input.participants) {
        if (participant.isPolice || IsKilledRioter(input, participant.id))
            continue;
        if (!participant.isPlayer && !IsArrested(result, participant.id))
            continue;
        const int order = GetArrestOrder(result, participant.id);
        if (order <= 0)
            continue;
        SetRoundPoints(result, participant.id, GetArrestedRioterPoints(order));
        // Keep the player's own figure in step with the table.
        if (participant.isPlayer && !IsBlank(participant.id))
            result.playerRoundPoints = GetRoundPoints(result, participant.id);
    }
}

// The player earns points from their own arrests, and none if the round was lost. Rioters still at
// large are ranked from place 1 and arrested ones get arrest points. No automatic arrests are made
// on this path.
void ResolvePoliceRound(const TournamentConfig& config, const Input& input, Result& result,
                        const TournamentParticipantState& player) {
    result.playerRoundPlacement = 0;
    result.playerRoundPoints =
        input.playerSucceeded ? config.GetPoliceRoundPoints(input.playerArrestCount) : 0;
    SetRoundPoints(result, player.id, result.playerRoundPoints);
    IdList free = WithoutArrested(GetRioterOpponentIds(input), result);
    SortByRaceOrder(free, input);
    AssignNormalScores(config, result, free, 1);
    AssignArrestScores(input, result);
}

// Locks in the leading places, then forces arrests among the remaining opponents until the target
// is met. Locked rioters cannot be arrested here, and those still free afterwards are scored from
// the place after the locked block.
void ResolveTopFiveSuccess(const TournamentConfig& config, const Input& input, Result& result,
                           const TournamentParticipantState& player, const IdList& ordered, int placement) {
    const int top = std::min(config.AdaptiveTopRioterPlacementCount(), static_cast<int>(ordered.size()));
    IdList locked;
    for (int position = 1; position <= top; ++position) {
        const std::string& id = ordered[static_cast<size_t>(position - 1)];
        if (IsArrested(result, id))
            continue;
        locked.push_back(id);
        SetRoundPoints(result, id, config.GetNormalRioterPlacementPoints(position));
    }
    // The loop above normally scored the player already. This fallback applies when no positive
    // points were stored, for instance because the player's id is blank and SetRoundPoints dropped
    // it.
    int playerPoints = GetRoundPoints(result, player.id);
    if (playerPoints <= 0) {
        playerPoints = config.GetNormalRioterPlacementPoints(placement);
        SetRoundPoints(result, player.id, playerPoints);
    }
    result.playerRoundPoints = playerPoints;

    IdList candidates;
    for (const auto& id : GetRioterOpponentIds(input)) {
        if (!ContainsId(locked, id))
            candidates.push_back(id);
    }
    // Furthest from the finish first, so forced arrests hit the rioters at the back.
    SortByRemainingDistance(candidates, input, true);
    const auto alreadyArrested =
        static_cast<int>(std::count_if(candidates.begin(), candidates.end(),
                                       [&result](const std::string& id) { return IsArrested(result, id); }));
    // Arrests made during the race count toward the target. With 8 candidates, a target of 5 and 2
    // already arrested, 3 more are forced. The cap by candidate count keeps the target reachable,
    // and the outer max turns a surplus into 0.
    int toArrest = std::max(
        0, std::min(static_cast<int>(candidates.size()), input.automaticArrestTargetCount) - alreadyArrested);
    for (const auto& id : candidates) {
        if (toArrest <= 0)
            break;
        // Only a successful arrest lowers the counter, so a killed candidate is passed over and
        // the next one is tried.
        if (!IsArrested(result, id) && RegisterAutomaticArrest(config, input, result, id, &player))
            --toArrest;
    }

    IdList free = WithoutArrested(candidates, result);
    SortByRaceOrder(free, input);
    AssignNormalScores(config, result, free, top + 1);
    AssignArrestScores(input, result);
}

// For a success outside the top places: everyone ahead of the player keeps their place, and only
// rioters behind the player risk an automatic arrest, decided by rolls rather than a fixed target.
void ResolveSuccessAfterTopFive(const TournamentConfig& config, const Input& input, Result& result,
                                const TournamentParticipantState& player, const IdList& ordered,
                                int placement) {
    // Equal to the list size means the player was not found. The points then become 0 and the loop
    // over rioters behind does nothing.
    size_t playerIndex = ordered.size();
    for (size_t i = 0; i < ordered.size(); ++i) {
        // Scores the whole order up front, which also sets the player's points before
        // ArrestByRolls compares officers with the player's total. Those behind are scored again
        // below.
        SetRoundPoints(result, ordered[i], config.GetNormalRioterPlacementPoints(static_cast<int>(i) + 1));
        if (playerIndex == ordered.size() && ordered[i] == player.id)
            playerIndex = i;
    }
    result.playerRoundPoints = playerIndex < ordered.size()
                                   ? config.GetNormalRioterPlacementPoints(static_cast<int>(playerIndex) + 1)
                                   : 0;

    IdList behind;
    for (size_t i = playerIndex + 1; i < ordered.size(); ++i) {
        if (!IsArrested(result, ordered[i]))
            behind.push_back(ordered[i]);
    }
    // Furthest first, so the rioters at the back draw the first rolls.
    SortByRemainingDistance(behind, input, true);
    size_t rollIndex = 0;
    ArrestByRolls(config, input, result, behind, rollIndex, player);

    // Survivors close up behind the player, nearest to the finish first. If two of four behind a
    // player in place 6 are arrested, the other two take places 7 and 8.
    IdList free = WithoutArrested(behind, result);
    SortByRemainingDistance(free, input, false);
    AssignNormalScores(config, result, free, placement + 1);
    AssignArrestScores(input, result);
}

void ResolveSuccessfulRioterRound(const TournamentConfig& config, const Input& input, Result& result,
                                  const TournamentParticipantState& player) {
    const int rioterCount = std::max(1, GetRioterCount(input));
    // Keeps a missing or excessive placement within the field: 0 becomes 1, and 12 among 10
    // rioters becomes 10.
    const int placement = std::clamp(input.playerRoundPlacement, 1, rioterCount);
    result.playerRoundPlacement = placement;
    // Arrested opponents are left out before the player is inserted, so they hold no place in the
    // order and are scored by arrest order instead.
    IdList free = WithoutArrested(GetRioterOpponentIds(input), result);
    SortByRaceOrder(free, input);
    const IdList ordered = InsertPlayerAtPlacement(free, player.id, placement, rioterCount);
    if (placement > config.AdaptiveTopRioterPlacementCount())
        ResolveSuccessAfterTopFive(config, input, result, player, ordered, placement);
    else
        ResolveTopFiveSuccess(config, input, result, player, ordered, placement);
}

// Estimates a place from the arrest order when no distances can be compared: an earlier arrest
// means a worse place. Among 10 rioters the first arrested is 10th and the third is 8th.
int GetArrestedFallbackPlacement(const Input& input, int order) {
    const int rioterCount = GetRioterCount(input);
    if (rioterCount < 2)
        return 1;
    return std::clamp(rioterCount - std::max(1, order) + 1, 1, rioterCount);
}

// Places the player by who was ahead at the end, then grants half of that place's points.
// Opponents ahead face arrest rolls, while those behind do not.
void ResolveArrestedRioterRound(const TournamentConfig& config, const Input& input, Result& result,
                                const TournamentParticipantState& player) {
    // The player can be in the arrested set without an order, because CopyExistingArrests drops
    // non-positive orders. One is given here before the automatic arrests, so that they number
    // after it.
    if (GetArrestOrder(result, player.id) <= 0 && !IsBlank(player.id)) {
        result.rioterArrestOrders[player.id] = GetNextArrestOrder(result);
        result.arrestedRioterIds.insert(player.id);
    }
    const float playerProgress = SortableProgress(input.playerForwardProgress);
    IdList ahead;
    IdList behind;
    bool anyComparable = false;
    for (const auto& id : WithoutArrested(GetRioterOpponentIds(input), result)) {
        const TournamentRioterProgress entry = GetProgressEntry(input, id);
        if (entry.finishOrder > 0) {
            anyComparable = true;
            ahead.push_back(id);
        } else if (IsKnownProgress(entry.forwardProgress) && IsKnownProgress(playerProgress)) {
            anyComparable = true;
            (entry.forwardProgress > playerProgress ? ahead : behind).push_back(id);
        } else {
            // With either distance unknown the opponent is treated as behind, but anyComparable
            // stays unchanged, so such entries alone do not fix the player's place.
            behind.push_back(id);
        }
    }

    SortByRemainingDistance(ahead, input, true);
    size_t rollIndex = 0;
    const int automaticArrests = ArrestByRolls(config, input, result, ahead, rollIndex, player);
    IdList aheadFree = WithoutArrested(ahead, result);
    SortByRemainingDistance(aheadFree, input, false);
    AssignNormalScores(config, result, aheadFree, 1);

    // Rioters arrested by the rolls still count as having been ahead. With 4 ahead and 1 of them
    // arrested, the player is placed 5th, while the 3 still free take places 1 to 3.
    int placement = automaticArrests + static_cast<int>(aheadFree.size()) + 1;
    if (!anyComparable)
        placement = GetArrestedFallbackPlacement(input, GetArrestOrder(result, player.id));
    result.playerRoundPlacement = placement;
    // Integer division rounds down, so 7 points become 3.
    const int playerPoints = config.GetNormalRioterPlacementPoints(placement) / 2;

    SortByRemainingDistance(behind, input, false);
    // Numbering continues right after the free rioters ahead, since the arrested player takes no
    // place from the free ones.
    AssignNormalScores(config, result, behind, static_cast<int>(aheadFree.size()) + 1);
    AssignArrestScores(input, result);
    // Must follow AssignArrestScores, which has just given the player points by arrest order. This
    // puts the halved placement points back in the table and in the player's own figure.
    SetRoundPoints(result, player.id, playerPoints);
    result.playerRoundPoints = playerPoints;
}

// Counts the free opponents who finished or were nearer to the finish. Two finishers and one at
// -50 against a player at -80 give place 4. Without any usable comparison the player is last.
int GetFailedRioterPlacement(const Input& input, const Result& result, const IdList& opponents) {
    const int rioterCount = GetRioterCount(input);
    if (rioterCount < 2)
        return 1;
    if (opponents.empty())
        return rioterCount;
    const float playerProgress = SortableProgress(input.playerForwardProgress);
    int ahead = 0;
    bool anyComparable = false;
    for (const auto& id : opponents) {
        // Opponents already arrested do not count as ahead, even if they were nearer to the
        // finish.
        if (IsArrested(result, id))
            continue;
        const TournamentRioterProgress entry = GetProgressEntry(input, id);
        if (entry.finishOrder > 0) {
            anyComparable = true;
            ++ahead;
        } else if (IsKnownProgress(entry.forwardProgress) && IsKnownProgress(playerProgress)) {
            anyComparable = true;
            if (entry.forwardProgress > playerProgress)
                ++ahead;
        }
    }
    return anyComparable ? std::clamp(ahead + 1, 1, rioterCount) : rioterCount;
}

// A failed player scores 0, and the player's place is taken before the automatic arrests so that
// these cannot improve it.
void ResolveFailedRioterRound(const TournamentConfig& config, const Input& input, Result& result,
                              const TournamentParticipantState& player) {
    const IdList opponents = GetRioterOpponentIds(input);
    result.playerRoundPlacement = GetFailedRioterPlacement(input, result, opponents);
    result.playerRoundPoints = 0;
    // Stores an explicit 0 so the player appears in the points table, and so that officers are
    // matched against a total without round points.
    SetRoundPoints(result, player.id, 0);

    IdList candidates;
    for (const auto& id : opponents) {
        // Opponents who reached the finish cannot be arrested on this path. They are still ranked
        // with the other free rioters below.
        if (GetFinishOrder(input, id) <= 0 && !IsArrested(result, id))
            candidates.push_back(id);
    }
    SortByRemainingDistance(candidates, input, true);
    size_t rollIndex = 0;
    ArrestByRolls(config, input, result, candidates, rollIndex, player);

    IdList free = WithoutArrested(opponents, result);
    SortByRaceOrder(free, input);
    AssignNormalScores(config, result, free, 1);
    AssignArrestScores(input, result);
}

// Runs after the resolvers because automatic arrests can still raise officers' counts. The
// player's own points were already worked out in ResolvePoliceRound and are only copied here.
void ApplyPoliceRoundPoints(const TournamentConfig& config, const Input& input, Result& result) {
    for (const auto& participant : *input.participants) {
        if (!participant.isPolice)
            continue;
        if (participant.isPlayer)
            SetRoundPoints(result, participant.id, result.playerRoundPoints);
        else
            SetRoundPoints(result, participant.id,
                           config.GetPoliceRoundPoints(GetPoliceArrestCount(result, participant.id)));
    }
}

// Halves the points of each scored rioter who died, rounding down, and keeps the full figure
// alongside. Has to be the last scoring step, since a later SetRoundPoints would undo the halving.
void ApplyRioterDeathScorePenalties(const Input& input, Result& result) {
    for (const auto& participant : *input.participants) {
        const std::string& id = participant.id;
        if (participant.isPolice || IsBlank(id) || result.killedRioterIds.count(id) == 0)
            continue;
        const auto points = result.roundPoints.find(id);
        // An id that already has a saved figure is skipped, so a repeated participant id is not
        // halved twice.
        if (points == result.roundPoints.end() || result.roundPointsBeforeDeathPenalty.count(id) > 0)
            continue;
        result.roundPointsBeforeDeathPenalty[id] = points->second;
        points->second /= 2;
        if (participant.isPlayer)
            result.playerRoundPoints = points->second;
    }
}

} // namespace

// Splits a point total into tier, 1-based rank within the tier and progress within the rank. If a
// rank took 100 points and a tier had 3 ranks, 450 would give tier index 1, rank 2 and 50 points
// of progress.
TournamentRankInfo TournamentRules::GetRank(int rankPoints) {
    const int points = std::clamp(rankPoints, 0, MaxRankPoints);
    // The cap is answered separately so that it shows a full rank of progress instead of a
    // remainder.
    if (points == MaxRankPoints)
        return {TournamentTier::Diamond, RanksPerTier, MaxRankPoints, PointsPerRank, true};
    const int pointsPerTier = PointsPerRank * RanksPerTier;
    return {static_cast<TournamentTier>(points / pointsPerTier), (points % pointsPerTier) / PointsPerRank + 1,
            points, points % PointsPerRank, false};
}

// The lowest tier is its own predecessor. The inner clamp brings an invalid value into range
// before the step down, the outer one catches the step below 0.
TournamentTier TournamentRules::GetPreviousTier(TournamentTier tier) {
    return ClampTier(static_cast<int>(ClampTier(static_cast<int>(tier))) - 1);
}

// Weak opponents come from one tier below the entry tier and skilled ones from one above; other
// skills stay level. At either end of the ladder the shift has no effect.
TournamentTier TournamentRules::GetSkillTier(TournamentTier entryTier, TournamentAISkill skill) {
    int shift = 0;
    if (skill == TournamentAISkill::Weak)
        shift = -1;
    else if (skill == TournamentAISkill::Skilled)
        shift = 1;
    return ClampTier(static_cast<int>(ClampTier(static_cast<int>(entryTier))) + shift);
}

// Splits a head count over three skill groups by largest remainder, so the counts add up to
// participantCount. Ten participants at 0.25, 0.5 and 0.25 give 2.5, 5 and 2.5, floored to 2, 5
// and 2; the spare one goes to the first of the tied groups, making 3, 5 and 2.
void TournamentRules::GetSkillQuotas(int participantCount, float weakPercentage, float averagePercentage,
                                     float skilledPercentage, int& weakCount, int& averageCount,
                                     int& skilledCount) {
    weakCount = averageCount = skilledCount = 0;
    if (participantCount <= 0)
        return;
    // Shares are weights between 0 and 1 and need not add up to 1. Values above 1 are cut to 1, so
    // passing 25, 50 and 25 would split evenly.
    float shares[3] = {ClampSkillPercentage(weakPercentage), ClampSkillPercentage(averagePercentage),
                       ClampSkillPercentage(skilledPercentage)};
    const float sum = shares[0] + shares[1] + shares[2];
    // With no usable weight everyone becomes average, which also avoids dividing by zero.
    if (sum <= 0.000001f) {
        shares[0] = 0.f;
        shares[1] = 1.f;
        shares[2] = 0.f;
    } else {
        for (float& share : shares)
            share /= sum;
    }
    int counts[3] = {};
    float remainders[3] = {};
    for (int i = 0; i < 3; ++i) {
        const float product = shares[i] * static_cast<float>(participantCount);
        // float(count) can round above count for huge counts; never hand out more than there is.
        const double floored = std::min<double>(std::floor(product), participantCount);
        counts[i] = static_cast<int>(floored);
        remainders[i] = product - static_cast<float>(counts[i]);
    }
    // Summed in 64 bits because rounding on huge counts could push the three together past the int
    // range.
    const auto total = [&counts] { return static_cast<int64_t>(counts[0]) + counts[1] + counts[2]; };
    while (total() < participantCount) {
        int best = -1;
        for (int i = 0; i < 3; ++i) {
            // The strict comparison gives ties to the earlier group. A group that received a spare
            // is marked with minus infinity, so each gets at most one and the loop ends.
            if (remainders[i] != kMinusInfinity && (best < 0 || remainders[i] > remainders[best]))
                best = i;
        }
        if (best < 0)
            break;
        ++counts[best];
        remainders[best] = kMinusInfinity;
    }
    // Float rounding on huge counts can still overshoot: trim from the last groups.
    for (int i = 2; i >= 0 && total() > participantCount; --i)
        counts[i] -= static_cast<int>(std::min<int64_t>(counts[i], total() - participantCount));
    weakCount = counts[0];
    averageCount = counts[1];
    skilledCount = counts[2];
}

// Rises linearly from 0 for first place to the maximum for last. Place 3 of 5 with a maximum of
// 0.5 gives 2 / 4 * 0.5 = 0.25. Fewer than two participants return 0, since the divisor would
// otherwise be 0.
float TournamentRules::GetPlacementDifficultyBlend(int placement, int participantCount, float maximumBlend) {
    if (participantCount < 2)
        return 0.f;
    const int clampedPlacement = std::clamp(placement, 1, participantCount);
    const float maximum = std::isnan(maximumBlend) ? 0.f : std::clamp(maximumBlend, 0.f, 1.f);
    return static_cast<float>(clampedPlacement - 1) / static_cast<float>(participantCount - 1) * maximum;
}

// Orders by total points, then by id. Equal totals still get different places: a and b with 30
// points each become 1 and 2.
std::vector<TournamentStanding>
TournamentRules::CreateStandings(std::span<const TournamentParticipantState> participants) {
    std::vector<TournamentStanding> standings(participants.begin(), participants.end());
    std::stable_sort(standings.begin(), standings.end(),
                     [](const TournamentStanding& a, const TournamentStanding& b) {
                         if (a.totalPoints != b.totalPoints)
                             return a.totalPoints > b.totalPoints;
                         return a.id < b.id;
                     });
    for (size_t i = 0; i < standings.size(); ++i)
        standings[i].placement = static_cast<int>(i) + 1;
    return standings;
}

// Ranks by the points of this round; the overall total only breaks ties, and the id settles what
// is left.
std::vector<TournamentStanding>
TournamentRules::CreateRoundStandings(std::span<const TournamentParticipantState> participants) {
    std::vector<TournamentStanding> standings(participants.begin(), participants.end());
    std::stable_sort(standings.begin(), standings.end(),
                     [](const TournamentStanding& a, const TournamentStanding& b) {
                         if (a.roundPoints != b.roundPoints)
                             return a.roundPoints > b.roundPoints;
                         if (a.totalPoints != b.totalPoints)
                             return a.totalPoints > b.totalPoints;
                         return a.id < b.id;
                     });
    for (size_t i = 0; i < standings.size(); ++i)
        standings[i].placement = static_cast<int>(i) + 1;
    return standings;
}

// Returns a copy, so the result may outlive the span. A table without a player is treated as a
// caller error and throws.
TournamentStanding TournamentRules::FindPlayerStanding(std::span<const TournamentStanding> standings) {
    for (const auto& standing : standings) {
        if (standing.isPlayer)
            return standing;
    }
    throw InvalidOperationException("The tournament standings do not contain a player.");
}

// Negative means left ranks ahead. The group decides first, then finish order, progress or death
// order within it, and finally the id, so only entries with equal ids can compare as 0.
int TournamentRules::CompareRioterRaceOrder(const TournamentRioterProgress& left,
                                            const TournamentRioterProgress& right) {
    const int leftBlock = GetRioterRaceBlock(left);
    const int rightBlock = GetRioterRaceBlock(right);
    if (leftBlock != rightBlock)
        return leftBlock < rightBlock ? -1 : 1;
    if (leftBlock == 0 && left.finishOrder != right.finishOrder)
        return left.finishOrder < right.finishOrder ? -1 : 1;
    if (leftBlock == 1) {
        const float l = SortableProgress(left.forwardProgress);
        const float r = SortableProgress(right.forwardProgress);
        if (l != r)
            return l > r ? -1 : 1;
    }
    // Whoever died later ranks higher. A living rioter with unknown progress has death order 0 and
    // therefore comes after all the dead in this group.
    if (leftBlock == 2 && left.deathOrder != right.deathOrder)
        return left.deathOrder > right.deathOrder ? -1 : 1;
    return CompareIds(left.id, right.id);
}

// A null config throws, whereas a null input or participant list gives an empty result. Without a
// player the merged deaths and arrests are returned but no points.
TournamentRoundResolutionResult TournamentRules::ResolveRound(const TournamentConfig* config,
                                                              const TournamentRoundResolutionInput* input) {
    if (!config)
        throw ArgumentNullException("config");
    Result result;
    if (!input || !input->participants)
        return result;
    CollectKilledRioterIds(*input, result);
    CopyExistingArrests(*input, result);
    // Has to happen before the branches below, which test whether the player is arrested: a player
    // both killed and arrested takes the failed path.
    RemoveKilledRiotersFromArrests(result);

    const TournamentParticipantState* player = FindPlayer(*input);
    if (!player)
        return result;

    if (input->isPoliceRound || player->isPolice) {
        ResolvePoliceRound(*config, *input, result, *player);
    } else if (input->playerSucceeded) {
        // A winning player cannot stay arrested. If the order were left in place,
        // AssignArrestScores would replace the placement points with arrest points.
        result.arrestedRioterIds.erase(player->id);
        result.rioterArrestOrders.erase(player->id);
        ResolveSuccessfulRioterRound(*config, *input, result, *player);
    } else if (IsArrested(result, player->id)) {
        ResolveArrestedRioterRound(*config, *input, result, *player);
    } else {
        ResolveFailedRioterRound(*config, *input, result, *player);
    }
    ApplyPoliceRoundPoints(*config, *input, result);
    ApplyRioterDeathScorePenalties(*input, result);
    return result;
}

// Placement is 1-based: rewards of 50 and 30 give 30 for place 2 and 0 for place 3. Testing for
// values below 1 first keeps a negative placement from wrapping to a huge size_t.
int TournamentRules::GetRankReward(int placement, std::span<const int> placementRewards) {
    if (placement < 1 || placementRewards.size() < static_cast<size_t>(placement))
        return 0;
    return std::max(0, placementRewards[static_cast<size_t>(placement - 1)]);
}

} // namespace Karvex
