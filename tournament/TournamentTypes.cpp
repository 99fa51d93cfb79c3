/*
 * Fills the reflection registry with what the tournament assets need in order to load: two enums
 * by member name, then the three data classes through their own Register functions. The enum
 * strings are the spellings asset files use, as in a bonus list holding "Quad", so changing one
 * breaks the files that contain it.
 */
#include "tournament/TournamentTypes.h"

#include "engine/assets/Reflection.h"
#include "tournament/TournamentConfig.h"
#include "tournament/TournamentConfigData.h"
#include "tournament/TournamentOpponentData.h"
#include "tournament/TournamentTier.h"

namespace Karvex {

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
    // The strings match what TournamentTierName returns for the same values.
    registry.Enum<TournamentTier>("TournamentTier", {{"Bronze", TournamentTier::Bronze},
                                                     {"Silver", TournamentTier::Silver},
                                                     {"Gold", TournamentTier::Gold},
                                                     {"Diamond", TournamentTier::Diamond}});
    // Goes from the innermost asset outwards: a config refers to config data, which refers to
    // opponent data.
    TournamentOpponentData::Register(registry);
    TournamentConfigData::Register(registry);
    TournamentConfig::Register(registry);
}

} // namespace Karvex
