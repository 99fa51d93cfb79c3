#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "tournament/TournamentPhase.h"
#include "tournament/TournamentTier.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Prefab;
class TypeRegistry;
} // namespace engine

namespace Karvex {

class Map;
class TournamentConfig;
class Unit;
struct MapList;

// Runs the tournament: phases, participants, rounds and their resolution. Its work arrives with
// the tournament code; these are the operations the game flow calls.
class TournamentManager : public engine::Script {
public:
    static constexpr int kExecutionOrder = -100;

    // The single manager, kept across scene loads (empty when none exists).
    static inline engine::Ref<TournamentManager> Instance;

    // Raised when the tournament's phase changes.
    engine::Event<TournamentPhase> PhaseChanged;
    // The tournament's configuration; without it nothing can start.
    std::shared_ptr<TournamentConfig> _config;

    // True while a tournament runs.
    bool IsActive() const;
    // The tournament's current phase.
    TournamentPhase phase() const;
    // The AI difficulty tier of the running tournament.
    TournamentTier TournamentDifficultyTier() const;
    // How far the AI profiles blend toward the tier below (0..1).
    float TournamentDifficultyBlend() const;
    // Opponents of the current round in the given role.
    int GetCurrentRoundOpponentCount(bool police) const;
    // Picks the current round's map from the game's list; false to use the classic choice.
    bool TryGetTournamentMap(const std::vector<MapList>& mapList, std::shared_ptr<engine::Prefab>& map,
                             bool& isCop);
    // Gives every unit of the built map its participant identity.
    void AssignParticipantsToMap(Map* map);
    // The player's round ended (`success`: won).
    void HandleGameCompleted(bool success);
    // A police bot arrested a rioter.
    void RecordPoliceBotArrest(Unit* killer, Unit* victim);
    // A rioter died (kept for the round's resolution).
    void CaptureRioterDeath(Unit* rioter);
    // The player arrested a rioter.
    void RecordRioterArrest(Unit* victim);
    // A runner crossed the finish line of `map`.
    void CaptureRioterFinish(Unit* unit, Map* map);
    // The player took the revive offer: his arrest is undone.
    void CancelPlayerRioterArrest();
    // The participant's custom hat for the whole tournament, from `hatNames`; empty: none.
    std::string GetOrCreateParticipantCustomHatName(const std::string& participantId,
                                                    const std::vector<std::string>& hatNames, float chance);

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
