/*
 * Opens a run's baked navigation tiles and later adds the recorded ones to a file, turning the
 * error text of either step into a log line.
 */
#include "app/NavigationTiles.h"

#include "engine/core/Log.h"

namespace app {

std::shared_ptr<engine::NavTileBake> OpenNavigationTiles(const std::filesystem::path& assets,
                                                         bool recording) {
    std::string error;
    auto bake = engine::NavTileBake::Open(assets / "Navigation" / "Tiles.navtiles", error);
    // An error is logged but does not end the call: the bake that came with it is still configured
    // and returned.
    if (!error.empty())
        engine::Log::Error("[riot] " + error + " (the tiles are built instead)");
    bake->SetRecording(recording);
    return bake;
}

bool AddNavigationTiles(const engine::NavTileBake& bake, const std::string& file) {
    std::string error;
    if (!bake.AddRecordedTo(file, error)) {
        engine::Log::Error("[riot] " + error);
        return false;
    }
    engine::Log::Info("[riot] navigation tiles: " + std::to_string(bake.misses()) + " built, " +
                      std::to_string(bake.hits()) + " baked, added to " + file);
    return true;
}

} // namespace app
