#pragma once

#include "engine/math/Vector3.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// The project's layer names, tags, collision matrix and physics defaults, shared by every engine
// in the process (engine/assets/ProjectSettingsFile reads them from the settings asset).
// - Layer names: built-in defaults until settings are applied; LayerMask reads and renames them.
// - Tags: without an applied tag list every tag is accepted; with one, documents may only use its
//   tags and the built-in ones ("Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera",
//   "Player", "GameController").
// - Gravity and the ignored layer pairs are the starting values of each physics world made after
//   Apply; the fixed step is set on the current engine by Apply.
struct ProjectSettings {
    // Name of each layer, "" for an unnamed one.
    std::array<std::string, 32> layers = DefaultLayers();
    // The project's tags; empty = no tag list (every tag accepted).
    std::vector<std::string> tags;
    // Layer pairs that never collide.
    std::vector<std::pair<int, int>> ignoredLayerPairs;
    // Length of one fixed step in seconds.
    float fixedDeltaTime = 0.02f;
    // World gravity.
    Vector3 gravity{0.f, -9.81f, 0.f};

    // The mobile engine's built-in layer names.
    static std::array<std::string, 32> DefaultLayers();
    // The tags every project has.
    static const std::vector<std::string>& BuiltInTags();

    // The settings in force.
    static const ProjectSettings& Current();
    // Makes `settings` current, and sets the current engine's fixed step (if an engine exists).
    static void Apply(ProjectSettings settings);
    // Back to the built-in defaults (no tag list).
    static void Reset();

    // Index of the layer called `name`, or -1.
    static int LayerIndex(std::string_view name);
    // Renames one layer of the current settings (0..31; others are ignored).
    static void SetLayerName(int layer, std::string name);
    // True when a tag list was applied, so documents' tags are checked.
    static bool TagsChecked();
    // True when `tag` is a built-in tag or in the applied list (always true without a list).
    static bool IsKnownTag(std::string_view tag);
};

} // namespace engine
