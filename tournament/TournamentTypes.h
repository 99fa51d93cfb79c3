#pragma once

namespace engine {
class TypeRegistry;
}

namespace Karvex {

// Registers the tournament's data assets (TournamentConfig, TournamentConfigData,
// TournamentOpponentData) and the bonus enum they name; call once at start-up.
void RegisterTournamentTypes(engine::TypeRegistry& registry);

} // namespace Karvex
