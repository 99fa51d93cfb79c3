/*
 * Translates between layer names, indices and bit masks, with the names themselves held in
 * ProjectSettings.
 */
#include "engine/physics/LayerMask.h"

#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"

namespace engine {

int LayerMask::NameToLayer(std::string_view name) {
    return ProjectSettings::LayerIndex(name);
}

std::string LayerMask::LayerToName(int layer) {
    // An index outside 0..31 yields an empty string instead of reading past the table.
    if (layer < 0 || layer >= 32)
        return {};
    return ProjectSettings::Current().layers[static_cast<size_t>(layer)];
}

int32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t bits = 0;
    for (std::string_view n : names) {
        int layer = NameToLayer(n);
        // Names with a negative index are skipped. Layers 0 and 3 give 1 | 8 = 9; the unsigned
        // shift keeps layer 31 well defined.
        if (layer >= 0)
            bits |= 1u << layer;
    }
    return static_cast<int32_t>(bits);
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= 32) {
        Log::Error("LayerMask: layer index " + std::to_string(layer) + " is outside 0..31; name '" + name +
                   "' not set");
        return;
    }
    ProjectSettings::SetLayerName(layer, std::move(name));
}

} // namespace engine
