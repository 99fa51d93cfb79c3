#pragma once

namespace engine {
class TypeRegistry;
}

namespace Karvex {

// The layer of the walkable geometry the navigation surfaces read.
inline constexpr int kGroundLayer = 8;
// The layer of the player's character.
inline constexpr int kPlayerLayer = 9;

// Registers every serialised type of the game library (game/, player/, ai/, level/,
// tournament_ui/, tournament/manager/); call once at start-up, after the engine's and the SDK's.
void RegisterGameTypes(engine::TypeRegistry& registry);

// Registers every serialised type the content may name: the engine modules', the SDK's, the
// tournament's and the game's. The app and the game's test fixtures call it at start-up.
void RegisterAllTypes(engine::TypeRegistry& registry);

// Clears the game's class-wide round state (map type, AI count, cop goals) for a new engine
// session: a process may run several sessions one after another (tests, a window that failed).
void ResetGameStatics();

} // namespace Karvex
