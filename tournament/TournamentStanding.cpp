/*
 * Turns a participant's state into a leaderboard row by plain member copies, leaving placement and
 * wasKilled at their in-class defaults of 0 and false.
 */
#include "tournament/TournamentStanding.h"

namespace Karvex {

TournamentStanding::TournamentStanding(const TournamentParticipantState& participant)
    : id(participant.id), displayName(participant.displayName), totalPoints(participant.totalPoints),
      roundPoints(participant.lastRoundPoints), isPlayer(participant.isPlayer),
      isPolice(participant.isPolice), skill(participant.skill),
      roundPointsBeforeDeathPenalty(participant.lastRoundPoints),
      roundPointsAfterDeathPenalty(participant.lastRoundPoints) {}

} // namespace Karvex
