/*
 * Looks up templates by name and picks the map for the next level. GetMap asks an active
 * tournament first and otherwise falls back to the level list, then passes its choice through
 * WriteCopFlag, so a map is returned only after its cop flag has been set. Failures are logged and
 * come back as nullptr, which callers must check.
 */
#include "game/ResourcesManager.h"

#include "engine/assets/Prefab.h"
#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "game/DataManager.h"
#include "game/Map.h"
#include "tournament/manager/TournamentManager.h"

#include <algorithm>

namespace Karvex {

std::shared_ptr<engine::Prefab> ResourcesManager::GetPrefab(std::string_view name) const {
    for (const Dictionary& entry : prefabs)
        if (entry.name == name)
            return entry.prefab;
    engine::Log::Error("[Game] ResourcesManager \"" + gameObject().name() +
                           "\": prefabs has no template named \"" + std::string(name) + "\"",
                       this);
    return nullptr;
}

bool ResourcesManager::WriteCopFlag(const std::shared_ptr<engine::Prefab>& map, bool isCop,
                                    const std::string& where) const {
    Map* component = map && map->root() ? map->GetComponent<Map>() : nullptr;
    if (component == nullptr) {
        engine::Log::Error(
            "[Game] ResourcesManager \"" + gameObject().name() + "\": " + where +
                (map ? " (\"" + map->name() + "\") has no Map on its root" : " has no map template"),
            this);
        return false;
    }
    // The flag is written into the shared template itself, not a copy, so it holds until the next
    // write; the same template may be listed both as a cop map and as a rioter map.
    component->isCop = isCop;
    return true;
}

std::shared_ptr<engine::Prefab> ResourcesManager::GetMap() const {
    TournamentManager* tournament = TournamentManager::Instance.Get();
    if (tournament != nullptr && tournament->IsActive()) {
        std::shared_ptr<engine::Prefab> picked;
        bool isCop = false;
        // Without a pick the code falls through to the level list, but a pick that lacks a Map
        // returns nullptr with no such fallback.
        if (tournament->TryGetTournamentMap(mapList, picked, isCop) && picked)
            return WriteCopFlag(picked, isCop, "the tournament's map") ? picked : nullptr;
    }
    if (mapList.empty()) {
        engine::Log::Error("[Game] ResourcesManager \"" + gameObject().name() + "\": mapList is empty", this);
        return nullptr;
    }
    // Clamped to 1 because level - 1 is cast to an unsigned type, where a negative value would
    // become a huge index.
    const int level = std::max(DATAMANAGER ? DATAMANAGER->GetLevel() : DataManager::DEFAULT_LEVEL, 1);
    // The list repeats once it is used up: with 5 maps, level 7 gives 6 % 5 = 1, the second entry.
    const size_t index = static_cast<size_t>(level - 1) % mapList.size();
    const MapList& entry = mapList[index];
    if (!WriteCopFlag(entry.map, entry.isCop, "mapList[" + std::to_string(index) + "]"))
        return nullptr;
    return entry.map;
}

void ResourcesManager::Register(engine::TypeRegistry& r) {
    r.Record<Dictionary>("Dictionary").Field("name", &Dictionary::name).Field("prefab", &Dictionary::prefab);
    r.Record<MapList>("MapList").Field("map", &MapList::map).Field("isCop", &MapList::isCop);
    r.Component<ResourcesManager>("ResourcesManager")
        .Field("prefabs", &ResourcesManager::prefabs)
        .Field("mapList", &ResourcesManager::mapList)
        .Field("squidMap", &ResourcesManager::squidMap);
}

} // namespace Karvex
