#pragma once

#include "engine/navigation/NavTileBake.h"

#include <filesystem>
#include <memory>
#include <string>

namespace app {

// The content's baked navigation tiles (Navigation/Tiles.navtiles under the assets folder); a
// malformed file is reported and the tiles are built instead. `recording` keeps every tile the run
// uses for AddNavigationTiles.
std::shared_ptr<engine::NavTileBake> OpenNavigationTiles(const std::filesystem::path& assets, bool recording);

// Adds the tiles the run used to `file` and reports how many were built and how many baked; false
// when the file could not be written.
bool AddNavigationTiles(const engine::NavTileBake& bake, const std::string& file);

} // namespace app
