/*
 * Answers the game flow with the values of an idle tournament: not active, phase Idle, Bronze
 * tier, blend 0 and no opponents. The calls that report arrests, deaths and finishes change no
 * state, so their order does not matter here.
 */
#include "tournament/manager/TournamentManager.h"

#include "engine/assets/Reflection.h"

namespace Karvex {

bool TournamentManager::IsActive() const {
    return false;
}

TournamentPhase TournamentManager::phase() const {
    return TournamentPhase::Idle;
}

TournamentTier TournamentManager::TournamentDifficultyTier() const {
    return TournamentTier::Bronze;
}

float TournamentManager::TournamentDifficultyBlend() const {
    return 0.f;
}

int TournamentManager::GetCurrentRoundOpponentCount(bool /*police*/) const {
    return 0;
}

// Returns false without writing map or isCop. A caller must test the result first and read the two
// outputs only after true, or set them itself beforehand.
bool TournamentManager::TryGetTournamentMap(const std::vector<MapList>& /*mapList*/,
                                            std::shared_ptr<engine::Prefab>& /*map*/, bool& /*isCop*/) {
    return false;
}

void TournamentManager::AssignParticipantsToMap(Map* /*map*/) {}

void TournamentManager::HandleGameCompleted(bool /*success*/) {}

void TournamentManager::RecordPoliceBotArrest(Unit* /*killer*/, Unit* /*victim*/) {}

void TournamentManager::CaptureRioterDeath(Unit* /*rioter*/) {}

void TournamentManager::RecordRioterArrest(Unit* /*victim*/) {}

void TournamentManager::CaptureRioterFinish(Unit* /*unit*/, Map* /*map*/) {}

void TournamentManager::CancelPlayerRioterArrest() {}

std::string TournamentManager::GetOrCreateParticipantCustomHatName(
    const std::string& /*participantId*/, const std::vector<std::string>& /*hatNames*/, float /*chance*/) {
    return {};
}

void TournamentManager::Register(engine::TypeRegistry& r) {
    r.Component<TournamentManager>("TournamentManager");
}

} // namespace Karvex
