#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "game/Game.h"
#include "game/KXBehaviour.h"

#include <memory>
#include <vector>

namespace engine {
class Prefab;
class Transform;
} // namespace engine

namespace Karvex {

class AIPathHandler;
class Bot;
class Unit;
struct SoundConfigSO;

// The level object at the root of every map template. It wakes inside its own instancing (before
// Game stores it in `map`), collects its spots, spawns the AI runners, gathers respawn points,
// sets the home team label and the music, and on Playing switches its groups by the bonuses.
//
// Rules:
// - It skips the base waking step: the scene services are set by the time a map is built.
// - `aIAmount` and `_lastMapType` are class-wide and outlive the map.
// - Configuration faults (unset police groups, a cop map without cop starts) are logged naming
//   the map and the field, and what needs them is skipped.
class Map : public KXBehaviour {
public:
    // What the map plays as: the music and the red-light mode.
    enum class MapType : int32_t { Riot = 0, Parkour = 1, Squid = 2, Null = 3 };

    // Name of the decor object under Game::decors to show; empty: none.
    std::string decorsName;
    // Read by the occlusion reveal.
    bool occlusionRevealEnabled = true;
    // Forward direction of the map: "ahead" is measured along it.
    engine::Vector3 direction{0.f, 0.f, 1.f};
    // Camera offsets for rioter and cop play.
    engine::Vector3 centeredCameraOffset;
    engine::Vector3 copCameraOffset;
    // Bonuses the pre-run offer must not propose here.
    std::vector<Game::Bonus> excludedBonus;
    // Music and red-light mode.
    MapType mapType = MapType::Null;
    // Parent of the buildings; each may hold a "RespawnPoint" child.
    engine::Ref<engine::Transform> buildingsParent;
    // Played as a cop (written from the map list before instancing).
    bool isCop = false;
    // Parent of the cop start positions.
    engine::Ref<engine::Transform> copPos;
    // The rioter start position.
    engine::Ref<engine::Transform> playerPos;
    // Parent of the spots (waypoints of the police and crowd bots).
    engine::Ref<engine::Transform> positions;
    // Spawn points of the police and crowd bots ("Civilian" template).
    engine::Ref<engine::Transform> AISpots;
    // Spawn points of the racers.
    engine::Ref<engine::Transform> NewAISpots;
    // The finish line.
    engine::Ref<engine::Transform> winLine;
    // Obstacle groups.
    engine::Ref<engine::GameObject> obstacles;
    engine::Ref<engine::GameObject> obstaclesSup;
    // Police groups (both required).
    engine::Ref<engine::GameObject> policeSup;
    engine::Ref<engine::GameObject> policeMore;
    // Direction arrows of rioter play.
    engine::Ref<engine::GameObject> directionArrows;
    // Explicit respawn points; empty: found from the buildings.
    std::vector<engine::Ref<engine::Transform>> _respawnList;
    // The racer AI template, instanced at each racer spawn point.
    std::shared_ptr<engine::Prefab> racerPrefab;
    // The racers' route.
    engine::Ref<AIPathHandler> _AIPathHandler;
    // Holds the map musics.
    std::shared_ptr<SoundConfigSO> soundConfig;

    // AI runners the current map spawned.
    static inline int aIAmount = 0;
    // Type of the previously woken map (Null before any).
    static inline MapType _lastMapType = MapType::Null;

    bool IsSquidMap() const { return mapType == MapType::Squid; }
    bool IsCop() const { return isCop; }
    engine::Transform* GetWinLine() const { return winLine.Get(); }
    // copCameraOffset on a cop map, centeredCameraOffset otherwise.
    engine::Vector3 GetCameraOffset() const { return isCop ? copCameraOffset : centeredCameraOffset; }
    // Rioter map: playerPos; cop map: a random child of copPos (a new draw each call); may be none.
    engine::Transform* GetStartingPos() const;
    // Dot product of two vectors.
    static float VectorDirection(const engine::Vector3& first, const engine::Vector3& second);
    // True when a spot lies strictly ahead of `position` (pathNum has no effect).
    bool PositionLeft(const engine::Vector3& position, int pathNum = 0) const;
    // A random spot ahead of `position`, else the finish line's position.
    engine::Vector3 GetRandomForwardPosition(const engine::Vector3& position, int pathNum = 0,
                                             bool canBack = false) const;
    // The position of a random child of `positions`.
    engine::Vector3 GetRandomPosition() const;
    // The units of the level, captured when the map woke.
    const std::vector<engine::Ref<Unit>>& GetCharacters() const { return _characters; }
    std::vector<Unit*> GetCharactersAlive() const;
    int GetNbCharacterAlive() const { return static_cast<int>(GetCharactersAlive().size()); }
    std::vector<Unit*> GetCharactersAliveAndNotDone() const;
    // No rioter under the map is alive and not done.
    bool AreAllRiotersResolved() const;
    // The nearest respawn point (ties: the earlier one); none when there are none.
    engine::Transform* GetClosestRespawnPoint(const engine::Vector3& pos) const;
    // Bots under Game's object (active ones).
    std::vector<Bot*> GetBots() const;
    std::vector<Bot*> GetBotsAlive() const;
    // Every police bot focuses the player.
    void AllCopsFocusPlayer();
    // Hides every unit but the player's character.
    void HideUnits();
    // The spot positions collected at wake.
    const std::vector<engine::Vector3>& spots() const { return _spots; }
    // The respawn points gathered at wake.
    const std::vector<engine::Ref<engine::Transform>>& respawnPoints() const { return _respawnPoints; }

    // Switches the obstacle and police groups by the run's bonuses when Playing starts.
    void Launch(Game::States state);

    void Awake() override;
    void OnDestroyNotQuitting() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    void CheckConfiguration() const;
    void SpawnAIs();
    void SpawnCivilians(int count);
    void SpawnRacers(int count);
    void GatherRespawnPoints();
    void SetTeamLabel();
    void PlayMusic() const;
    void PlaceQuad() const;
    std::vector<engine::Vector3> SpotsAhead(const engine::Vector3& position) const;
    void LogFault(const std::string& what) const;

    std::vector<engine::Vector3> _spots;
    std::vector<engine::Ref<engine::Transform>> _respawnPoints;
    std::vector<engine::Ref<Unit>> _characters;
    engine::Ref<Game> _subscribedTo;
    engine::HandlerId _launchHandler = 0;
};

} // namespace Karvex
