/*
 * Pins the values tournament records hold before a round has touched them, and how one record is
 * built from another. Records built with no arguments carry zeros, or negative infinity for a race
 * distance that is not known. Participant state is the source: cloning it or building a standing
 * takes its current values, and a standing's placement stays 0 until a table is ranked.
 */
#include "tournament/TournamentParticipantState.h"
#include "tournament/TournamentRankInfo.h"
#include "tournament/TournamentRoundResolutionInput.h"
#include "tournament/TournamentStanding.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Karvex {
namespace {

TEST(TournamentRecords, DefaultsAndDisplayName) {
    // A const object with no initialiser compiles only while the type has its own default
    // constructor or initialises its members itself.
    const TournamentRankInfo pending;
    EXPECT_EQ(pending.tier, TournamentTier::Bronze);
    EXPECT_EQ(pending.rank, 0);
    EXPECT_EQ(pending.points, 0);
    EXPECT_EQ(pending.progress, 0);
    EXPECT_FALSE(pending.isMaxRank);
    EXPECT_EQ(TournamentRankInfo(TournamentTier::Gold, 2, 700, 0, false).DisplayName(), "Gold 2");
    // A tier value without a name is printed as its number, so 7 with rank 1 reads "7 1".
    EXPECT_EQ(TournamentRankInfo(static_cast<TournamentTier>(7), 1, 0, 0, false).DisplayName(), "7 1");

    const TournamentParticipantState fresh("rival_01", "Zenith", false, true);
    EXPECT_EQ(fresh.skill, TournamentAISkill::Average);
    EXPECT_EQ(fresh.totalPoints, 0);
    EXPECT_EQ(fresh.lastRoundPoints, 0);

    const TournamentRoundResolutionInput input;
    // isinf accepts both infinities, so the sign is checked too; negative infinity sorts behind
    // any measured distance.
    EXPECT_TRUE(std::isinf(input.playerForwardProgress) && input.playerForwardProgress < 0);
    const TournamentRioterProgress unknown;
    EXPECT_EQ(unknown.finishOrder, 0);
    EXPECT_EQ(unknown.deathOrder, 0);
    EXPECT_TRUE(std::isinf(unknown.forwardProgress) && unknown.forwardProgress < 0);
}

TEST(TournamentRecords, CloneIsIndependentCopy) {
    TournamentParticipantState original("rival_03", "NeonWolf", false, false);
    original.totalPoints = 40;
    original.lastRoundPoints = 12;
    original.skill = TournamentAISkill::Skilled;
    TournamentParticipantState copy = original.Clone();
    EXPECT_EQ(copy, original);
    // Changing the clone after the equality check shows that the two do not share their totals.
    copy.totalPoints = 99;
    EXPECT_EQ(original.totalPoints, 40);
}

TEST(TournamentRecords, StandingCopiesParticipant) {
    TournamentParticipantState player("player", "Me", true, true);
    const TournamentStanding unplayed(player);
    EXPECT_EQ(unplayed.placement, 0);
    EXPECT_EQ(unplayed.roundPoints, 0);
    EXPECT_EQ(unplayed.roundPointsBeforeDeathPenalty, 0);
    EXPECT_EQ(unplayed.roundPointsAfterDeathPenalty, 0);

    player.totalPoints = 70;
    player.lastRoundPoints = 26;
    player.skill = TournamentAISkill::Weak;
    const TournamentStanding row(player);
    EXPECT_EQ(row.id, "player");
    EXPECT_EQ(row.displayName, "Me");
    EXPECT_EQ(row.totalPoints, 70);
    EXPECT_EQ(row.roundPoints, 26);
    // Building a standing applies no death penalty, so both figures start as lastRoundPoints, 26.
    EXPECT_EQ(row.roundPointsBeforeDeathPenalty, 26);
    EXPECT_EQ(row.roundPointsAfterDeathPenalty, 26);
    EXPECT_TRUE(row.isPlayer);
    EXPECT_TRUE(row.isPolice);
    EXPECT_EQ(row.skill, TournamentAISkill::Weak);
    EXPECT_FALSE(row.wasKilled);
    EXPECT_EQ(row.placement, 0);
}

} // namespace
} // namespace Karvex
