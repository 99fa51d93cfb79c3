#pragma once

#include "tournament/TournamentAISkill.h"
#include "tournament/TournamentParticipantState.h"
#include "tournament/TournamentRankInfo.h"
#include "tournament/TournamentRioterProgress.h"
#include "tournament/TournamentRoundResolutionInput.h"
#include "tournament/TournamentRoundResolutionResult.h"
#include "tournament/TournamentStanding.h"
#include "tournament/TournamentTier.h"

#include <span>
#include <vector>

namespace Karvex {

class TournamentConfig;

// Side-effect-free tournament formulas: ranks and tiers, skill groups, the difficulty blend,
// leaderboard and race orders, and the resolution of a finished round. Random numbers come in
// as input, so every result is deterministic.
class TournamentRules {
public:
    static constexpr int PointsPerRank = 100;  // points per rank step
    static constexpr int RanksPerTier = 3;     // ranks inside one tier
    static constexpr int TierCount = 4;        // Bronze to Diamond
    static constexpr int MaxRankPoints = 1200; // the maximum persistent total

    // Tier, rank and progress of a total, clamped to 0..MaxRankPoints.
    static TournamentRankInfo GetRank(int rankPoints);
    // The tier below, not under Bronze.
    static TournamentTier GetPreviousTier(TournamentTier tier);
    // The AI difficulty tier of a skill group: Weak one down, Skilled one up.
    static TournamentTier GetSkillTier(TournamentTier entryTier, TournamentAISkill skill);
    // Largest-remainder split of the opponents into Weak, Average and Skilled.
    static void GetSkillQuotas(int participantCount, float weakPercentage, float averagePercentage,
                               float skilledPercentage, int& weakCount, int& averageCount, int& skilledCount);
    // (placement - 1) / (count - 1) * maximumBlend: 0 for the leader, the maximum for the last.
    static float GetPlacementDifficultyBlend(int placement, int participantCount, float maximumBlend);
    // Overall table: by total points, then id (ordinal), numbered from 1.
    static std::vector<TournamentStanding>
    CreateStandings(std::span<const TournamentParticipantState> participants);
    // Round table: by round points, then total points, then id (ordinal), numbered from 1.
    static std::vector<TournamentStanding>
    CreateRoundStandings(std::span<const TournamentParticipantState> participants);
    // The first standing marked as the player; InvalidOperationException when there is none. A
    // copy, so a call on a table made in the same expression leaves nothing dangling.
    static TournamentStanding FindPlayerStanding(std::span<const TournamentStanding> standings);
    // Race order: finished, then alive with known progress, then dead or unknown; ties by id.
    static int CompareRioterRaceOrder(const TournamentRioterProgress& left,
                                      const TournamentRioterProgress& right);
    // Settles a finished round; ArgumentNullException("config") without a configuration.
    static TournamentRoundResolutionResult ResolveRound(const TournamentConfig* config,
                                                        const TournamentRoundResolutionInput* input);
    // max(0, rewards[placement - 1]), 0 outside the list.
    static int GetRankReward(int placement, std::span<const int> placementRewards);
};

} // namespace Karvex
