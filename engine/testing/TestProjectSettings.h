#pragma once

#include "engine/assets/AssetError.h"
#include "engine/assets/ProjectSettingsFile.h"
#include "engine/core/ProjectSettings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

namespace engine::testing {

// Makes the settings of the assets root `root` current: its ProjectSettings.asset.json when it has
// one, else the built-in defaults (no tag list). Files are read once per process; a malformed one
// fails the test that meets it.
inline void ApplyProjectSettingsOf(const std::filesystem::path& root) {
    static std::map<std::filesystem::path, std::optional<ProjectSettings>> read;
    auto it = read.find(root);
    if (it == read.end()) {
        std::optional<ProjectSettings> settings;
        const auto path = root / ProjectSettingsFile::kFileName;
        if (std::ifstream in(path, std::ios::binary); in) {
            std::ostringstream text;
            text << in.rdbuf();
            settings = ProjectSettingsFile::Parse(text.str(), path.string());
        }
        it = read.emplace(root, std::move(settings)).first;
    }
    if (it->second)
        ProjectSettings::Apply(*it->second);
    else
        ProjectSettings::Apply(ProjectSettings{});
}

// The project's own settings, from $KX_ASSETS_DIR (CTest sets it to the repository's assets/).
inline void ApplyProjectSettings() {
    const char* dir = std::getenv("KX_ASSETS_DIR");
    ApplyProjectSettingsOf(dir != nullptr && *dir != '\0' ? std::filesystem::path(dir)
                                                          : std::filesystem::path());
}

} // namespace engine::testing
