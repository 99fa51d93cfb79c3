/*
 * Keeps one process-wide settings object, created with the defaults on first use, which the static
 * calls read or change. Apply and Reset replace its contents in place, so a reference obtained
 * from Current sees the new values afterwards.
 */
#include "engine/core/ProjectSettings.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

namespace {
ProjectSettings& Settings() {
    static ProjectSettings settings;
    return settings;
}
} // namespace

std::array<std::string, 32> ProjectSettings::DefaultLayers() {
    std::array<std::string, 32> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
}

const std::vector<std::string>& ProjectSettings::BuiltInTags() {
    static const std::vector<std::string> tags{"Untagged",   "Respawn", "Finish",        "EditorOnly",
                                               "MainCamera", "Player",  "GameController"};
    return tags;
}

const ProjectSettings& ProjectSettings::Current() {
    return Settings();
}

void ProjectSettings::Apply(ProjectSettings settings) {
    Settings() = std::move(settings);
    if (Engine::Current() != nullptr)
        Time::SetFixedDeltaTime(Settings().fixedDeltaTime);
}

// Unlike Apply, this does not touch the current engine's fixed step.
void ProjectSettings::Reset() {
    Settings() = ProjectSettings{};
}

int ProjectSettings::LayerIndex(std::string_view name) {
    // Unnamed layers are stored as "", so an empty name would match the first of them, which is 3
    // with the default names.
    if (name.empty())
        return -1;
    const auto& layers = Settings().layers;
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i] == name)
            return static_cast<int>(i);
    return -1;
}

void ProjectSettings::SetLayerName(int layer, std::string name) {
    if (layer >= 0 && layer < 32)
        Settings().layers[static_cast<size_t>(layer)] = std::move(name);
}

bool ProjectSettings::TagsChecked() {
    return !Settings().tags.empty();
}

// The built-in tags are searched as well as the applied list, so a project's list need not repeat
// them.
bool ProjectSettings::IsKnownTag(std::string_view tag) {
    const auto& tags = Settings().tags;
    if (tags.empty())
        return true;
    const auto& builtIn = BuiltInTags();
    return std::find(builtIn.begin(), builtIn.end(), tag) != builtIn.end() ||
           std::find(tags.begin(), tags.end(), tag) != tags.end();
}

} // namespace engine
