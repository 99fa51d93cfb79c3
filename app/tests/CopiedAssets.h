// Copies of the shipped assets that a run test changes.
#pragma once

#include "app/tests/ShippedAssets.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace run {

// A copy of the shipped assets for one test, named after it.
inline std::filesystem::path CopyAssets(const std::string& name) {
    const std::filesystem::path root =
        std::filesystem::path(::testing::TempDir()) / ("riot-" + name + "-assets");
    std::filesystem::remove_all(root);
    std::filesystem::copy(ShippedAssets(), root, std::filesystem::copy_options::recursive);
    return root;
}

// Puts the map `mapName` (e.g. "SquidMap1") first in the copied scene's map list, so a fresh save
// plays it first.
inline void PlayFirst(const std::filesystem::path& assets, const std::string& mapName) {
    nlohmann::json scene = ReadJson(assets / "Scenes" / "Game.json");
    for (auto& object : scene["objects"])
        if (object["name"] == "ResourcesManager") {
            nlohmann::json& list = object["components"][0]["fields"]["mapList"];
            for (auto it = list.begin(); it != list.end(); ++it)
                if ((*it)["map"] == "Maps/" + mapName) {
                    nlohmann::json entry = *it;
                    list.erase(it);
                    list.insert(list.begin(), entry);
                    break;
                }
        }
    std::ofstream(assets / "Scenes" / "Game.json") << scene.dump(1);
}

} // namespace run
