#pragma once

#include "engine/core/ProjectSettings.h"

#include <filesystem>
#include <string>

namespace engine {

// Reads the project settings asset (assets/ProjectSettings.asset.json):
//   {"layers": ["Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", ...],  // by index, ""
//   unnamed
//    "tags": ["Untagged", ...], "ignoredLayerPairs": [["Water", "UI"]],                 // pairs by layer
//    name "fixedDeltaTime": 0.02, "gravity": [0, -9.81, 0]}
// Every member is optional (a missing one keeps the built-in default); unknown members, duplicate
// names, pairs naming unknown layers and non-finite or non-positive steps are errors.
class ProjectSettingsFile {
public:
    // The asset's file name inside the assets root.
    static constexpr const char* kFileName = "ProjectSettings.asset.json";

    // Parses `text`; throws AssetError naming `file`, the member and the problem.
    static ProjectSettings Parse(const std::string& text, const std::string& file);
    // Reads the asset under `assetsRoot` and applies it. A missing or malformed file is logged as an
    // error naming it and the built-in defaults are applied instead; returns false then.
    static bool Apply(const std::filesystem::path& assetsRoot);
};

} // namespace engine
