#pragma once

#include "game/Dictionary.h"
#include "game/KXBehaviour.h"
#include "game/MapList.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class Prefab;
}

namespace Karvex {

// The scene's table of object templates by name, and the ordered list of level maps.
class ResourcesManager : public KXBehaviour {
public:
    static constexpr int kExecutionOrder = -1;

    static constexpr const char* JUMP_IMPACT_EFFECT = "JumpImpact";
    static constexpr const char* JUMP_EFFECT = "Jump";
    static constexpr const char* HIT_EFFECT = "Hit";
    static constexpr const char* DEATH_EFFECT = "Die";
    static constexpr const char* WALL_END = "Wall";
    static constexpr const char* WALL_TRAP_END = "WallTrap";
    static constexpr const char* WALL_LINE = "WallLine";
    static constexpr const char* END_AREA = "EndArea";
    static constexpr const char* CIVILIAN = "Civilian";
    static constexpr const char* BREAK_EFFECT = "BreakHelmet";
    static constexpr const char* CANNON_BALL = "CannonBall";
    static constexpr const char* PICK_COIN_EFFECT = "PickCoinEffect";
    static constexpr const char* COMBO_EFFECT = "Combo";
    static constexpr const char* WIN_EFFECT = "WinEffect";

    // The object templates, searched in order.
    std::vector<Dictionary> prefabs;
    // The level maps in level order.
    std::vector<MapList> mapList;
    // The red-light map of Game::LaunchSquidMap.
    std::shared_ptr<engine::Prefab> squidMap;

    // The first template named exactly `name`; nullptr (logged) when the table has none.
    std::shared_ptr<engine::Prefab> GetPrefab(std::string_view name) const;
    // The map of the next level build (the tournament's pick, else entry (level - 1) mod the
    // list), with the entry's cop flag written into its Map; nullptr (logged) when there is none.
    std::shared_ptr<engine::Prefab> GetMap() const;
    // The red-light map.
    std::shared_ptr<engine::Prefab> GetSquidMap() const { return squidMap; }

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    // Writes `isCop` into the template's Map; false (logged) when it has none.
    bool WriteCopFlag(const std::shared_ptr<engine::Prefab>& map, bool isCop, const std::string& where) const;
};

} // namespace Karvex
